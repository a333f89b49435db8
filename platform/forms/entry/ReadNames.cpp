// The names a screen reader speaks for an entry page's controls (ReadNames.h).
#include "forms/entry/ReadNames.h"

#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "forms/Label.h"

namespace forms::entry {

namespace {

// Two controls stand on one row when their tops lie closer than this (a line is 420 twips).
constexpr int kRowSlack = 150;

bool empty(const char* text) {
    return !text || !*text;
}

bool onRow(const LabelSpec& l, const Place& c) {
    return std::abs(l.top - c.top) < kRowSlack;
}

// "A-5", "B-12", "C-3a": the label of a line.
bool looksLikeLineLabel(const char* caption) {
    static const QRegularExpression line(QStringLiteral("^[A-Z]{1,3}-\\d+[a-z]?$"));
    return !empty(caption) && line.match(QString::fromUtf8(caption).trimmed()).hasMatch();
}

}  // namespace

QString spokenCaption(const char* caption) {
    return forms::spokenCaption(QString::fromUtf8(caption ? caption : ""));
}

const LabelSpec* columnHeading(const PageSpec& laidOut, const Place& box) {
    const int middle = box.left + box.width / 2;
    const LabelSpec* best = nullptr;
    for (const LabelSpec& l : laidOut.labels) {
        if (empty(l.caption) || l.top >= box.top - kRowSlack / 2 || onRow(l, box)) continue;
        const int labelMiddle = l.left + l.width / 2;
        if (std::abs(labelMiddle - middle) > box.width / 2) continue;
        if (!best || l.top > best->top) best = &l;
    }
    return best;
}

const LabelSpec* rowCaption(const PageSpec& laidOut, const Place& control) {
    const int right = control.left + control.width;
    const LabelSpec* beside = nullptr;
    const LabelSpec* before = nullptr;
    int besideGap = std::numeric_limits<int>::max();
    int beforeGap = std::numeric_limits<int>::max();
    for (const LabelSpec& l : laidOut.labels) {
        if (empty(l.caption) || !onRow(l, control) || looksLikeLineLabel(l.caption)) continue;
        if (l.left >= right - kRowSlack) {
            const int gap = l.left - right;
            if (gap < besideGap && gap < 600) {
                beside = &l;
                besideGap = gap;
            }
        } else if (l.left < control.left) {
            const int gap = control.left - l.left;
            if (gap >= 0 && gap < beforeGap) {
                before = &l;
                beforeGap = gap;
            }
        }
    }
    return beside ? beside : before;
}

const LabelSpec* questionOf(const PageSpec& laidOut, const char* button) {
    if (empty(button)) return nullptr;
    for (const LabelSpec& l : laidOut.labels) {
        if (!empty(l.buddy) && std::strcmp(l.buddy, button) == 0) return &l;
    }
    return nullptr;
}

QString boxReadName(const PageSpec& laidOut, const BoxSpec& box) {
    return boxReadName(laidOut, {box.left, box.top, box.width, box.height}, box.line, box.caption,
                       box.tip);
}

QString boxReadName(const PageSpec& laidOut, const Place& place, const char* lineLabel,
                    const char* lineCaption, const char* tip) {
    QString line = spokenCaption(lineLabel);
    if (line.isEmpty()) {
        // A box placed on its own: the line label on its row, where the page has one.
        for (const LabelSpec& l : laidOut.labels) {
            if (onRow(l, place) && l.left < place.left && looksLikeLineLabel(l.caption)) {
                line = spokenCaption(l.caption);
                break;
            }
        }
    }
    QString caption = spokenCaption(lineCaption);
    if (caption.isEmpty()) caption = spokenCaption(tip);
    QString name = line;
    if (!caption.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + caption;
    if (const LabelSpec* column = columnHeading(laidOut, place)) {
        const QString heading = spokenCaption(column->caption);
        if (!heading.isEmpty() && heading != caption)
            name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + heading;
    }
    return name;
}

const LabelSpec* boxCaptionLabel(const PageSpec& laidOut, const BoxSpec& box) {
    if (empty(box.caption)) return nullptr;
    const Place place{box.left, box.top, box.width, box.height};
    for (const LabelSpec& l : laidOut.labels) {
        if (l.caption && std::strcmp(l.caption, box.caption) == 0 && onRow(l, place)) return &l;
    }
    return nullptr;
}

}  // namespace forms::entry
