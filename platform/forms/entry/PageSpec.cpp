/*
 * Expands a page's line table into concrete boxes and labels, and supplies the rules that open or
 * close controls by grade span, tag word or tag letter. withLinesLaidOut works on its own copy of
 * the spec and appends to the box and label vectors, so entries placed by hand stay first. The
 * rules are closures that walk the page's controls and act on each control's Tag; each starts from
 * the state the previous one left, so their order matters. keptText shares one process-wide set of
 * strings.
 */
#include "forms/entry/PageSpec.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "forms/entry/BoxLook.h"
#include "forms/entry/EntryPage.h"
#include "forms/entry/GradeSpan.h"

namespace forms::entry {

QString BoxSpec::boxName() const {
    if (box && *box) return QString::fromUtf8(box);
    return QStringLiteral("txt") + QString::fromUtf8(column);
}

bool BoxSpec::designOpen() const {
    switch (design) {
        case Design::Open:
            return true;
        case Design::Closed:
            return false;
        case Design::Auto:
            break;
    }
    return !QString::fromUtf8(tag).contains(QLatin1String("disabled"));
}

PageSpec withLinesLaidOut(PageSpec spec) {
    const LineLayout& layout = spec.lineLayout;
    auto boxOf = [&](const LineSpec& line, const LineBox& b, size_t place) {
        BoxSpec box{b.column,
                    "",
                    line.caption,
                    b.tag,
                    b.tabIndex,
                    b.left,
                    line.top,
                    b.tip ? b.tip : line.tip,
                    line.format ? line.format : layout.format};
        // A left of 0 means "not given": with the default boxLefts, a line's second box (place 1)
        // lands at 8440. The place counts the line's slotted boxes too, and a place past the end
        // of the list leaves the left at 0.
        if (!box.left && place < layout.boxLefts.size()) box.left = layout.boxLefts[place];
        if (line.boxTop) box.top = line.boxTop;
        box.design = b.design;
        box.enterMovesOn = b.enterMovesOn;
        box.scrollTopOnFocus = b.scrollTopOnFocus;
        box.line = line.label;
        return box;
    };
    size_t places = 0;
    for (const LineSpec& line : spec.lines) places = std::max(places, line.boxes.size());
    // Walks column by column, not line by line: lines holding {a, b} and {c} give the order a, c,
    // b. Shorter lines are skipped once their boxes run out.
    for (size_t place = 0; place < places; ++place) {
        for (const LineSpec& line : spec.lines) {
            if (place < line.boxes.size() && line.boxes[place].slot == 0) {
                spec.boxes.push_back(boxOf(line, line.boxes[place], place));
            }
        }
    }
    std::vector<std::pair<int, BoxSpec>> late;
    for (const LineSpec& line : spec.lines) {
        for (size_t place = 0; place < line.boxes.size(); ++place) {
            const LineBox& b = line.boxes[place];
            if (b.slot > 0) late.emplace_back(b.slot, boxOf(line, b, place));
        }
    }
    // The sort must be stable: boxes sharing a slot number keep the line order in which they were
    // collected.
    std::stable_sort(late.begin(), late.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [slot, box] : late) spec.boxes.push_back(box);

    int k = 0;
    for (const LineSpec& line : spec.lines) {
        const int labelLeft = line.labelLeft ? line.labelLeft : layout.labelLeft;
        // kFitText is -1, so the width test below falls back to the layout's width, and the
        // AutoSize style then lets the text set the size.
        const bool fit = line.captionWidth == kFitText;
        spec.labels.push_back({"lblFields", layout.captionIndex + k, line.caption,
                               layout.captionLeft, line.top,
                               line.captionWidth > 0 ? line.captionWidth : layout.captionWidth,
                               line.captionHeight, line.captionTip ? line.captionTip : line.tip,
                               fit ? LabelSpec::AutoSize : LabelSpec::Plain});
        // Captions and line labels count up in step from their own bases: with the defaults, the
        // third line (k = 2) gets 1003 and 1503.
        spec.labels.push_back({"lblFields1", layout.labelIndex + k, line.label, labelLeft, line.top,
                               layout.labelWidth, 300, "", layout.labelStyle});
        if (layout.spacers) {
            spec.labels.push_back({"lblFields2", layout.labelIndex + k, "",
                                   labelLeft + layout.labelWidth, line.top, 120, 300});
        }
        ++k;
    }
    // With the lines gone, laying out the result again adds no second set of boxes and labels.
    spec.lines.clear();
    return spec;
}

LeaRule tagLetterRule(QChar letter, std::function<std::optional<bool>(const LeaFacts&)> open) {
    return [letter, open = std::move(open)](EntryPage& page, const LeaFacts& facts) {
        const std::optional<bool> on = open(facts);
        if (!on) return;
        for (Control* c : page.Controls()) {
            if (!c->Tag().contains(letter, Qt::CaseSensitive)) continue;
            if (*on) {
                EnableControl(*c);
            } else {
                DisableControl(*c);
            }
        }
    };
}

long LeaFacts::flag(const std::string& name, long otherwise) const {
    const auto it = flags.find(name);
    return it == flags.end() ? otherwise : it->second;
}

LeaRule gradeSpanRule() {
    return [](EntryPage& page, const LeaFacts& facts) {
        const QString codes = gradeSpanCodes(facts.gradeLow, facts.gradeHigh);
        const ControlCollection controls = page.Controls();
        for (Control* c : controls) {
            if (!c->Tag().isEmpty()) DisableControl(*c);
        }
        // Enabling waits until every tagged control is closed, so the result depends on the span
        // alone and not on the span applied before. It also reopens matching controls that an
        // earlier rule closed, so a rule that restricts further has to run after this one.
        for (Control* c : controls) {
            if (tagMatchesSpan(c->Tag(), codes)) EnableControl(*c);
        }
    };
}

LeaRule tagWordRule() {
    return [](EntryPage& page, const LeaFacts& facts) {
        const QString type = QString::fromStdString(facts.districtType);
        // Only the exact texts choose a word: an empty word would be found in every tag.
        const QString word = type == QLatin1String("Elem")   ? QStringLiteral("high")
                             : type == QLatin1String("high") ? QStringLiteral("elem")
                                                             : QString();
        for (Control* c : page.Controls()) {
            const QString tag = c->Tag();
            // For "Elem", a tag holding "high" is closed, and the reverse for "high"; with any
            // other type the word stays empty and just the "disabled" test counts.
            if (tag.contains(QLatin1String("disabled")) || (!word.isEmpty() && tag.contains(word))) {
                DisableControl(*c);
            }
        }
    };
}

const char* keptText(std::string text) {
    // A set's texts stay where they are while others join it: the pointers handed out stay good.
    static std::mutex lock;
    static std::unordered_set<std::string> texts;
    std::lock_guard<std::mutex> hold(lock);
    return texts.insert(std::move(text)).first->c_str();
}

}  // namespace forms::entry
