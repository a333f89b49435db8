#include "forms/entry/EntryPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "forms/Captions.h"
#include "forms/ControlCollection.h"
#include "forms/DesignFont.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/entry/BoxLook.h"
#include "forms/entry/ReadNames.h"
#include "forms/focus/PageFocus.h"
#include "vb/Procedure.h"

namespace forms::entry {

namespace {

constexpr int kFrameControls = 5;

// A box that is not laid out open gets the closed look (and the open one otherwise), as the
// design draws it until the first SetLEAType.
void designLook(NumBox& box, bool open) {
    if (open) {
        EnableControl(box);
    } else {
        DisableControl(box);
    }
}

// The page's end boxes stay as named controls of the page (the screens' copy routines pass over
// their names), but take no focus: the page focus policy raises their events itself.
TextBox* makeSentinel(QWidget* page, const char* name) {
    auto* box = new TextBox(page);
    box->setName(QString::fromLatin1(name));
    box->Move(240, 3000, 375, 285);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

EntryPage::EntryPage(PageSpec spec, QWidget* parent)
    : UserControl(parent), spec_(withLinesLaidOut(std::move(spec))) {
    if (spec_.module.isEmpty()) spec_.module = QStringLiteral("ctlEntryPage");
    setName(spec_.module);
    setFont(designFont(spec_.fontSize));
    // The sentinels lie under the viewport, out of sight; they keep their places in the page's
    // tab order, which says where its stops begin.
    entry_ = makeSentinel(this, "txtDUMMYOnReachEndFocus");
    exit_ = makeSentinel(this, "txtDUMMYOnReachEnd");
    viewport_ =
        new Viewport(this, spec_.frame, spec_.module, spec_.contentWidth, spec_.contentHeight);
    // The captions first, so that they lie beneath the boxes, buttons and frames: a label's spare
    // width or height never covers a box or takes its clicks.
    for (const LabelSpec& l : spec_.labels) addLabel(l);
    for (const BoxSpec& b : spec_.boxes) addBox(b);
    for (const PlaceholderSpec& c : spec_.placeholders) addPlaceholder(c);
    for (const OptionGroupSpec& g : spec_.optionGroups) addOptionGroup(g);
    for (const CheckSpec& c : spec_.checks) addCheck(c);
    for (const DateBoxSpec& d : spec_.dateBoxes) addDateBox(d);
    for (const TextBoxSpec& t : spec_.textBoxes) addTextBox(t);
    for (const ListSpec& l : spec_.lists) addList(l);
    setDesignTabOrder();
    nameForReaders();
    for (const LabelSpec& l : spec_.labels) {
        if (!l.buddy || !*l.buddy) continue;
        auto* label = dynamic_cast<Label*>(ControlCollection(this).find(QString::fromUtf8(l.name), l.index));
        if (!label) continue;
        label->setAccessKeyTarget([this, buddy = QString::fromUtf8(l.buddy)] {
            Control* c = ControlCollection(this).find(buddy);
            // The label of a button without a caption of its own is that button's caption.
            auto* option = c ? qobject_cast<QAbstractButton*>(c->asWidget()) : nullptr;
            if (option && option->text().isEmpty()) {
                if (option->isEnabled() && option->isVisibleTo(this)) {
                    option->setFocus(Qt::ShortcutFocusReason);
                } else {
                    Beep();
                }
                return;
            }
            focus::accessKey(*this, c ? c->asWidget() : nullptr);
        });
    }
    Move(0, 0, spec_.width, spec_.height);
}

void EntryPage::addBox(const BoxSpec& b) {
    auto* box = new NumBox(viewport_->picChild());
    const QString name = b.boxName();
    const QString column = QString::fromUtf8(b.column);
    box->setName(name);
    box->setTag(QString::fromUtf8(b.tag));
    box->setFormat(QString::fromUtf8(b.format));
    box->setStoredAs(b.storedAs);
    bool negatives = spec_.negativeFigures;
    for (const char* c : spec_.negativeColumns)
        negatives = negatives || column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
    box->setAllowNegative(negatives);
    box->setToolTipText(QString::fromUtf8(b.tip));
    box->setTabOnEnter(b.enterMovesOn);
    box->Move(b.left, b.top, b.width, b.height);
    designLook(*box, b.designOpen());
    columns_.push_back({column, box});
    tabbed_.emplace_back(b.tabIndex, box);

    const std::string boxName = name.toStdString();
    connect(box, &NumBox::Change, this, [this, column, boxName] {
        vb::Procedure proc(module(), boxName + "_Change");
        proc.step([&] { emit PropertyChanged(column); });
        proc.step([&] {
            if (!suppress_) emit PropChanged();
        });
        proc.step([&] {
            if (writeDepth_ == 0) suppress_ = false;
        });
    });
    connect(box, &NumBox::KeyPress, this, [this, boxName](int& keyAscii) {
        vb::Procedure proc(module(), boxName + "_KeyPress");
        proc.step([&] {
            if (BoxKeyPress) BoxKeyPress(keyAscii);
        });
    });
    const bool topFirst = b.scrollTopOnFocus;
    connect(box, &NumBox::GotFocus, this, [this, box, boxName, topFirst] {
        vb::Procedure proc(module(), boxName + "_GotFocus");
        if (topFirst) proc.step([&] { viewport_->VScroll1()->setValue(0); });
        proc.step([&] { viewport_->scrollIntoView(*box); });
        proc.step([&] {
            box->setSelStart(0);
            box->setSelLength(static_cast<int>(box->text().size()));
        });
    });
}

void EntryPage::addLabel(const LabelSpec& l) {
    auto* label = new Label(viewport_->picChild());
    label->setName(QString::fromUtf8(l.name));
    label->setIndex(l.index);
    label->setCaption(QString::fromUtf8(l.caption));
    label->setToolTipText(QString::fromUtf8(l.tip));
    label->setWordWrap(l.height > 300);
    if (l.style & LabelSpec::Bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    if (l.style & LabelSpec::Centered) label->setAlignment(Label::Center);
    label->Move(l.left, l.top, l.width, l.height);
    if (l.style & LabelSpec::AutoSize) label->setAutoSize(true);
}

void EntryPage::addPlaceholder(const PlaceholderSpec& c) {
    Control* cell = nullptr;
    if (c.kind == PlaceholderSpec::Kind::Box) {
        auto* box = new NumBox(viewport_->picChild());
        box->setFormat(QString::fromUtf8(c.format));
        box->setValue(QString::fromUtf8(c.text).toDouble());
        box->setTag(QStringLiteral("W"));
        DisableControl(*box);
        cell = box;
        tabbed_.emplace_back(c.tabIndex, box);
    } else {
        auto* label = new Label(viewport_->picChild());
        label->setCaption(QString::fromUtf8(c.text));
        label->setAlignment(Label::RightJustify);
        label->setBackStyle(1);
        label->setBackColor(kDisabledGrey);
        label->setForeColor(syscolor::GrayText);
        label->setFrameShape(QFrame::Box);
        cell = label;
    }
    cell->setName(QString::fromUtf8(c.name));
    cell->setToolTipText(QString::fromUtf8(c.tip));
    cell->Move(c.left, c.top, c.width, c.height);
    placeholders_.push_back(cell);
}

void EntryPage::addOptionGroup(const OptionGroupSpec& g) {
    QWidget* container = viewport_->picChild();
    if (g.frame && *g.frame) {
        auto* frame = new Frame(viewport_->picChild());
        frame->setName(QString::fromUtf8(g.frame));
        frame->Move(g.left, g.top, g.width, g.height);
        tabbed_.emplace_back(g.frameTabIndex, frame);
        container = frame;
    }
    for (const OptionSpec& o : g.buttons) {
        auto* button = new OptionButton(container);
        const QString name = QString::fromUtf8(o.name);
        button->setName(name);
        button->setCaption(QString::fromUtf8(o.caption));
        button->setTag(QString::fromUtf8(o.tag));
        button->Move(o.left, o.top, o.width, 255);
        options_.push_back(button);
        tabbed_.emplace_back(o.tabIndex, button);
        connect(button, &OptionButton::Click, this, [this, name] {
            vb::Procedure proc(module(), name.toStdString() + "_Click");
            proc.step([&] { emit OptionChosen(name); });
            proc.step([&] { userChange(); });
        });
    }
}

void EntryPage::addCheck(const CheckSpec& c) {
    auto* box = new CheckBox(viewport_->picChild());
    const QString name = QString::fromUtf8(c.name);
    box->setName(name);
    box->setTag(QString::fromUtf8(c.tag));
    box->setToolTipText(QString::fromUtf8(c.tip));
    box->Move(c.left, c.top, 255, 255);
    checks_.push_back(box);
    tabbed_.emplace_back(c.tabIndex, box);
    connect(box, &CheckBox::Click, this, [this, name] {
        vb::Procedure proc(module(), name.toStdString() + "_Click");
        proc.step([&] { emit CheckClicked(name); });
        proc.step([&] { userChange(); });
    });
}

void EntryPage::addDateBox(const DateBoxSpec& d) {
    auto* box = new MaskedBox(viewport_->picChild());
    const QString column = QString::fromUtf8(d.column);
    const QString name = QStringLiteral("txt") + column;
    const std::string boxName = name.toStdString();
    box->setName(name);
    box->setTag(QString::fromUtf8(d.tag));
    box->setMask(QStringLiteral("99/99/9999"));
    box->setPromptChar(QStringLiteral("_"));
    box->setToolTipText(QString::fromUtf8(d.tip));
    box->Move(d.left, d.top, d.width, d.height);
    dates_.emplace_back(column, box);
    tabbed_.emplace_back(d.tabIndex, box);
    connect(box, &MaskedBox::Change, this, [this, column, boxName] {
        vb::Procedure proc(module(), boxName + "_Change");
        proc.step([&] { emit PropertyChanged(column); });
        proc.step([&] {
            if (!suppress_) emit PropChanged();
        });
        proc.step([&] {
            if (writeDepth_ == 0) suppress_ = false;
        });
    });
    connect(box, &MaskedBox::KeyPress, this, [this, box, boxName](int& keyAscii) {
        vb::Procedure proc(module(), boxName + "_KeyPress");
        proc.step([&] {
            if (keyAscii == 13) {
                focus::enterAsTab(box);
            } else if (keyAscii == '/') {
                // Month digits at 0 and 1, day digits at 3 and 4, year digits from 6 on. After
                // the last digit of a part the box has already moved past its separator: the
                // "/" typed for it stays there.
                const int caret = box->SelStart();
                if (box->passedLiteral()) {
                    // nothing to move
                } else if (caret < 3) {
                    box->setSelStart(3);
                } else if (caret < 6) {
                    box->setSelStart(6);
                }
                keyAscii = 0;
            }
        });
    });
    connect(box, &MaskedBox::GotFocus, this, [this, box, boxName] {
        vb::Procedure proc(module(), boxName + "_GotFocus");
        proc.step([&] { viewport_->scrollIntoView(*box); });
        proc.step([&] {
            box->setSelStart(0);
            box->setSelLength(static_cast<int>(box->Text().size()));
        });
    });
}

void EntryPage::addTextBox(const TextBoxSpec& t) {
    auto* box = new TextBox(viewport_->picChild());
    const QString column = QString::fromUtf8(t.column);
    const QString name = QStringLiteral("txt") + column;
    const std::string boxName = name.toStdString();
    box->setName(name);
    box->setTag(QString::fromUtf8(t.tag));
    box->setMultiLine(t.multiLine);
    box->setMaxLength(t.maxLength);
    box->setToolTipText(QString::fromUtf8(t.tip));
    box->Move(t.left, t.top, t.width, t.height);
    fields_.emplace_back(column, box);
    tabbed_.emplace_back(t.tabIndex, box);
    connect(box, &TextBox::Change, this, [this, column, boxName] {
        vb::Procedure proc(module(), boxName + "_Change");
        proc.step([&] { emit PropertyChanged(column); });
        proc.step([&] {
            if (!suppress_) emit PropChanged();
        });
        proc.step([&] {
            if (writeDepth_ == 0) suppress_ = false;
        });
    });
    connect(box, &TextBox::KeyPress, this,
            [this, box, boxName, multiLine = t.multiLine](int& keyAscii) {
        vb::Procedure proc(module(), boxName + "_KeyPress");
        proc.step([&] {
            // In a box of several lines Enter breaks the line; the page's key hook still hears it.
            if (multiLine) {
                if (BoxKeyPress) BoxKeyPress(keyAscii);
            } else if (keyAscii == 13) {
                focus::enterAsTab(box);
            }
        });
    });
    connect(box, &TextBox::GotFocus, this, [this, box, boxName] {
        vb::Procedure proc(module(), boxName + "_GotFocus");
        proc.step([&] { viewport_->scrollIntoView(*box); });
        proc.step([&] {
            box->setSelStart(0);
            box->setSelLength(static_cast<int>(box->Text().size()));
        });
    });
}

void EntryPage::addList(const ListSpec& l) {
    auto* list = new ComboBox(viewport_->picChild(), ComboBox::DropdownList);
    const QString name = QString::fromUtf8(l.name);
    list->setName(name);
    list->setTag(QString::fromUtf8(l.tag));
    list->setToolTipText(QString::fromUtf8(l.tip));
    for (const char* entry : l.entries) list->AddItem(QString::fromUtf8(entry));
    list->Move(l.left, l.top, l.width, 315);
    lists_.push_back(list);
    tabbed_.emplace_back(l.tabIndex, list);
    connect(list, &ComboBox::Click, this, [this, name] {
        vb::Procedure proc(module(), name.toStdString() + "_Click");
        proc.step([&] { emit ListPicked(name); });
        proc.step([&] { userChange(); });
    });
}

// A user's answer, check or pick marks the page changed as a typed value does; one by code (in
// the write scope) does not.
void EntryPage::userChange() {
    if (!suppress_) emit PropChanged();
    if (writeDepth_ == 0) suppress_ = false;
}

void EntryPage::writeByCode(const std::function<void()>& write) {
    ++writeDepth_;
    suppress_ = true;
    struct Leave {
        EntryPage& page;
        ~Leave() {
            if (--page.writeDepth_ == 0) page.suppress_ = false;
        }
    } leave{*this};
    write();
}

// The design's tab order: the entry sentinel, the controls by their tab index, the exit sentinel,
// with the five frame controls behind the last box or behind the entry sentinel (frameTabsFirst);
// or the controls first and the entry sentinel behind them (entrySentinelLast).
// Neither the frame controls nor the sentinels take the focus. Controls whose tab index lies
// beyond exitTabIndex follow the exit sentinel (the page's stops begin with them).
void EntryPage::setDesignTabOrder() {
    std::vector<std::pair<int, Control*>> controls = tabbed_;
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const int exitAt = spec_.frame.exitTabIndex;
    std::vector<Control*> order;
    if (!spec_.frame.entrySentinelLast) order.push_back(entry_);
    Control* const frame[kFrameControls] = {viewport_, viewport_->HScroll1(), viewport_->VScroll1(),
                                            viewport_->picDummy(), viewport_->picChild()};
    auto addFrame = [&] { order.insert(order.end(), std::begin(frame), std::end(frame)); };
    if (spec_.frame.frameTabsFirst) addFrame();
    for (const auto& c : controls) {
        if (exitAt == 0 || c.first <= exitAt) order.push_back(c.second);
    }
    if (spec_.frame.entrySentinelLast) order.push_back(entry_);
    if (!spec_.frame.frameTabsFirst) addFrame();
    order.push_back(exit_);
    for (const auto& c : controls) {
        if (exitAt != 0 && c.first > exitAt) order.push_back(c.second);
    }
    forms::setTabOrder(order);
}

void EntryPage::nameForReaders() {
    const ControlCollection controls(this);
    auto labelOf = [&](const LabelSpec* l) -> Label* {
        return l ? dynamic_cast<Label*>(controls.find(QString::fromUtf8(l->name), l->index))
                 : nullptr;
    };
    // A caption labels one control: the first that stands beside it.
    auto tie = [](Label* label, QWidget* control) {
        if (label && !label->buddy()) label->setLabelFor(control);
    };
    auto spoken = [](const LabelSpec* l) { return l ? spokenCaption(l->caption) : QString(); };

    // A figure box is heard by its own name, never by its line's caption as its label: a reader
    // speaks a box's label in place of its name, and a caption says neither the line nor the
    // column (one caption stands for the boxes of both columns).
    for (size_t i = 0; i < spec_.boxes.size() && i < columns_.size(); ++i)
        columns_[i].box->setAccessibleName(boxReadName(spec_, spec_.boxes[i]));
    for (size_t i = 0; i < spec_.placeholders.size() && i < placeholders_.size(); ++i) {
        const PlaceholderSpec& c = spec_.placeholders[i];
        placeholders_[i]->asWidget()->setAccessibleName(
            boxReadName(spec_, {c.left, c.top, c.width, c.height}, "", "", c.tip));
    }
    // The other controls by the caption on their row, or their tip where none stands there.
    auto nameByRow = [&](QWidget* w, const Place& at, const char* tip) {
        const LabelSpec* caption = rowCaption(spec_, at);
        // A box of several lines has its caption above it.
        if (!caption && at.height > 600) caption = columnHeading(spec_, at);
        const QString name = caption ? spoken(caption) : spokenCaption(tip);
        if (!name.isEmpty()) forms::setReadName(w, name);
        tie(labelOf(caption), w);
    };
    for (size_t i = 0; i < spec_.checks.size() && i < checks_.size(); ++i) {
        const CheckSpec& c = spec_.checks[i];
        nameByRow(checks_[i], {c.left, c.top, 255, 255}, c.tip);
    }
    for (size_t i = 0; i < spec_.lists.size() && i < lists_.size(); ++i) {
        const ListSpec& l = spec_.lists[i];
        nameByRow(lists_[i], {l.left, l.top, l.width, 315}, l.tip);
    }
    for (size_t i = 0; i < spec_.dateBoxes.size() && i < dates_.size(); ++i) {
        const DateBoxSpec& d = spec_.dateBoxes[i];
        nameByRow(dates_[i].second, {d.left, d.top, d.width, d.height}, d.tip);
    }
    for (size_t i = 0; i < spec_.textBoxes.size() && i < fields_.size(); ++i) {
        const TextBoxSpec& t = spec_.textBoxes[i];
        nameByRow(fields_[i].second, {t.left, t.top, t.width, t.height}, t.tip);
    }
    // A question's answers: a frame of its own is the group the reader names by the question;
    // answers that share the panel carry the question in their own names.
    for (const OptionGroupSpec& g : spec_.optionGroups) {
        const LabelSpec* question = nullptr;
        for (const OptionSpec& o : g.buttons) {
            if (o.caption && *o.caption && (question = questionOf(spec_, o.name))) break;
        }
        const bool framed = g.frame && *g.frame;
        if (framed && question) {
            if (Control* frame = controls.find(QString::fromUtf8(g.frame)))
                frame->asWidget()->setAccessibleName(spoken(question));
        }
        for (const OptionSpec& o : g.buttons) {
            OptionButton* button = Option(QString::fromUtf8(o.name));
            if (!button) continue;
            // A button without a caption of its own is named by its label.
            QString answer = spokenCaption(o.caption);
            if (answer.isEmpty()) answer = spoken(questionOf(spec_, o.name));
            if (question && !framed) answer = spoken(question) + QLatin1Char(' ') + answer;
            if (!answer.isEmpty()) button->setAccessibleName(answer);
        }
    }
}

void EntryPage::endReached() {
    vb::Procedure proc(module(), "txtDUMMYOnReachEnd_GotFocus");
    proc.step([&] {
        if (spec_.frame.exitFocusBox && *spec_.frame.exitFocusBox) {
            if (Control* first = ControlCollection(this).find(
                    QString::fromUtf8(spec_.frame.exitFocusBox))) {
                first->SetFocus();
            }
            return;
        }
        if (spec_.frame.raisesReachEnd && !spec_.frame.raisesReachEnd(*this)) return;
        emit OnReachEnd();
    });
}

void EntryPage::entered() {
    vb::Procedure proc(module(), "txtDUMMYOnReachEndFocus_GotFocus");
    // Positions past the end move the frame controls behind every other control, in this order.
    const std::pair<Control*, int> moves[] = {{viewport_, 1000},
                                              {viewport_->picChild(), 1010},
                                              {viewport_->HScroll1(), 1020},
                                              {viewport_->VScroll1(), 1030},
                                              {viewport_->picDummy(), 1031}};
    proc.step([&] {
        for (const auto& [control, index] : moves) control->setTabIndex(index);
    });
    proc.step([&] { emit OnEnter(); });
}

std::vector<QWidget*> EntryPage::stopOrder() const {
    const std::vector<QWidget*> all = focus::controlsInTabOrder(const_cast<EntryPage*>(this));
    const QWidget* frame[] = {viewport_, viewport_->HScroll1(), viewport_->VScroll1(),
                              viewport_->picDummy(), viewport_->picChild()};
    const auto stop = [&](const QWidget* w) {
        return w != entry_ && w != exit_ && std::find(std::begin(frame), std::end(frame), w) ==
                                                std::end(frame);
    };
    // The design's cycle read from its end: the controls behind the exit box, then the others.
    const auto exitAt = std::find(all.begin(), all.end(), exit_);
    std::vector<QWidget*> order;
    const auto take = [&](auto from, auto to) {
        for (auto it = from; it != to; ++it) {
            if (stop(*it)) order.push_back(*it);
        }
    };
    if (exitAt == all.end()) {
        take(all.begin(), all.end());
    } else {
        take(exitAt + 1, all.end());
        take(all.begin(), exitAt);
    }
    return order;
}

std::vector<focus::FocusPage::Follower> EntryPage::followers() const {
    std::vector<Follower> result;
    const ControlCollection controls(this);
    for (const OptionGroupSpec& g : spec_.optionGroups) {
        if (g.buttons.empty()) continue;
        Control* question = controls.find(QString::fromUtf8(g.buttons.front().name));
        for (const char* name : g.opens) {
            Control* opened = controls.find(QString::fromUtf8(name));
            if (question && opened) result.push_back({question->asWidget(), opened->asWidget()});
        }
    }
    return result;
}

QWidget* EntryPage::accessKeyTarget(QChar letter) const {
    for (const LabelSpec& l : spec_.labels) {
        if (!l.buddy || !*l.buddy) continue;
        const QString caption = QString::fromUtf8(l.caption);
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= caption.size() || caption[at + 1] == QLatin1Char('&')) continue;
        if (caption[at + 1].toLower() != letter.toLower()) continue;
        Control* c = ControlCollection(this).find(QString::fromUtf8(l.buddy));
        return c ? c->asWidget() : nullptr;
    }
    return nullptr;
}

bool EntryPage::focusNextPrevChild(bool next) {
    return focus::pageTab(*this, *this, next) || UserControl::focusNextPrevChild(next);
}

void EntryPage::mousePressEvent(QMouseEvent* event) {
    UserControl::mousePressEvent(event);
    // A click on the page's frame (what no box takes) from outside the page: the focus comes
    // into the page as by Tab. Within the page it stays where it is.
    QWidget* now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now))) return;
    focus::enter(*this, true);
}

