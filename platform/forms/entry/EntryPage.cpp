#include "forms/entry/EntryPage.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

#include "forms/DesignFont.h"
#include "forms/Label.h"
#include "forms/entry/BoxLook.h"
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

TextBox* makeSentinel(QWidget* page, const char* name) {
    auto* box = new TextBox(page);
    box->setName(QString::fromLatin1(name));
    box->Move(240, 3000, 375, 285);
    return box;
}

}  // namespace

EntryPage::EntryPage(PageSpec spec, QWidget* parent)
    : UserControl(parent), spec_(withLinesLaidOut(std::move(spec))) {
    if (spec_.module.isEmpty()) spec_.module = QStringLiteral("ctlEntryPage");
    setName(spec_.module);
    setFont(designFont(spec_.fontSize));
    // The sentinels lie under the viewport: out of sight, but in the tab order.
    entry_ = makeSentinel(this, "txtDUMMYOnReachEndFocus");
    exit_ = makeSentinel(this, "txtDUMMYOnReachEnd");
    viewport_ =
        new Viewport(this, spec_.frame, spec_.module, spec_.contentWidth, spec_.contentHeight);
    for (const BoxSpec& b : spec_.boxes) addBox(b);
    for (const LabelSpec& l : spec_.labels) addLabel(l);
    setDesignTabOrder();

    connect(entry_, &TextBox::GotFocus, this, [this] { onEntryFocus(); });
    connect(exit_, &TextBox::GotFocus, this, [this] {
        vb::Procedure proc(module(), "txtDUMMYOnReachEnd_GotFocus");
        proc.step([&] { emit OnReachEnd(); });
    });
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
    box->setToolTipText(QString::fromUtf8(b.tip));
    box->setAccessibleName(QString::fromUtf8(b.caption));
    box->setTabOnEnter(true);
    box->Move(b.left, b.top, b.width, b.height);
    designLook(*box, b.designOpen());
    columns_.push_back({column, box});

    const std::string boxName = name.toStdString();
    connect(box, &NumBox::Change, this, [this, column, boxName] {
        vb::Procedure proc(module(), boxName + "_Change");
        proc.step([&] { emit PropertyChanged(column); });
        proc.step([&] {
            if (!suppress_) emit PropChanged();
        });
        proc.step([&] { suppress_ = false; });
    });
    connect(box, &NumBox::KeyPress, this, [this, boxName](int& keyAscii) {
        vb::Procedure proc(module(), boxName + "_KeyPress");
        proc.step([&] {
            if (BoxKeyPress) BoxKeyPress(keyAscii);
        });
    });
    connect(box, &NumBox::GotFocus, this, [this, box, boxName] {
        vb::Procedure proc(module(), boxName + "_GotFocus");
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

// The design's tab order: the entry sentinel, the boxes by their tab index, the exit sentinel,
// with the five frame controls behind the last box or behind the entry sentinel (frameTabsFirst).
// The frame controls take no focus, so Tab from the last box reaches the exit sentinel.
void EntryPage::setDesignTabOrder() {
    std::vector<std::pair<int, Control*>> boxes;
    for (size_t i = 0; i < columns_.size(); ++i) {
        boxes.emplace_back(spec_.boxes[i].tabIndex, columns_[i].box);
    }
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Control*> order{entry_};
    Control* const frame[kFrameControls] = {viewport_, viewport_->HScroll1(), viewport_->VScroll1(),
                                            viewport_->picDummy(), viewport_->picChild()};
    auto addFrame = [&] { order.insert(order.end(), std::begin(frame), std::end(frame)); };
    if (spec_.frame.frameTabsFirst) addFrame();
    for (const auto& b : boxes) order.push_back(b.second);
    if (!spec_.frame.frameTabsFirst) addFrame();
    order.push_back(exit_);
    for (size_t k = 0; k < order.size(); ++k) order[k]->setTabIndex(static_cast<int>(k));
}

void EntryPage::onEntryFocus() {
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

void EntryPage::resizeEvent(QResizeEvent* event) {
    UserControl::resizeEvent(event);
    vb::Procedure proc(module(), "UserControl_Resize");
    proc.step([&] { viewport_->ResizeIt(); });
}

void EntryPage::SetLEAType(const LeaFacts& facts) {
    vb::Procedure proc(module(), "SetLEAType");
    // The toolkit moves the focus off a box that is being closed, along the page and off its end
    // (which would raise OnReachEnd). The page holds the focus while its boxes are closed and
    // opened, and gives it back to the box that had it when that box is still open. The sentinels
    // are never closed and keep it.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const bool holding = focused && isAncestorOf(focused) && focused != entry_ && focused != exit_;
    if (holding) setFocus(Qt::OtherFocusReason);
    for (const LeaRule& rule : spec_.leaRules) {
        proc.step([&] { rule(*this, facts); });
    }
    if (holding && focused && focused->isEnabled() && focused->isVisibleTo(this)) {
        focused->setFocus(Qt::OtherFocusReason);
    }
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
    vb::Procedure proc(module(), c.name.toStdString() + "[Let]", vb::Procedure::ResumeNext);
    // The flag covers this one write, whether or not the box's text changes.
    suppress_ = true;
    proc.step([&] { c.box->setValue(value); });
    suppress_ = false;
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
