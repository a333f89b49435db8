#pragma once
// Keys typed ahead: one queue, caught below the toolkit where the window system gives the program
// its keys (X11Input.cpp; a test stands in elsewhere), and given again the way the window system
// gives them, so that the toolkit takes them as typed (its shortcuts, modality and focus). Clicks
// are never held: a busy spell leaves them queued until it is over (Screen.h), and one struck
// before its notice went is dropped then (clicked).
//
// A key is held when keys wait already (they keep their order) or its owner does not take keys
// now; one behind a key still to act (with the toolkit, or going to its window next) is judged
// once that one has acted. Its owner, the window it waits for, by one rule (decide):
//  - the window being opened (expectWindow: from the key, command or click that opens it, its
//    load included), or a window of the program's the clerk clicked (its frame included), until
//    it has come, unless the key was typed to a window shown since, which takes its own; where the
//    window manager keeps it from the clerk, before it came or within kRefusedAfterMs of its map
//    or of the click, also every key struck until kKeptForItMs after the decline (declinedAt);
//  - beneath a modal window that is not a box, the modal window;
//  - the next window (the program's window active once it is ready) while a dialog is announced
//    (DialogComing) or a button clicked by its access key has not run its click yet, and for a key
//    typed to no window of the program, or to one hidden or a notice;
//  - else the window typed to, busy (disabled) or under a notice (it waits until none is up).
// A key owned by a window being opened is the new window's once a key or click given to that
// window opens another, through any number of windows.
//
// What becomes of a held key by the state of its owner (verdict(), one switch; a drop is traced
// with its reason and gives one beep):
//   ready    given again: shown, enabled, active, focused by the window system, nothing modal
//            over it, not closing, no click of its own under way
//   coming   waits: not shown yet, or shown and not ready yet; the next window while a notice is
//            up or a window is being opened
//   never    dropped: being opened, given up or its load ended before it showed
//   covered  dropped: a modal window is over it; a box has shown since the key was held, or is
//            over its window
//   gone     the next window's: hidden or deleted after it showed
//   away     dropped: not the clerk's (away()): the window system's focus came to it and is on a
//            window shown before it (given back, or the clerk left it by a click off it, the
//            wheel's none); the window manager marks it as demanding attention, keeps it
//            minimized or withdrawn, or has left it without the focus kRefusedAfterMs after its
//            map (its show, while unmapped) or the click; or so kept while it was being opened or
//            clicked, even if back since
// One key is given again at a time, the next once the toolkit has delivered it (past every filter
// of the program's, or acted as a shortcut), and judged again as it comes back. A screen reader's
// bridge in the toolkit holds each key until the screen reader answers, then gives it to its
// window in order, after a shortcut typed behind it has acted: so a plain key (GivenKey) goes to
// the toolkit at once behind plain keys the bridge holds, any other once the keys before it have
// reached their window, or kWithTheScreenReaderMs after; one given back beneath a modal window
// come since is dropped, one beep. No key waits for a window that never comes (the table;
// keyLost). The bounds are judged on the window system's times (KeySystem::now, asked anew as a
// timer runs out); the screen reader's allowance and takeFocus's bound run on the program's clock.
//
// A box takes only keys struck from the window system's map of it, and those that answer it (its
// access keys, and a message box's button letters without Alt, which it takes as clicks; Return,
// Enter, Space, Escape, the arrows that move its choice) from kBoxReadyMs after it,
// by the window system's times, however late the program reads the key. The keys dropped together
// (at one moment, or struck less than kOneBurstMs apart) for one window, beneath one box or in one
// wait give one beep; a release none. "rollwerk.keys" traces what is held, given again, dropped.
//
// It leans on the toolkit's modality (QApplication::activeModalWidget, and its refusal of input
// beneath it); a window's Show and Hide events sent before the window system maps or unmaps it,
// and QWindow::visibleChanged after the unmap is asked and before it is flushed; a key given
// again taken by the toolkit as typed, to the window it holds focused (so a key comes back only
// to a window found ready as it does); the window manager keeping a window over the one it is
// transient for, marking one it declines to activate as demanding attention, telling one it keeps
// minimized (QWidget::isMinimized), and mapping a window it keeps minimized or was told was
// withdrawn when its program maps it. Of the X server: X11Input.h.

