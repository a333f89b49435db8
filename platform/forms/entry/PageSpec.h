#pragma once
// An entry page as data: its lines (caption, line label and boxes, one box per table column),
// further boxes and labels, the settings in which pages differ from one another, and the rules
// that SetLEAType applies. The EntryPage builds every control from this; a page adds code only
// for rules of its own.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/NumBox.h"

namespace forms::entry {

class EntryPage;

constexpr const char* kAdaFormat = "#,##0.00;(#,##0.00)";
constexpr const char* kHoursFormat = "#,##0;(#,##0)";

// One entry box: a numeric box named `box` ("txt" + column when empty) for the column of the same
// name, which is also the name of the page's column property.
struct BoxSpec {
    enum class Design { Auto, Open, Closed };

    const char* column;
    const char* box;      // "" for "txt" + column
    const char* caption;  // the caption of the box's line
    const char* tag;      // grade codes, "disabled", or "" (untagged: SetLEAType leaves it alone)
    int tabIndex;
    int left;
    int top;
    const char* tip;
    const char* format = kAdaFormat;
    int width = 1500;
    int height = 300;
    // The look before the first SetLEAType: Auto is closed for a tag holding "disabled".
    Design design = Design::Auto;
    // The column's type: what the box takes is what the column holds exactly.
    StoredAs storedAs = StoredAs::Double;
    // Enter moves the focus on as Tab does; off, the key is left to the box.
    bool enterMovesOn = true;
    // Taking the focus first scrolls the content back to its top (a box reached from the foot of
    // the page whose column begins at the top).
    bool scrollTopOnFocus = false;
    // The label of the box's line ("A-5"), for the name a screen reader speaks; "" for a box
    // placed on its own (the line label on its row is taken, where there is one).
    const char* line = "";

    QString boxName() const;
    bool designOpen() const;
};

// One label of the content panel: a caption, a line label ("A-1"), a heading.
struct LabelSpec {
    // AutoSize: the label takes the size of its text.
    enum Style : int { Plain = 0, Bold = 1, Centered = 2, BoldCentered = 3, AutoSize = 4 };

    const char* name;  // lblFields, lblFields1, lblFieldsH, ...
    int index;         // element of the control array; -1 for none
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    const char* tip = "";
    int style = Plain;
    // A question's label: the control (by name) its access key gives the focus to, an option
    // group's stop for one of its buttons ("" for none).
    const char* buddy = "";
};

// One box of a line. The line gives it its caption, its top, its format and (unless the box has
// its own) its tip; its name is "txt" + column.
struct LineBox {
    const char* column;
    const char* tag;
    int tabIndex;
    int left = 0;               // 0: the page's left for the box's place in its line
    const char* tip = nullptr;  // nullptr: the line's
    BoxSpec::Design design = BoxSpec::Design::Auto;
    // The box's place among the page's column properties. 0: by columns, the first box of every
    // line in line order, then every second box, and so on. n > 0: after all of those, in the
    // order of n (members that a page gained later).
    int slot = 0;
    bool enterMovesOn = true;       // as BoxSpec
    bool scrollTopOnFocus = false;  // as BoxSpec
};

// A caption width: the caption takes the size of its text.
constexpr int kFitText = -1;

// One line of a page: its caption (label array lblFields), its line label (lblFields1, "A-1") and
// its boxes, all on the line's top. Where a line departs from its page's LineLayout, it says so.
struct LineSpec {
    const char* label;
    const char* caption;
    const char* tip;  // the tip of the line's boxes
    int top;
    std::vector<LineBox> boxes;
    int captionHeight = 300;
    int labelLeft = 0;                 // 0: the layout's
    const char* captionTip = nullptr;  // the caption's tip; nullptr: the boxes'
    const char* format = nullptr;      // the boxes' display format; nullptr: the layout's
    int captionWidth = 0;              // 0: the layout's; kFitText: its text's
    int boxTop = 0;                    // 0: the line's top
};

// A cell that takes no input: a grey numeric box bound to no column (its name does not begin
// with "txt", so the row binding passes over it) or a static label drawn like a closed box. It
// shows its text for the page's whole life.
struct PlaceholderSpec {
    enum class Kind { Box, Label };

