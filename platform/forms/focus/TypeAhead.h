#pragma once
// Keys typed ahead: one queue, caught below the toolkit where the window system gives the program
// its keys (X11Input.cpp; a test stands in for it elsewhere), and given again the way the window
// system gives them, so that the toolkit takes them as typed (its shortcuts, modality and focus).
// Clicks are never held: the toolkit takes them where the clerk gave them (a busy spell leaves
// them queued until it is over, Screen.h).
//
// A key is held when keys wait already (they keep their order) or when its owner does not take
// keys now; one behind a key still to act (the toolkit has it, or it goes to its window next) is
// judged once that one has acted. Its owner, the window it waits for, by one rule (decide):
//  - the window being opened (expectWindow: from the key, command or click that opens it, its
//    load included), or a window of the program's the clerk clicked (its frame included), until
//    it has come, unless the key was typed to a window shown since, which takes its own; where the
//    window manager keeps it from the clerk, before it came or within kRefusedAfterMs of its map
//    or of the click, also every key struck until kKeptForItMs after the decline's time
//    (KeySystem::declinedAt);
//  - beneath a modal window that is not a box, the modal window;
//  - the next window (the window of the program that is active once it is ready) while a dialog
//    is announced (DialogComing) or a button clicked by its access key has not run its click yet,
//    and for a key typed to no window of the program, or to one hidden or a notice;
//  - else the window typed to, busy (disabled) or under a notice as it may be (under a notice, it
//    waits until no notice is up).
// A key owned by the window being opened is the new window's once a key or click given to that
// window opens another, through any number of windows opened one after another.
//
// What becomes of a held key by the state of its owner (verdict(), one switch; the drops traced
// with their reason):
//   ready    shown, enabled, active, focused by the window system, nothing  given again
//            modal over it, not closing, no click of its own under way
//   coming   not shown yet, or shown and not ready yet; the next window     waits
//            while a notice is up or a window is being opened
//   never    being opened, given up or its load ended before it showed      dropped, one beep
//   covered  a modal window is over it; a box has shown since the key was   dropped, one beep
//            held, or is over its window
//   gone     hidden or deleted after it showed                              the next window's
//   away     not the clerk's (away()): the window system's focus came to    dropped, one beep
//            it and is on a window shown before it (given back, or the
//            clerk left it by a click off it, the wheel's none); the window
//            manager marks it as demanding attention, keeps it minimized or
//            withdrawn, or has left it without the focus kRefusedAfterMs
//            after its map (its show, while unmapped) or the click; or so
//            kept while it was being opened or clicked, even if back since
// One key is given again at a time, the next once the toolkit has delivered it (past every filter
// of the program's, or acted as a shortcut), and judged again as it comes back. A screen reader's
// bridge in the toolkit holds each key until the screen reader answers and then gives it to its
// window, in order, after a shortcut typed behind it has acted: so a plain key (GivenKey) goes to
// the toolkit at once behind plain keys the bridge holds, any other key once the keys before it
// have reached their window, or kWithTheScreenReaderMs after (one the screen reader keeps never
// does); one it gives back to a window a modal window has come over since is dropped, one beep.
// No key waits for a window that never comes (the table; keyLost). The bounds are judged on the
// window system's own times (KeySystem::now, asked anew as a timer runs out), the timers only
// waking the queue; the screen reader's allowance and the focus handed to a window not viewable
// yet (X11Input.h) run on the program's clock.
//
// A box takes only keys struck from the window system's map of it, and those that answer it (its
// access keys, Return, Space, Escape, the arrows that move its choice) from kBoxReadyMs after it,
// by the window system's times of the key and of the map, however late the program reads the key
// or the toolkit delivers it. A window the program shows right after a wait it announced (a print
// run's Status window: RaisedOnItsOwn), or opens or shows while a wait's notice is up (it asks
// the clerk: a print run's choice of report; the notice steps aside for it, forms/Notice.h),
// counts as a box. Keys struck during a wait that takes none (KeysDropped: a single print's) are
// dropped. The keys dropped together (at one moment, or struck less than kOneBurstMs apart) for
// one window, beneath one box or in one wait give one beep; a release none (its key was struck
// before, given or beeped for). The logging category "rollwerk.keys" traces what is held, given
// again and dropped. What the queue knows of each window it keeps itself, never on the widget.
//
// It leans on these behaviours of the toolkit and the window system: the toolkit's modality
// (QApplication::activeModalWidget, and its refusal of input beneath it); a window's Show and
// Hide events sent before the window system maps or unmaps it, and QWindow::visibleChanged after
// the unmap is asked and before it is flushed; a key sent through the X server (SendEvent) taken
// by the toolkit as the key typed, given to the window the toolkit holds focused (so a key comes
// back only to a window found ready as it does); the X focus set by the program on a window of its
// own (protocol's SetInputFocus) while the focus is on a window of its own; the window manager
// keeping a window over the one named in its WM_TRANSIENT_FOR, marking one it declines to activate
// _NET_WM_STATE_DEMANDS_ATTENTION and telling one it keeps minimized by its WM_STATE, which the
// toolkit reads (QWidget::isMinimized), and mapping a window it keeps minimized or was told was
// withdrawn when its program maps it; the X server handling one client's requests in order and
// giving their events in that order.