void EntryPage::resizeEvent(QResizeEvent* event) {
    UserControl::resizeEvent(event);
    vb::Procedure proc(module(), "UserControl_Resize");
    proc.step([&] { viewport_->ResizeIt(); });
}

void EntryPage::SetLEAType(const LeaFacts& facts) {
    vb::Procedure proc(module(), "SetLEAType");
    // The toolkit moves the focus off a box that is being closed, along the page and off its end
    // (which would raise OnReachEnd). The page holds the focus while its boxes are closed and
    // opened, and gives it back to the box that had it when that box is still open.
    // The focus is held and handed back as a popup takes it for a moment: the box raises neither
    // LostFocus nor GotFocus, so that its GotFocus does not scroll the page or select its text
    // again (a window resize runs SetLEAType and must leave the page where the layout put it).
    QPointer<QWidget> focused = QApplication::focusWidget();
    const bool holding = focused && isAncestorOf(focused);
    if (holding) setFocus(Qt::PopupFocusReason);
    for (const LeaRule& rule : spec_.leaRules) {
        proc.step([&] { rule(*this, facts); });
    }
    if (holding && focused && focused->isEnabled() && focused->isVisibleTo(this)) {
        focused->setFocus(Qt::PopupFocusReason);
    }
}

QWidget* EntryPage::firstOpenControl() const {
    const std::vector<QWidget*> open = focus::openStops(*this);
    return open.empty() ? nullptr : open.front();
}

