// The names a screen reader speaks for an entry page's controls (ReadNames.h).
#include "forms/entry/ReadNames.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "forms/Label.h"

namespace forms::entry {

namespace {

// The tables may hold either nullptr or "" for a missing text; both count as none.
bool empty(const char* text) {
    return !text || !*text;
}

// A label on the row of a control, by the one rule of every window (Captions.h).
bool onRow(const LabelSpec& l, const Place& c) {
    return standsOnRow(c, {l.left, l.top, l.width, l.height});
}

}  // namespace

QString spokenCaption(const char* caption) {
    return forms::spokenCaption(QString::fromUtf8(caption ? caption : ""));
}

const LabelSpec* columnHeading(const PageSpec& laidOut, const Place& box) {
    const int middle = box.left + box.width / 2;
    const LabelSpec* best = nullptr;
    for (const LabelSpec& l : laidOut.labels) {
        if (empty(l.caption) || l.top >= box.top || onRow(l, box)) continue;
        const int labelMiddle = l.left + l.width / 2;
        // Both ends are included: a box at left 6820 with width 1500 has its middle at 7570, so a
        // label qualifies when its middle lies from 6820 to 8320.
        if (std::abs(labelMiddle - middle) > box.width / 2) continue;
        // The comparison is strict, so of two labels at the same top the one listed first wins.
        if (!best || l.top > best->top) best = &l;
    }
    return best;
}

const LabelSpec* rowCaption(const PageSpec& laidOut, const Place& control) {
    // One entry per label, empty captions included, because the index found is used directly on
    // laidOut.labels; leaving any out would shift it to the wrong label. The pointer returned
    // points into laidOut and is good only as long as its labels are unchanged.
    std::vector<PlacedCaption> captions;
    captions.reserve(laidOut.labels.size());
    for (const LabelSpec& l : laidOut.labels)
        captions.push_back({{l.left, l.top, l.width, l.height}, spokenCaption(l.caption)});
    const int found = captionOnRow(control, captions);
    return found < 0 ? nullptr : &laidOut.labels[static_cast<size_t>(found)];
}

const LabelSpec* questionOf(const PageSpec& laidOut, const char* button) {
    if (empty(button)) return nullptr;
    for (const LabelSpec& l : laidOut.labels) {
        // The names must agree exactly, case included, and the first matching label is taken.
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
            // Only a label starting left of the box counts, so a line label further right on the
            // same row is not taken for this box.
            if (onRow(l, place) && l.left < place.left && isLineLabel(spokenCaption(l.caption))) {
                line = spokenCaption(l.caption);
                break;
            }
        }
    }
    // The caption comes from the first source that gives text: the line's caption, then the tip,
    // then the row's caption.
    QString caption = spokenCaption(lineCaption);
    if (caption.isEmpty()) caption = spokenCaption(tip);
    if (caption.isEmpty()) {
        if (const LabelSpec* row = rowCaption(laidOut, place))
            caption = spokenCaption(row->caption);
    }
    QString name = line;
    if (!caption.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + caption;
    if (const LabelSpec* column = columnHeading(laidOut, place)) {
        const QString heading = spokenCaption(column->caption);
        // A heading equal to the caption is dropped so that it is not spoken twice. Otherwise
        // "A-5", "Grades 9 - 12" and "High School" join into "A-5 Grades 9 - 12, High School".
        if (!heading.isEmpty() && heading != caption)
            name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + heading;
    }
    return name;
}

}  // namespace forms::entry
