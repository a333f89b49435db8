#include "forms/Label.h"

#include <QMouseEvent>

namespace forms {

QString stripAccessKey(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == '&')
            continue;
        out += caption[i];
    }
    return out;
}

Label::Label(QWidget* parent) : Ctl<QLabel>(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(LeftJustify);
}

void Label::setCaption(const QString& caption) {
    caption_ = caption;
    setText(stripAccessKey(caption));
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
        resize(width(), heightForWidth(width()));
    } else {
        resize(sizeHint());
    }
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Click();
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit DblClick();
}

}  // namespace forms