    const char* name;  // unused1, Label1, ...
    int left;
    int top;
    const char* text = "0.00";
    const char* tip = "";
    Kind kind = Kind::Box;
    int tabIndex = 0;
    const char* format = kAdaFormat;
    int width = 1500;
    int height = 300;
};

// One option button of a group.
struct OptionSpec {
    const char* name;
    const char* caption;
    int left;
    int top;
    int width = 735;
    const char* tag = "";
    int tabIndex = 0;
};

// A question answered by option buttons: at most one chosen, none while unanswered. A group with
// a frame name lies in a captionless frame of its own; the others share the content panel.
struct OptionGroupSpec {
    std::vector<OptionSpec> buttons;
    const char* frame = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int frameTabIndex = 0;
    // The controls one of its answers opens (by name): each is the next stop after the question.
    std::vector<const char*> opens = {};
};

// A check box (a waiver flag, 0 or 1).
struct CheckSpec {
    const char* name;
    int left;
    int top;
    const char* tag = "";
    int tabIndex = 0;
    const char* tip = "";
};

// A date box bound to a text column ("txt" + column, tag "Z"): mask "99/99/9999", prompt "_",
// "__/__/____" with no digit typed. "/" moves the caret to the day or the year (a "/" typed after
// a part's last digit, where the box has moved past the separator already, stays); Enter moves on.
struct DateBoxSpec {
    const char* column;
    int left;
    int top;
    int tabIndex = 0;
    const char* tip = "";
    const char* tag = "Z";
    int width = 1500;
    int height = 300;
};

// A text box bound to a text column ("txt" + column, tag "Z"): at most maxLength characters (0:
// no limit); Enter moves on as Tab does.
struct TextBoxSpec {
    const char* column;
    int left;
    int top;
    int maxLength = 0;
    int tabIndex = 0;
    const char* tip = "";
    const char* tag = "Z";
    int width = 1500;
    int height = 300;
    // Several lines (Enter breaks the line), as a justification text takes.
    bool multiLine = false;
};

// A drop-down list without typing (the track list).
struct ListSpec {
    const char* name;
    int left;
    int top;
    std::vector<const char*> entries;
    const char* tag = "";
    int tabIndex = 0;
    const char* tip = "";
    int width = 1500;
};


// How a page lays out its lines.
struct LineLayout {
    int captionLeft = 180;
    int captionWidth = 5800;
    int labelLeft = 6100;
    int labelWidth = 600;
    int labelStyle = LabelSpec::BoldCentered;
    const char* format = kAdaFormat;
    // The left of a line's first, second, ... box.
    std::vector<int> boxLefts{6820, 8440};
    // The control-array indexes of the first line's caption and line label; each further line
    // takes the next.
    int captionIndex = 1001;
    int labelIndex = 1501;
    // An empty narrow label (lblFields2, the line label's index) right of each line label.
    bool spacers = false;
};

// Where pages differ in their frame.
struct FrameSettings {
    enum class CornerHeight { BarWidth, BarHeight };

    // The corner box's height: the horizontal bar's width (the viewport clips it to the corner
    // square) or its height.
    CornerHeight cornerHeight = CornerHeight::BarHeight;
    // A focused box whose top (left) lies exactly on the visible top (left) pages the content
    // back by one viewport (true) or stays (false).
    bool pageUpAtTopEdge = false;
    bool pageLeftAtLeftEdge = false;
    // A focused box that begins in the visible band but whose bottom (right) part lies beyond
    // what the viewport shows pages on as well, so that the box being typed into is seen whole.
    // Off, only the box's top (left) edge is compared with the band.
    bool wholeBoxIntoView = true;
    int viewportLeft = 50;
    // The viewport's top in the page: the layout keeps it (pages whose viewport begins below the
    // page's top edge let its lowest part lie beyond the page).
    int viewportTop = 0;
    int viewportMargin = 100;  // the page's inner size minus the viewport's
    // The content panel's design position in the viewport; the first layout moves it to the
    // bars' values (0, 0).
    int contentDesignLeft = 60;
    int contentDesignTop = 60;
    // Where the five frame controls stand in the design's tab order: behind the last box (the exit
    // sentinel follows them) or right behind the entry sentinel. The first entry into the page
    // moves them behind everything either way; they take no focus.
    bool frameTabsFirst = false;
    // The entry sentinel stands behind the last control (before the frame controls and the exit
    // sentinel) instead of first.
    bool entrySentinelLast = false;
    // The Tag of the viewport, the content panel and the corner box (pages whose rules switch
    // the whole panel give it one).
    const char* frameTag = "";
    // Controls whose tab index is above this stand behind the exit sentinel: Tab from the boxes
    // never reaches them (0: every control stands before it).
    int exitTabIndex = 0;
    // Whether Tab past the page's last stop raises OnReachEnd (empty: always). Otherwise the
    // focus goes round to the page's first stop and the screen is not told.
    std::function<bool(const EntryPage& page)> raisesReachEnd;
    // The box (by name) that Tab past the page's last stop hands the focus to, raising nothing:
    // Tab then cycles through the page's own boxes. Empty: OnReachEnd as above.
    const char* exitFocusBox = "";
};

// What SetLEAType knows of the LEA: the grade span of the screen's record and, for the rules of
// particular pages, the period and named facts (record type, program flags, ...).
struct LeaFacts {
    LeaFacts(int low = 0, int high = 12, int reportPeriod = 0,
             std::map<std::string, long> namedFlags = {})
        : gradeLow(low), gradeHigh(high), period(reportPeriod), flags(std::move(namedFlags)) {}