#include <QByteArray>
#include <QPointer>
#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace forms::focus {

// A key as the window system gives it, to the top-level window `to` (nullptr: not the program's).
// `plain`: it neither acts as a shortcut nor changes which window takes the keys (a character but
// a space, Tab, an arrow, Backspace, Delete, Home, End, Shift or Ctrl alone, with no Ctrl, Alt or
// logo key held; a release but Alt's or the logo key's). `escape`: a press of Escape with no
// Shift, Ctrl, Alt or logo key held.
struct GivenKey {
    QPointer<QWidget> to;
    bool press = true;
    QByteArray event;
    bool plain = false;
    qint64 time = 0;  // the window system's time of the key, ms (0: not known, taken as now)
    bool escape = false;
};

// The window system beneath the queue: X11Input on X, a test elsewhere. Any part may be empty.
//  - giveAgain sends `key` to `window` as the window system sends keys, then a request of its
//    own: keyBack() once the key is back before the toolkit, keyLost() when the answer to that
//    request comes first (one that still comes back is not the toolkit's); none: nothing is given;
//  - focused: the window system's focus is on `window` (none: every window is);
//  - keptAway: the window manager marks `window` as demanding attention (it declined to activate
//    it), or it was unmapped while the program shows it (withdrawn by another client);
//  - now: the window system's clock in ms, steady, the latest time it gave (none: the program's);
//  - stamp: asks the window system's time: `heard` (may be empty) and now() have it as it comes;
//  - declinedAt: `heard` is given the time of the first event the window system gave after
//    `window` last lost its focus or was unmapped while shown (since its map or its focus), else
//    of the first from now on (its answer to a stamp at the latest);
//  - mappedAt: the window system's time of its map of `window`, shown now (0: not mapped yet);
//    none: a box takes its keys at once and no window is waited for by a bound;
//  - struck: the time a key the toolkit delivers carries (0: none, as one the bridge gives back);
//  - screenReader: a screen reader listens through the toolkit's bridge (none: the toolkit's say);
//  - takeFocus: the window system's focus to `window`, shown; one not viewable yet takes it once
//    it is (kRefusedAfterMs at most, else the window it belongs to does), the keys struck
//    meanwhile given to the program with no window (GivenKey::to nullptr).
struct KeySystem {
    std::function<void(QWidget& window, const GivenKey& key)> giveAgain;
    std::function<bool(const QWidget& window)> focused;
    std::function<bool(const QWidget& window)> keptAway;
    std::function<qint64()> now;
    std::function<void(std::function<void(qint64 time)> heard)> stamp;
    std::function<void(const QWidget& window, std::function<void(qint64 time)> heard)> declinedAt;
    std::function<qint64(const QWidget& window)> mappedAt;
    std::function<qint64(const QKeyEvent& key)> struck;
    std::function<bool()> screenReader;
    std::function<void(QWidget& window)> takeFocus;
};
void setKeySystem(KeySystem system);

// A key the window system gives, before the toolkit sees it: true when held or dropped here.
bool keyGiven(const GivenKey& key);
// The key given again last is back: true when the toolkit takes it now (false: dropped).
bool keyBack();
// The key given again last did not come back (by the answer to the request after it, or its
// window was deleted): dropped with one beep; while an InputHeldOff lives, held again, first.
void keyLost();
// The window system's focus, clock or a window's map or state moved: held keys may go on.
void focusMoved();
// The window system's clock moved on (a test drives it): the waits that ran out end now.
void clockMoved();
// The clerk pressed a mouse button (not the wheel) at the window system's time `time`, on `on`
// (the program's top-level window, its frame included; nullptr: another client's). True when it
// is dropped, one beep: struck before a wait's notice the program has hidden since (by a stamp
// asked as its unmap is), not during a KeysDropped wait (a print's clicks act once it is over),
// nor beneath a modal window (the toolkit refuses it). The program was busy: the windows it
// aimed at have changed, and it would act seconds late.
bool clicked(QWidget* on, qint64 time);

// The program's window events filter (WindowEvents.cpp) hands every event here first (shows,
// activations, the toolkit's delivery of a key, a shortcut). True when the event was refused.
bool filterInput(QObject* watched, QEvent* event);