#include <QByteArray>
#include <QPointer>
#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace forms::focus {

// A key as the window system gives it: the top-level window it was given to (nullptr: one the
// program does not have), press or release, and the window system's own event.
// `plain`: it neither acts as a shortcut nor changes which window takes the keys (a character but
// a space, Tab, an arrow, Backspace, Delete, Home, End, Shift or Ctrl alone, with no Ctrl, Alt or
// logo key held; a release but Alt's or the logo key's).
struct GivenKey {
    QPointer<QWidget> to;
    bool press = true;
    QByteArray event;
    bool plain = false;
    qint64 time = 0;  // the window system's time of the key, ms (0: not known, taken as now)
};

// The window system beneath the queue: X11Input on X, a test elsewhere.
//  - giveAgain sends `key` to `window` as the window system sends keys, and after it a request
//    of its own: keyBack() is called once the key is back before the toolkit, keyLost() when the
//    answer to that request comes first (the key will not come back; one that still does is not
//    given to the toolkit);
//  - focused: the window system's focus is on `window`;
//  - keptAway: the window manager marks `window` as demanding attention (it declined to activate
//    it), or `window` was unmapped while the program shows it (withdrawn by another client);
//  - now: the window system's clock in milliseconds, steady: the latest time it gave (never ahead
//    of it; the program's own clock when not given);
//  - stamp: asks the window system for its time now; `heard` (may be empty) is given it once it
//    answers, and now() has moved on to it then;
//  - declinedAt: `heard` is given the time of the first event carrying one that the window system
//    gave after `window` last lost its focus or was unmapped while shown (since its map or its
//    focus), else of the first from now on (its answer to a stamp at the latest);
//  - mappedAt: the window system's time of its map of `window`, shown now (0: not mapped yet);
//    without it, a box takes its keys at once and no window is waited for by a bound;
//  - struck: the window system's time of a key the toolkit delivers, which the key carries (0:
//    none, as a key the screen reader's bridge gives back: it is timed as the queue gave it);
//  - screenReader: a screen reader listens to the keys, through the toolkit's bridge to it,
//    which holds each key until the screen reader answers (the toolkit's own word when not given);
//  - takeFocus: the window system's focus to `window`, shown; one not viewable yet takes it once
//    it is (kRefusedAfterMs at most, else the window it belongs to does), the keys struck
//    meanwhile given to the program with no window (GivenKey::to nullptr).
// Any part may be left empty: nothing is given again without giveAgain; without focused every
// window counts as focused.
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

