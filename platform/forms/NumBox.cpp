#include "forms/NumBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyleOptionFrame>
#include <QValidator>
#include <cmath>

#include "forms/BoxTip.h"
#include "forms/EditReader.h"
#include "forms/KeyEvents.h"
#include "forms/Palette.h"
#include "forms/focus/PageFocus.h"
#include "vb/Conversion.h"
#include "vb/Format.h"

namespace forms {

namespace {

// Shift, Ctrl, Alt and the like pressed on their own: the start of a key, not one.
bool modifierAlone(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

// Decimal places of a number format's first section ("#,##0.00;(#,##0.00)" -> 2).
int formatDecimals(const QString& format) {
    if (format.isEmpty()) return 15;
    const QString first = format.section(';', 0, 0);
    const int dot = static_cast<int>(first.indexOf('.'));
    if (dot < 0) return 0;
    int n = 0;
    for (int i = dot + 1; i < first.size() && (first[i] == '0' || first[i] == '#'); ++i) ++n;
    return n;
}

bool hasDigit(const QString& s) {
    for (QChar c : s) {
        if (c.isDigit()) return true;
    }
    return false;
}

// Whether a plain number is held exactly by a column of the type: a Double keeps 15 significant
// digits, a Currency 4 decimals in a signed 64-bit count of ten-thousandths.
bool holdsExactly(const QString& plain, StoredAs type) {
    QString s = plain;
    const bool negative = s.startsWith('-');
    if (negative) s.remove(0, 1);
    const qsizetype dot = s.indexOf('.');
    const QString whole = dot < 0 ? s : s.left(dot);
    QString fraction = dot < 0 ? QString() : s.mid(dot + 1);
    while (fraction.endsWith('0')) fraction.chop(1);
    auto withoutLeadingZeros = [](QString digits) {
        qsizetype i = 0;
        while (i < digits.size() && digits[i] == '0') ++i;
        return digits.mid(i);
    };
    if (type == StoredAs::Currency) {
        if (fraction.size() > 4) return false;
        const QString scaled = withoutLeadingZeros(whole + fraction.leftJustified(4, '0'));
        const QString limit =
            QLatin1String(negative ? "9223372036854775808" : "9223372036854775807");
        return scaled.size() < limit.size() || (scaled.size() == limit.size() && scaled <= limit);
    }
    QString digits = withoutLeadingZeros(whole + fraction);
    while (digits.endsWith('0')) digits.chop(1);
    return digits.size() <= 15;
}

}  // namespace

// The box's check of a text, for what the line edit changes by itself (undo, redo): the box's
// own rule.
class NumberValidator : public QValidator {
  public:
    explicit NumberValidator(const NumBox* box) : QValidator(const_cast<NumBox*>(box)), box_(box) {}
    State validate(QString& input, int&) const override {
        return box_->refusalOf(input).isEmpty() ? Acceptable : Invalid;
    }

  private:
    const NumBox* box_;
};

QString plainNumber(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (value == 0) return QStringLiteral("0");
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 15);
    QString s = QString::number(value, 'f', decimals);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString toPlainNumber(const QString& text) {
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith('(')) {
        negative = true;
        s = s.mid(1);
        const qsizetype close = s.indexOf(')');
        if (close >= 0) s.truncate(close);
    }
    s.remove(',').remove(' ').remove('$');
    static const QRegularExpression lead(QStringLiteral("^([+-]?)(\\d*)(\\.\\d*)?"));
    const auto m = lead.match(s);
    QString digits = m.captured(2);
    QString fraction = m.captured(3);
    if (!hasDigit(digits + fraction)) return QString();
    if (m.captured(1) == QLatin1String("-")) negative = !negative;
    if (digits.isEmpty()) digits = QStringLiteral("0");
    QString out = digits + fraction;
    if (negative && hasDigit(QString(out).remove('0').remove('.'))) out.prepend('-');
    return out;
}

NumBox::NumBox(QWidget* parent) : Ctl<QLineEdit>(parent) {
    readWhole(this);
    validator_ = new NumberValidator(this);
    setValidator(validator_);
    setAcceptDrops(false);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);  // no paste of arbitrary text past the check
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (!editing_ || typed == text_) return;
        text_ = typed;
        fitShown();
        emit Change();
    });
}

void NumBox::setFormat(const QString& format) {
    format_ = format;
    refresh();
}

int NumBox::DecimalPlaces() const {
    return decimalPlaces_ >= 0 ? decimalPlaces_ : formatDecimals(format_);
}

void NumBox::setDecimalPlaces(int places) {
    decimalPlaces_ = places;
}

void NumBox::setIntegerDigits(int digits) {
    integerDigits_ = std::clamp(digits, 1, 15);
}

void NumBox::setAllowNegative(bool on) {
    allowNegative_ = on;
}