// The program opens `window` (before it loads; the rule of owners). notExpected: it will not show
// after all, or is done, however the opening ends (Form::Show, the modal show: a scope guard).
void expectWindow(QWidget* window);
void notExpected(QWidget* window);

// `window`, which has the window system's focus, is about to hide: the focus goes to the window
// being opened when it is shown already, mapped or not yet (KeySystem::takeFocus), else to the
// window it belongs to, since until the window manager focuses the next the keys would reach no
// window. One unmapped with the focus on it (a box answered, help closed) does so by itself.
void windowGoing(QWidget& window);

// A dialog the program opens at the clerk's command (a file dialog, Printer Setup): not a box.
void markOpenedByCommand(QWidget* dialog);
// A box the program raises on its own: a message box, an input box, the "Exception" dialog (a
// presenter dialog no command opened), a window shown under RaisedOnItsOwn, or one opened or shown
// to ask the clerk while a wait's notice is up (a print run's choice of report: forms/Notice.h).
bool isBox(const QWidget* window);
// Whether the window system focused `window` since the toolkit activated it last (or cannot say).
bool focusedSinceActivated(const QWidget* window);
// A window shown without taking the activation (the wait window): it takes no keys.
bool isNotice(const QWidget* window);
// Whether the toolkit's modality keeps input away from `w` while `modal` is up: every window but
// those `modal` owns, as their parent (its boxes, its menus) or as the window they belong to (help
// asked from it). The one-argument form asks of the modal window up now.
bool beneath(const QWidget* w, const QWidget* modal);
bool beneathModal(const QWidget* w);

// A spell of one of the kinds below while the object lives; of one kind, the outermost counts.
enum SpellKind { kDialogComing, kInputHeldOff, kKeysDropped, kRaisedOnItsOwn, kSpellKinds };
void spellBegins(SpellKind kind);
void spellEnds(SpellKind kind);
template <SpellKind kKind>
class Spell {
  public:
    Spell() { spellBegins(kKind); }
    ~Spell() { spellEnds(kKind); }
    Spell(const Spell&) = delete;
    Spell& operator=(const Spell&) = delete;
};

// While a command runs that lets events through before it opens its dialog (a download first).
using DialogComing = Spell<kDialogComing>;

// While one lives, the program lets events through without the clerk's input (its nested wait,
// forms/Application.h): no held key is given again, since the toolkit leaves the echo of it
// queued behind the pass while the answer after it comes, and the key would be taken for lost;
// one given before it began is held again as its answer comes.
using InputHeldOff = Spell<kInputHeldOff>;

// While one lives, the program waits for something the clerk did not ask to type into (a single
// print's wait): keys struck meanwhile (by the window system's times, the toolkit giving them once
// the wait is over) are dropped, one beep for the wait, never held for the window after it.
using KeysDropped = Spell<kKeysDropped>;

// While one lives, the first window the program opens or shows is raised on its own, a box as far
// as the keys go: a window shown after a wait the program announced (a print run's Status window).
using RaisedOnItsOwn = Spell<kRaisedOnItsOwn>;

// From now on `notice` offers a way out of its wait, `giveUp` (Give up, in a wait for another
// program's lock); nullptr: no notice does. Escape struck while a notice shows, from kBoxReadyMs
// after the offer by the window system's times, calls it, as the click on Give up does, and goes
// no further; any other key, and Escape struck sooner, is held as under any notice. The journal
// says when Escape gives up, as it says when a box takes the keys that answer it.
void offerGiveUp(QWidget* notice, std::function<void()> giveUp);

// How long after its map a box takes the keys that answer it.
constexpr int kBoxReadyMs = 250;
// How long after a window was kept from the clerk the keys struck are still its own (the burst).
constexpr int kKeptForItMs = 250;
// Keys struck less than this apart are one burst: dropped together, they give one beep.
constexpr int kOneBurstMs = 1000;
// How long a window mapped without the focus (or shown and not mapped) is waited for.
constexpr int kRefusedAfterMs = 2000;
// Whether `box` takes them now (by the window system's clock).
bool boxTakesKeys(const QWidget* box);

// Keys held, and given again but not delivered yet.
int heldKeyCount();

}  // namespace forms::focus

namespace forms {
using focus::heldKeyCount;
}  // namespace forms