// A key the window system gives the program, before the toolkit sees it: true when it is held or
// dropped here (the toolkit must not take it).
bool keyGiven(const GivenKey& key);
// The key given again last is back: true when the toolkit takes it now (false: dropped).
bool keyBack();
// The key given again last did not come back (its echo is not back by the answer to a request sent
// after it, or its window was deleted): dropped with one beep, the next goes on; while an
// InputHeldOff lives, which holds its echo back, it is held again (first in the queue).
void keyLost();
// The window system's focus moved, a window was mapped, its clock moved on, or a window's state the
// window manager keeps changed: held keys may go on.
void focusMoved();
// The window system's clock moved on (a test drives it): the waits that ran out end now.
void clockMoved();
// The clerk pressed a mouse button (not the wheel) at the window system's time `time`, on `on`
// (the program's top-level window, its frame included; nullptr: another client's).
void clicked(QWidget* on, qint64 time);

// The program's window events filter (WindowEvents.cpp) hands every event here first: the
// windows' shows and activations, the toolkit's delivery of a key, a box's Return, Space and
// Escape. True when the event was refused.
bool filterInput(QObject* watched, QEvent* event);

// The program opens `window` (before it loads): keys typed from now on are its own until it has
// the focus. notExpected: it will not show after all, or it is done; called however the opening
// ends (Form::Show, the modal show: a scope guard).
void expectWindow(QWidget* window);
void notExpected(QWidget* window);

// `window`, which has the window system's focus, is about to hide: the focus goes first to the
// window being opened when it is shown already (a window shown in place of one that goes: shown
// first, the other unloaded after), mapped or not yet (KeySystem::takeFocus), else to the window
// it belongs to: between one window's going and the window manager's focusing of the next the
// window system gives the keys struck meanwhile to no window at all. Any window of the program
// unmapped with the focus on it (a box answered, help closed) does the same without this call,
// as its unmap is asked.
void windowGoing(QWidget& window);

// A dialog the program opens at the clerk's command (a file dialog, Printer Setup): not a box.
void markOpenedByCommand(QWidget* dialog);
// A box the program raises on its own: a message box, an input box, the "Exception" dialog (a
// presenter dialog no command opened), a window shown under RaisedOnItsOwn.
bool isBox(const QWidget* window);
// Whether the window system has focused `window` since the toolkit last activated it (always,
// where the window system does not say).
bool focusedSinceActivated(const QWidget* window);
// A window shown without taking the activation (the wait window): it takes no keys.
bool isNotice(const QWidget* window);
// Whether the toolkit's modality keeps input away from `w` while `modal` is up: every window but
// those `modal` owns, as their parent (its boxes, its menus) or as the window they belong to (help
// asked from it). The one-argument form asks of the modal window up now.
bool beneath(const QWidget* w, const QWidget* modal);
bool beneathModal(const QWidget* w);

// A spell of one of the kinds below, for as long as the object lives: it changes what becomes of
// the keys. Spells of one kind nest; the outermost counts.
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

// While a command that lets events through before it opens its dialog (a download first) runs:
// keys typed meanwhile are the next window's, the dialog's once it shows.
using DialogComing = Spell<kDialogComing>;

// While one lives, the program lets events through without the clerk's input (its nested wait,
// forms/Application.h): no held key is given again meanwhile, since the toolkit leaves the window
// system's echo of it queued behind the pass while the answer after it comes, and the key would be
// taken for lost; one given before it began is held again as its answer comes. The keys go on once
// the last one ends.
using InputHeldOff = Spell<kInputHeldOff>;

// While one lives, the program waits for something the clerk did not ask to type into (a single
// print's wait for the print system): keys struck meanwhile (by the window system's times, the
// toolkit giving them only once the wait is over) are dropped, one beep for the wait, never held
// for the window after it.
using KeysDropped = Spell<kKeysDropped>;

// While one lives, the first window the program opens or shows is raised on its own: a box, as
// far as the keys go (isBox). For a window shown after a wait the program announced.
using RaisedOnItsOwn = Spell<kRaisedOnItsOwn>;

// How long after its map a box takes the keys that answer it.
constexpr int kBoxReadyMs = 250;
// How long after a window was kept from the clerk the keys struck are still its own: the rest of
// the burst typed for it.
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
