// The caption on a control's row is one rule (forms/Captions.h, captionOnRow), for an entry page
// read from its tables in twips and for a window built by hand read from its labels in pixels:
// the same layout gives the same caption, which a screen reader then speaks for the control.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QWidget>

#include "forms/Captions.h"
#include "forms/Label.h"
#include "forms/Twips.h"
#include "forms/entry/ReadNames.h"

namespace {

// A label in twips with its text as written. Both builders below read it, so the two sides can't
// drift apart in layout.
struct Caption {
    const char* text;
    forms::TwipsRect at;
};

// Only rectangles describe the control. That a case is about a check box or a list shows in its
// size and place alone, as no kind is passed on.
struct Case {
    const char* what;
    forms::TwipsRect control;
    // The nearest label doesn't always win. In the case "too far off", Days starts 705 twips right
    // of the box (4605 - 3900) and Start Date ends 1200 left of it (2400 - 1200), yet Start Date
    // is expected.
    std::vector<Caption> captions;
    // Compared after the caption is made ready for speech, so "Contact Name:" is expected without
    // its colon.
    const char* expected;  // "" for none
};

// In twips, each a whole number of pixels (15 twips).
const Case kCases[] = {
    {"a caption left of a box",
     {1800, 90, 3000, 315},
     {{"Contact Name:", {180, 120, 1500, 255}}},
     "Contact Name"},
    {"a check box's caption just right of it",
     {300, 120, 255, 255},
     {{"Include the totals", {600, 120, 2000, 255}}},
     "Include the totals"},
    {"the nearer of two, on the left",
     {1740, 90, 1500, 315},
     {{"Start Date", {180, 120, 1500, 255}}, {"Days", {3600, 120, 600, 255}}},
     "Start Date"},
    {"the nearer of two, on the right",
     {1800, 120, 255, 255},
     {{"Included", {180, 120, 1020, 255}}, {"Ceased operation", {2115, 120, 2000, 255}}},
     "Ceased operation"},
    {"one on the right too far off for a check box's caption",
     {2400, 90, 1500, 315},
     {{"Start Date", {180, 120, 1020, 255}}, {"Days", {4605, 120, 600, 255}}},
     "Start Date"},
    {"a line's label between caption and box",
     {6420, 90, 1200, 285},
     {{"Grades 9 - 12", {180, 105, 5000, 255}}, {"A-5", {5700, 105, 450, 255}}},
     "Grades 9 - 12"},
    {"a line's letter alone between caption and box",
     {8445, 720, 1200, 285},
     {{"Enter Date (month, day, year) that instruction commenced", {240, 720, 7005, 255}},
      {"A", {7980, 720, 300, 255}}},
     "Enter Date (month, day, year) that instruction commenced"},
    {"a caption centred beside a taller box",
     {2010, 105, 2010, 600},
     {{"Note", {180, 285, 1500, 255}}},
     "Note"},
    {"the next row's caption is no caption",
     {1800, 90, 3000, 315},
     {{"Phone", {180, 540, 1500, 255}}},
     ""},
    {"a list's caption right above it",
     {300, 420, 3000, 1500},
     {{"Reasons", {300, 120, 2010, 255}}},
     "Reasons"},
    {"a caption above, but across from another column",
     {4500, 420, 3000, 1500},
     {{"Reasons", {300, 120, 2010, 255}}},
     ""},
};

// Fills in only the labels of a spec and asks the rule directly; no page or box is built. The
// labels share one name, so the running size of the list gives each its own index.
QString onEntryPage(const Case& c) {
    forms::entry::PageSpec spec;
    for (const Caption& l : c.captions)
        spec.labels.push_back({"lblCaption", static_cast<int>(spec.labels.size()), l.text,
                               l.at.left, l.at.top, l.at.width, l.at.height});
    const forms::entry::LabelSpec* found = forms::entry::rowCaption(spec, c.control);
    // A null QString turns into an empty std::string, which matches the "" of a case without a
    // caption.
    return found ? forms::entry::spokenCaption(found->caption) : QString();
}

// Whole-number division drops any remainder: a left of 1800 gives 120 pixels, a width of 5000
// gives 333.
QRect inPixels(const forms::TwipsRect& r) {
    return QRect(r.left / forms::kTwipsPerPixel, r.top / forms::kTwipsPerPixel,
                 r.width / forms::kTwipsPerPixel, r.height / forms::kTwipsPerPixel);
}

// The window is never shown, so the geometry set here is what counts. It owns the labels and the
// box and deletes them on return.
QString onWindowBuiltByHand(const Case& c) {
    QWidget window;
    for (const Caption& l : c.captions) {
        auto* label = new forms::Label(&window);
        label->setCaption(QString::fromUtf8(l.text));
        label->setGeometry(inPixels(l.at));
    }
    auto* box = new QLineEdit(&window);
    box->setGeometry(inPixels(c.control));
    // Has to follow the captions and geometry above, since the names are worked out from them.
    forms::nameByCaptions(&window);
    return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
}

TEST(CaptionRule, AnEntryPageAndAWindowBuiltByHandGiveOneLayoutTheSameCaption) {
    for (const Case& c : kCases) {
        EXPECT_EQ(onEntryPage(c).toStdString(), c.expected) << "entry page: " << c.what;
        EXPECT_EQ(onWindowBuiltByHand(c).toStdString(), c.expected)
            << "window built by hand: " << c.what;
    }
}

}  // namespace
