/*
 * Shows a caption whose "&" marks an access key: as plain text without a shortcut, as rich text
 * with the key's letter underlined once there is one. caption_ keeps the caption as given, and
 * showCaption derives the shown text from it whenever the caption, the buddy or the key changes.
 * Changes that can alter the size end in fit, which acts only under AutoSize.
 */
#include "forms/Label.h"

#include <QMouseEvent>
#include <QShortcut>

namespace forms {

QString stripAccessKey(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // The mark is skipped and the character after it taken unread, so the second "&" of "&&"
        // stays. A lone "&" at the very end is dropped.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == '&')
            continue;
        out += caption[i];
    }
    return out;
}

QString spokenCaption(const QString& caption) {
    QString text = stripAccessKey(caption).simplified();
    while (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

Label::Label(QWidget* parent) : Ctl<QLabel>(parent) {
    setTextFormat(Qt::PlainText);
    // QLabel centres its text vertically by default; this also moves it to the top.
    setAlignment(LeftJustify);
}

void Label::setCaption(const QString& caption) {
    caption_ = caption;
    showCaption();
    if (accessKey_) accessKey_->setKey(QKeySequence::mnemonic(caption_));
    fit();
}

void Label::showCaption() {
    const QString plain = stripAccessKey(caption_);
    if (!accessKey_) {
        setTextFormat(Qt::PlainText);
        // A label with a buddy reads "&" as an access-key mark: "&&" shows the one "&".
        setText(buddy() ? QString(plain).replace(QLatin1Char('&'), QStringLiteral("&&")) : plain);
        return;
    }
    // The letter of the access key underlined, the rest as written.
    int at = -1;
    // `i` counts in the caption, `shown` in the stripped text. In "R&&D &Log" the mark is found at
    // i = 5 with shown = 4, which is the "L" of "R&D Log".
    for (int i = 0, shown = 0; i < caption_.size(); ++i, ++shown) {
        if (caption_[i] != '&') continue;
        if (i + 1 < caption_.size() && caption_[i + 1] != '&') {
            at = shown;
            break;
        }
        ++i;
    }
    setTextFormat(Qt::RichText);
    if (at < 0) {
        setText(plain.toHtmlEscaped());
        return;
    }
    // Split first and escaped after, because `at` counts unescaped characters and "<" must show as
    // written.
    setText(plain.left(at).toHtmlEscaped() + QStringLiteral("<u>") +
            plain.mid(at, 1).toHtmlEscaped() + QStringLiteral("</u>") +
            plain.mid(at + 1).toHtmlEscaped());
}

void Label::setLabelFor(QWidget* control) {
    if (accessKey_) return;
    setBuddy(control);
    showCaption();
}

void Label::setAccessKeyTarget(std::function<void()> onKey) {
    if (!accessKey_) accessKey_ = new QShortcut(QKeySequence::mnemonic(caption_), this);
    accessKey_->setContext(Qt::WindowShortcut);
    // A second call replaces the earlier target; without this both would run on one key press.
    QObject::disconnect(accessKey_, nullptr, this, nullptr);
    connect(accessKey_, &QShortcut::activated, this, [onKey = std::move(onKey)] { onKey(); });
    showCaption();
    fit();
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    fit();
}

void Label::setWordWrap(bool on) {
    QLabel::setWordWrap(on);
    fit();
}

void Label::setAlignment(int alignment) {
    alignment_ = alignment;
    Qt::Alignment h = alignment == RightJustify ? Qt::AlignRight
                      : alignment == Center     ? Qt::AlignHCenter
                                                : Qt::AlignLeft;
    QLabel::setAlignment(h | Qt::AlignTop);
}

void Label::fit() {
    if (!autoSize_) return;
    if (wordWrap()) {
        // Wrapped text keeps its width and only the height follows.
        resize(width(), heightForWidth(width()));
    } else {
        resize(sizeHint());
    }
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside raises no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Click();
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit DblClick();
}

}  // namespace forms