void NumBox::setStoredAs(StoredAs type) {
    storedAs_ = type;
}

void NumBox::store(const QString& plain) {
    enter();
    refusing_ = false;
    if (plain == text_) return;
    text_ = plain;
    refresh();
    emit Change();
}

void NumBox::setText(const QString& text) {
    QString plain = toPlainNumber(text);
    if (!holdsExactly(plain, storedAs_)) plain.clear();
    if (plain.isEmpty() && !allowNull_) plain = QStringLiteral("0");
    store(plain);
}

vb::Variant NumBox::Value() const {
    if (text_.isEmpty()) return allowNull_ ? vb::Variant::Null() : vb::Variant(0.0);
    return vb::Variant(number());
}

double NumBox::number() const {
    return text_.isEmpty() ? 0.0 : vb::Val(std::string_view(text_.toStdString()));
}

void NumBox::setValue(double value) {
    store(plainNumber(value));
}

void NumBox::setValue(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) {
        setText(QString());
    } else if (value.isString()) {
        setText(QString::fromStdString(value.asString()));
    } else {
        setValue(vb::CDbl(value));
    }
}

QString NumBox::DisplayText() const {
    if (format_.isEmpty()) return text_;
    const vb::Variant v = text_.isEmpty() ? vb::Variant::Null() : vb::Variant(number());
    return QString::fromStdString(vb::Format(v, format_.toStdString()));
}

void NumBox::refresh() {
    const QString shown = editing_ ? text_ : DisplayText();
    if (QLineEdit::text() != shown) QLineEdit::setText(shown);
    fitShown();
}

// The width the line edit draws its text in.
int NumBox::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The line edit keeps two pixels free on either side, and one for the caret.
    return contents.width() - margins.left() - margins.right() - 5;
}

// A figure wider than the box would be shown with its leading digits cut off: it is drawn in the
// largest smaller size of the box's font that shows it whole.
void NumBox::fitShown() {
    if (fitting_) return;
    QScopedValueRollback<bool> guard(fitting_, true);
    QFont base = ownFontSet_ ? ownFont_ : (parentWidget() ? parentWidget()->font() : QApplication::font(this));
    const QString shown = QLineEdit::text();
    const int room = textRoom();
    QFont fitted = base;
    if (room > 0 && QFontMetrics(fitted).horizontalAdvance(shown) > room) {
        const bool points = base.pointSizeF() > 0;
        double size = points ? base.pointSizeF() : base.pixelSize();
        while (size > 4 && QFontMetrics(fitted).horizontalAdvance(shown) > room) {
            size -= points ? 0.25 : 1;
            if (points) {
                fitted.setPointSizeF(size);
            } else {
                fitted.setPixelSize(static_cast<int>(size));
            }
        }
    }
    // A closed box's figure at the contrast text needs, as drawn.
    if (!isEnabled()) fitted = closedFigureFont(fitted);
    if (fitted == base && !ownFontSet_) {
        if (testAttribute(Qt::WA_SetFont)) setFont(QFont());  // the container's font again
    } else if (font() != fitted) {
        setFont(fitted);
    }
}

void NumBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        fitShown();
        return;
    }
    if (event->type() != QEvent::FontChange || fitting_) return;
    ownFontSet_ = testAttribute(Qt::WA_SetFont);
    ownFont_ = font();
    fitShown();
}

void NumBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitShown();
}

int NumBox::SelStart() const {
    return selStart(this);
}

void NumBox::setSelStart(int start) {
    enter();
    setCursorPosition(start);
}

int NumBox::SelLength() const {
    return static_cast<int>(selectedText().size());
}

void NumBox::setSelLength(int length) {
    enter();
    setSelection(SelStart(), length);
}

void NumBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        paste(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (refusedAccessKey(event)) return;
    const int code = keyAscii(event);
    if (code == 0) {
        // A key that types no character (an editing or moving key, Ctrl+A) ends a refused run,
        // whatever it does to the text and whichever character began the run; a modifier
        // pressed alone does not.
        if (!modifierAlone(event)) refusing_ = false;
        if (refusedDeletion(event)) return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    const focus::EnterPress press;
    int changed = code;
    emit KeyPress(changed);
    if (changed == 0) {
        event->accept();
        return;
    }
    if (changed == 13 && tabOnEnter_) {
        // Not once more when the handler moved on already (the page's key routine does).
        if (!press.moved() && hasFocus()) focus::enterAsTab(this);
        event->accept();
        return;
    }
    const QString typed(QChar(static_cast<char16_t>(changed)));
    if (changed < 32 || changed == 127) {
        refusing_ = false;
        passOn(event, typed, changed == code);
        return;
    }
    typeChar(event, typed[0], changed == code);
}

// Backspace or Delete that would leave no figure of the box (the point taken out of "123.45" in a
// box of 3 whole digits) is refused as a typed key is.
bool NumBox::refusedDeletion(QKeyEvent* event) {
    const bool back = event->key() == Qt::Key_Backspace;
    if ((!back && event->key() != Qt::Key_Delete) || (event->modifiers() & ~Qt::KeypadModifier)) {
        return false;
    }
    QString left = QLineEdit::text();
    if (hasSelectedText()) {
        left.remove(selectionStart(), static_cast<int>(selectedText().size()));
    } else {
        const int at = back ? cursorPosition() - 1 : cursorPosition();
        if (at < 0 || at >= left.size()) return false;
        left.remove(at, 1);
    }
    const QString refusal = refusalOf(left);
    if (refusal.isEmpty()) return false;
    event->accept();
    refuse(false, refusal);
    return true;
}

void NumBox::passOn(QKeyEvent* event, const QString& text, bool asTyped) {
    if (asTyped) {
        if (refusedDeletion(event)) return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(QEvent::KeyPress, 0, event->modifiers() & Qt::ShiftModifier, text);
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void NumBox::refuse(bool restToo, const QString& why) {
    refuseWithTip(this, why);
    if (!restToo) return;
    refusing_ = true;
    runRefusal_ = why;
}

QString NumBox::withInserted(const QString& inserted) const {
    QString candidate = QLineEdit::text();
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    candidate.replace(from, static_cast<int>(selectedText().size()), inserted);
    return candidate;
}

int NumBox::typedDecimals() const {
    const int d = DecimalPlaces();
    return storedAs_ == StoredAs::Currency ? std::min(d, 4) : d;
}

// What the box takes, said where an edit text is no figure of it; "" where it is one: an
// optional minus in front (where negatives are taken), at most IntegerDigits digits, a point and
// the decimals where it has them, and what its column holds exactly. "-" and "." alone are the
// beginnings of a figure.
QString NumBox::refusalOf(const QString& candidate) const {
    for (QChar c : candidate) {
        if (!c.isDigit() && c != '.' && c != '-') return QStringLiteral("Figures only");
    }
    if (candidate.contains('-')) {
        if (!allowNegative_) return QStringLiteral("No negative figures");
        if (candidate.lastIndexOf('-') != 0) return QStringLiteral("The minus sign goes in front");
    }
    const int decimals = typedDecimals();
    const QString body = candidate.startsWith('-') ? candidate.mid(1) : candidate;
    const qsizetype dot = body.indexOf('.');
    if (dot >= 0 && decimals == 0) return QStringLiteral("Whole numbers only");
    if (body.count('.') > 1) return QStringLiteral("One decimal point only");
    if (dot >= 0 && body.size() - dot - 1 > decimals) {
        if (decimals == 1) return QStringLiteral("At most 1 decimal");
        return QStringLiteral("At most %1 decimals").arg(decimals);
    }
    if ((dot < 0 ? body.size() : dot) > integerDigits_) {
        if (decimals == 0) return QStringLiteral("At most %1 digits").arg(integerDigits_);
        return QStringLiteral("At most %1 digits before the decimal point").arg(integerDigits_);
    }
    if (!holdsExactly(candidate, storedAs_)) {
        if (storedAs_ == StoredAs::Double) return QStringLiteral("At most 15 digits in all");
        // The largest Currency with the decimals the box takes, grouped as the box shows it.
        QString whole = QStringLiteral("922337203685477");
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, ',');
        const QString fraction = QStringLiteral("5807").left(decimals);
        if (!fraction.isEmpty()) whole += '.' + fraction;
        return QStringLiteral("Figures up to %1").arg(whole);
    }
    return QString();
}

bool NumBox::acceptable(const QString& candidate) const {
    return refusalOf(candidate).isEmpty();
}

void NumBox::typeChar(QKeyEvent* event, QChar c, bool asTyped) {
    event->accept();
    if (refusing_) {
        refuse(true, runRefusal_);
        return;
    }
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool signPlace = from == 0;
    QString inserted(c);
    if (c == '(') {
        // The opening bracket of a negative typed as the box shows one.
        if (!allowNegative_) {
            refuse(signPlace, QStringLiteral("No negative figures"));
            return;
        }
        if (!signPlace) {
            refuse(false, QStringLiteral("The minus sign goes in front"));
            return;
        }
        inserted = QStringLiteral("-");
        asTyped = false;
    } else if (c == ')') {
        const bool closes = text_.startsWith('-') && !hasSelectedText() &&
                            cursorPosition() == QLineEdit::text().size();
        if (!closes) {
            refuse(false, allowNegative_ ? QStringLiteral("A bracket closes a negative figure only")
                                         : QStringLiteral("No negative figures"));
        }
        return;
    } else if (c == ',') {
        // A group separator in the whole part is the box's to show; in the fraction it is none.
        if (QLineEdit::text().left(from).contains('.')) {
            refuse(true, QStringLiteral("No comma after the decimal point"));
        }
        return;
    } else if (!c.isDigit() && c != '.' && c != '-') {
        refuse(false, QStringLiteral("Figures only"));
        return;
    }
    const QString refusal = refusalOf(withInserted(inserted));
    if (!refusal.isEmpty()) {
        // A digit, the point or a sign that the box cannot take would change what the digits
        // around it mean; a minus anywhere but in front is only a wrong key.
        refuse(c != '-' || signPlace, refusal);
        return;
    }
    passOn(event, inserted, asTyped);
}

// A paste is one unit: the whole text goes in as the same keys typed would leave it, or nothing
// of it does.
void NumBox::paste(const QString& clip) {
    refusing_ = false;
    QString t = clip.trimmed();
    bool negative = false;
    if (t.startsWith('(') && t.endsWith(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    } else if (t.startsWith('-')) {
        negative = true;
        t = t.mid(1);
    }
    const qsizetype dot = t.indexOf('.');
    QString whole = dot < 0 ? t : t.left(dot);
    whole.remove(',');
    t = whole + (dot < 0 ? QString() : t.mid(dot));
    bool figure = hasDigit(t);
    for (QChar c : t) {
        if (!c.isDigit() && c != '.') figure = false;
    }
    QString refusal;
    if (!figure) {
        refusal = QStringLiteral("Figures only");
    } else if (negative && !allowNegative_) {
        refusal = QStringLiteral("No negative figures");
    } else {
        if (negative) t.prepend('-');
        refusal = refusalOf(withInserted(t));
    }
    if (!refusal.isEmpty()) {
        refuse(false, refusal);
        return;
    }
    insert(t);
}

void NumBox::mousePressEvent(QMouseEvent* event) {
    refusing_ = false;
    if (event->button() == Qt::MiddleButton) {
        // The selection paste of the window system, taken as any other paste.
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void NumBox::focusInEvent(QFocusEvent* event) {
    refusing_ = false;
    // The edit text first, so that the line edit selects it as it is entered, and a screen
    // reader, told of the focus once this focus-in is over, reads it with the focus and not
    // again as a change after it.
    if (!editing_) {
        editing_ = true;
        refresh();
    }
    QLineEdit::focusInEvent(event);
    if (!isFocusMove(event)) return;
    // The caret and GotFocus come once the focus is told, and before anything the box is given
    // (a key, a click, a setting by code): a reader that hears the caret move first takes the
    // box as focused without announcing it.
    entryReason_ = event->reason();
    if (entering_) return;
    entering_ = true;
    QMetaObject::invokeMethod(
        this, [this] { enter(); }, Qt::QueuedConnection);
}

void NumBox::SetFocus() {
    Ctl<QLineEdit>::SetFocus();
    // The toolkit has told a reader of the focus by now.
    enter();
}

void NumBox::enter() {
    if (!entering_) return;
    entering_ = false;
    if (selectOnEntry_) {
        selectWhole();
        clickedInto_ = entryReason_ == Qt::MouseFocusReason;
    } else if (autoSelect_) {
        // As the line edit selects its text when entered by Tab, the edit text now.
        if (entryReason_ == Qt::TabFocusReason || entryReason_ == Qt::BacktabFocusReason ||
            entryReason_ == Qt::ShortcutFocusReason)
            selectAll();
    } else {
        deselect();
        setCursorPosition(static_cast<int>(text_.size()));
    }
    emit GotFocus();
}

bool NumBox::event(QEvent* event) {
    if (entering_) {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::Drop:
                enter();
                break;
            default:
                break;
        }
    }
    return Ctl<QLineEdit>::event(event);
}

void NumBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        if (QApplication::clipboard()->supportsSelection()) {
            paste(QApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // The click that entered the box has placed the caret: the whole text again.
    if (clickedInto_) {
        clickedInto_ = false;
        selectWhole();
    }
}

void NumBox::selectWhole() {
    setSelStart(0);
    setSelLength(static_cast<int>(text_.size()));
}

void NumBox::focusOutEvent(QFocusEvent* event) {
    // Entered and left before the entry came: GotFocus before LostFocus.
    enter();
    QLineEdit::focusOutEvent(event);
    if (!isFocusMove(event)) return;
    refusing_ = false;
    // A lone "-" or "." is no number: the box is empty again.
    if (!text_.isEmpty() && !hasDigit(text_)) store(allowNull_ ? QString() : QStringLiteral("0"));
    if (text_.isEmpty() && !allowNull_) store(QStringLiteral("0"));
    editing_ = false;
    refresh();
    emit LostFocus();
}

}  // namespace forms