QString EntryPage::residenceId(bool county) const {
    QString result = QStringLiteral("0");
    vb::Procedure proc(module(), county ? "RES_COUNTY_ID[Get]" : "RES_SCHOOL_DISTRICT_ID[Get]");
    proc.step([&] {
        if (!ResidenceIds) return;
        const auto ids = ResidenceIds();
        result = QString::number(county ? ids.first : ids.second);
    });
    return result;
}

QString EntryPage::RES_COUNTY_ID() const {
    return residenceId(true);
}

QString EntryPage::RES_SCHOOL_DISTRICT_ID() const {
    return residenceId(false);
}

const EntryPage::Column* EntryPage::find(const QString& column) const {
    for (const Column& c : columns_) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

const EntryPage::Column& EntryPage::require(const QString& column) const {
    const Column* c = find(column);
    if (!c) {
        throw vb::Err(
            438, "Object doesn't support this property or method (" + column.toStdString() + ")");
    }
    return *c;
}

double EntryPage::ColumnValue(const QString& column) const {
    const Column& c = require(column);
    double result = 0;
    vb::Procedure proc(module(), c.name.toStdString() + "[Get]", vb::Procedure::ResumeNext);
    proc.step([&] { result = c.box->number(); });
    return result;
}

void EntryPage::setColumnValue(const QString& column, double value) {
    const Column& c = require(column);
    // The flag covers this one write, whether or not the box's text changes.
    letByCode(c.name, [&] { c.box->setValue(value); });
}

void EntryPage::letByCode(const QString& name, const std::function<void()>& set) {
    vb::Procedure proc(module(), name.toStdString() + "[Let]", vb::Procedure::ResumeNext);
    writeByCode([&] { proc.step(set); });
}

namespace {

template <class W>
W* byName(const std::vector<W*>& widgets, const QString& name) {
    for (W* w : widgets) {
        if (w->Name().compare(name, Qt::CaseInsensitive) == 0) return w;
    }
    return nullptr;
}

}  // namespace

OptionButton* EntryPage::Option(const QString& name) const {
    return byName(options_, name);
}

bool EntryPage::focusQuestion(const QString& option) {
    return focusAskedFor(Option(option));
}

bool EntryPage::focusList(const QString& name) {
    return focusAskedFor(List(name));
}

bool EntryPage::focusAskedFor(QWidget* answer) {
    if (!answer) return false;
    // Once the command that asks is over (its busy spell has the window disabled, and gives the
    // focus back to the control that had it as it ends).
    QMetaObject::invokeMethod(
        answer,
        [this, answer] {
            if (!isVisibleTo(window())) showPage();
            if (isVisibleTo(window())) answer->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    return true;
}

CheckBox* EntryPage::Check(const QString& name) const {
    return byName(checks_, name);
}

ComboBox* EntryPage::List(const QString& name) const {
    return byName(lists_, name);
}

MaskedBox* EntryPage::DateBox(const QString& column) const {
    for (const auto& [c, box] : dates_) {
        if (c.compare(column, Qt::CaseInsensitive) == 0) return box;
    }
    return nullptr;
}

TextBox* EntryPage::TextField(const QString& column) const {
    for (const auto& [c, box] : fields_) {
        if (c.compare(column, Qt::CaseInsensitive) == 0) return box;
    }
    return nullptr;
}

QString EntryPage::FieldText(const QString& column) const {
    const TextBox* b = TextField(column);
    return b ? b->Text() : QString();
}

void EntryPage::setFieldText(const QString& column, const QString& text) {
    if (TextBox* b = TextField(column)) letByCode(column, [&] { b->setText(text); });
}

Control* EntryPage::Placeholder(const QString& name) const {
    return byName(placeholders_, name);
}

bool EntryPage::OptionValue(const QString& name) const {
    const OptionButton* b = Option(name);
    return b && b->Value();
}

void EntryPage::setOptionValue(const QString& name, bool on) {
    if (OptionButton* b = Option(name)) letByCode(name, [&] { b->setValue(on); });
}

int EntryPage::CheckValue(const QString& name) const {
    const CheckBox* b = Check(name);
    return b ? b->Value() : 0;
}

void EntryPage::setCheckValue(const QString& name, int value) {
    if (CheckBox* b = Check(name)) letByCode(name, [&] { b->setValue(value); });
}

QString EntryPage::DateText(const QString& column) const {
    const MaskedBox* b = DateBox(column);
    return b ? b->Text() : QString();
}

void EntryPage::setDateText(const QString& column, const QString& text) {
    if (MaskedBox* b = DateBox(column)) letByCode(column, [&] { b->setText(text); });
}

QString EntryPage::ListText(const QString& name) const {
    const ComboBox* b = List(name);
    return b ? b->Text() : QString();
}

void EntryPage::setListText(const QString& name, const QString& text) {
    if (ComboBox* b = List(name)) letByCode(name, [&] { b->setText(text); });
}

QStringList EntryPage::Columns() const {
    QStringList names;
    for (const Column& c : columns_) names << c.name;
    return names;
}

NumBox* EntryPage::Box(const QString& column) const {
    const Column* c = find(column);
    return c ? c->box : nullptr;
}

}  // namespace forms::entry