    int gradeLow;
    int gradeHigh;
    int period;
    std::map<std::string, long> flags;
    // The LEA's district type as stored ("Elem", "high", ...), for the tag-word rule.
    std::string districtType;

    long flag(const std::string& name, long otherwise = 0) const;
};

// One step of SetLEAType; the steps run in order, each recomputing from what the last left.
using LeaRule = std::function<void(EntryPage& page, const LeaFacts& facts)>;

// The grade-span rule: every tagged control is disabled, then each one whose tag names a grade
// of the span is enabled.
LeaRule gradeSpanRule();

// The tag-word rule: a control whose tag holds "disabled" is closed; otherwise, for the district
// type "Elem" exactly, one whose tag holds "high", and for "high" exactly, one whose tag holds
// "elem" (case counts everywhere). It never opens a control.
LeaRule tagWordRule();

// The tag-letter rule: every control whose tag holds `letter` (case-sensitive, anywhere in the
// tag) is opened when `open` answers true for the facts, closed when it answers false, and left
// as it is when it answers nothing. Other controls are left alone.
LeaRule tagLetterRule(QChar letter, std::function<std::optional<bool>(const LeaFacts&)> open);

struct PageSpec {
    QString module;  // the page's name in error reports ("ctlATT_SD_1")
    int width = 12615;
    int height = 10425;
    int contentWidth = 10800;
    int contentHeight = 9480;
    // The design's font size (points); the layout's widths and heights are made for it.
    double fontSize = 8.25;
    std::vector<BoxSpec> boxes;
    std::vector<LabelSpec> labels;
    // The page's lines: the EntryPage makes their boxes (after `boxes`) and their labels (after
    // `labels`, line by line: caption, line label, spacer).
    std::vector<LineSpec> lines;
    // Cells and widgets besides the numeric boxes; all share the page's write scope.
    std::vector<PlaceholderSpec> placeholders;
    std::vector<OptionGroupSpec> optionGroups;
    std::vector<CheckSpec> checks;
    std::vector<DateBoxSpec> dateBoxes;
    std::vector<TextBoxSpec> textBoxes;
    std::vector<ListSpec> lists;
    LineLayout lineLayout;
    FrameSettings frame;
    std::vector<LeaRule> leaRules{gradeSpanRule()};
    // Whether the page's boxes take a figure below zero. A count of pupils, ADA, enrolment, hours,
    // days or units is never negative: a page of them refuses the minus sign (and the bracket) with
    // the tip "No negative figures", and a negative figure stored all the same still shows. An
    // amount of money, a rate or a factor may be negative: only a page that says so takes them, so
    // that a page of counts that forgets the setting still refuses them.
    bool negativeFigures = false;
    // The columns whose boxes take negative figures on a page whose other boxes do not (the
    // amounts among the counts).
    std::vector<const char*> negativeColumns;
};

// The spec with its lines made into boxes and labels (and no lines left).
PageSpec withLinesLaidOut(PageSpec spec);

// A text made at run time for the `const char*` fields of a page's tables: it lives as long as
// the program, as the literals of the other tables do, and is held once: the same text asked for
// again (a page's spec is made at every opening) gives the same pointer and takes no more memory.
const char* keptText(std::string text);

}  // namespace forms::entry
