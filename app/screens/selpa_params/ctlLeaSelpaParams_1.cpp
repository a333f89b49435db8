/*
 * Lays out one page of paired number boxes from a single table, kLines. boxes() and labels() walk
 * that table and turn every row into box and label specs, Spec() gathers them with the page's
 * measures, and the constructor hands the result to EntryPage before it sets what the specs do not
 * carry. A new line therefore needs only a new row in kLines, at the place where it is to stand.
 * The setters write the header straight into label captions and headerText() reads them back from
 * there.
 */
#include "app/screens/selpa_params/ctlLeaSelpaParams_1.h"

#include "forms/ControlCollection.h"
#include "forms/Label.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::LabelSpec;
using forms::entry::LineBox;
using forms::entry::LineSpec;

// In these formats the second section serves values below zero: -1.5 shows in parentheses as
// (1.50), after a leading space. selpaBoxNumber() has to read such text back, so a new style of
// negative section would need a change there too.
constexpr const char* kMoney = "#,##0.00; (#,##0.00)";
constexpr const char* kRatio = "#,##0.0000; (#,##0.0000)";
constexpr const char* kNine = "#,##0.000000000; (#,##0.000000000)";
constexpr const char* kSeven = "#,##0.0000000; (#,##0.0000000)";
constexpr const char* kEight = "#,##0.00000000; (#,##0.00000000)";
constexpr const char* kCount = "#,##0; (#,##0)";

constexpr int kStateLeft = 7050;
constexpr int kUserLeft = 8880;
// The state boxes stand behind every user box in the tab order; being closed, they take no focus.
constexpr int kStateTabs = 100;

// One row of the page. The order of the rows in kLines sets the tab order and the index of the
// labels, so moving a row renumbers those after it. The last two fields have defaults, which lets
// most rows leave them out.
struct Line {
    SelpaLine line;
    int top;
    const char* format;
    // Applied by the constructor to both boxes of the line, the state's and the user's.
    int integerDigits;
    bool dollar;
    const char* tip;  // nullptr: the caption
    // 0 means that the state box stands level with the user box. A-7 sets 4065 against its top of
    // 4080, so its state box sits slightly higher.
    int stateTop = 0;
    int stateLeft = kStateLeft;
};

// clang-format off
const Line kLines[] = {
    {{"A-1", "Special Day Class (SDC) (1 Aide) Instructional Personnel Service Units (IPSUs)", "InAllocSDC1"}, 1380, kMoney, 7, false, nullptr},
    {{"A-2", "Special Day Class (SDC2) (2 Aides) IPSUs", "InAllocSDC2"}, 1815, kMoney, 7, false, nullptr},
    {{"A-3", "Resource Specialist Programs (RSP) (1 Aide) IPSUs", "InAllocRs"}, 2250, kMoney, 7, false, nullptr},
    {{"A-4", "Designated Instruction && Services (DIS) IPSUs", "InAllocDIS"}, 2685, kMoney, 7, false, nullptr},
    {{"A-5", "Total IPSUs", "InAllocTotal"}, 3195, kMoney, 7, false, nullptr},
    {{"A-6", "Infant Support Services Ratio (SSR)", "SSR"}, 3630, kRatio, 7, false, nullptr},
    {{"A-7", "Infant Non-Severe Support Services Ratio (NSSSR)", "NSSSR"}, 4080, kRatio, 7, false, nullptr, 4065},
    {{"A-8", "Infant Severe Support Services Ratio (SSSR)", "SSSR"}, 4500, kRatio, 7, false, nullptr},
    {{"A-9", "Prior Year SDC Base Rate", "SDCrate"}, 4935, kMoney, 7, true, "Prior Year SDC Base Rate:"},
    {{"A-10", "Prior Year RSP Base Rate", "RSPrate"}, 5370, kMoney, 7, true, "Prior Year RSP Base Rate:"},
    {{"A-11", "Prior Year DIS Base Rate", "DISrate"}, 5805, kMoney, 7, true, "Prior Year DIS Base Rate:"},
    {{"A-12", "Prior Year Aide Base Rate", "Aiderate"}, 6240, kMoney, 7, true, "Prior Year Aide Base Rate:"},
    {{"A-13", "Prior Year SELPA total ADA", "TotalK12ADA"}, 6960, kMoney, 12, false, nullptr},
    {{"A-14", "Prior Prior Year SELPA total ADA", "TotalADA"}, 7395, kMoney, 12, false, nullptr},
    {{"A-15", "Statewide Target Rate (STR)", "Str"}, 7800, kNine, 3, true, nullptr},
    {{"A-16", "SELPA Incidence Multiplier (IM)", "IncidenceMultiplier"}, 8280, kNine, 12, false, nullptr, 8265, 7080},
    {{"A-17", "Base", "AllFundsEntitlement"}, 9000, kMoney, 12, true, nullptr},
    {{"A-18", "COLA", "COLAperK12ADA"}, 9480, kRatio, 12, true, nullptr},
    {{"A-19", "Growth or Declining ADA Adjustment", "DecGrowth"}, 9885, kMoney, 12, true, nullptr},
    {{"A-20", "SELPA Base Rate", "BaseRate"}, 10320, kSeven, 12, true, nullptr},
    {{"A-21", "PS/RS Rate", "PSRSRate"}, 10785, kEight, 12, true, "Prior Year PS/RS Rate"},
    {{"A-22", "Low Incidence Disabilities PY December Pupil Count", "LowIncidence"}, 11220, kCount, 12, false, nullptr},
    {{"A-23", "Total Apportionment", "Apportionment"}, 11685, kMoney, 12, true, nullptr},
    {{"A-24", "Out of Home Care Entitlement", "OutOfHomeCareEntitlement"}, 12120, kMoney, 12, true, "NPS/LCI Entitlement"},
    {{"A-25", "NPS Extraordinary Cost Pool Entitlement", "NPSECPEntitlement"}, 12555, kMoney, 12, true, nullptr},
    {{"A-26", "2001-02 Supplemental Equalization", "SuppEq200102"}, 13020, kMoney, 12, false, "2001-02 Supplemental Equilization"},
};
// clang-format on

// A caption's doubled ampersand shows as one.
QString shown(const char* caption) {
    // The A-4 caption "Instruction && Services" becomes "Instruction & Services"; captions without
    // a doubled ampersand pass unchanged.
    return QString::fromUtf8(caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The header band, the column and group headings.
const LabelSpec kLabels[] = {
    {"Label1", -1, "SELPA County", 180, 240, 3600, 255, "", LabelSpec::Bold},
    {"lblCtyId", -1, "SELPA County Id", 3960, 240, 1500, 255, "", LabelSpec::Bold},
    {"lblCtyName", -1, "SELPA County Name", 5520, 240, 8865, 255, "", LabelSpec::Bold},
    {"Label2", -1, "SELPA AU / District", 180, 540, 3600, 255, "", LabelSpec::Bold},
    {"lblDistId", -1, "SELPA District Id", 3960, 540, 1500, 255, "", LabelSpec::Bold},
    {"lblDistName", -1, "SELPA District Id", 5520, 540, 8865, 255, "", LabelSpec::Bold},
    {"Label3", -1, "SELPA Region", 180, 840, 3600, 255, "", LabelSpec::Bold},
    {"lblSelpaCode", -1, "SELPA Region code", 3960, 840, 1500, 255, "", LabelSpec::Bold},
    {"Label4", -1, "Original Value", 7200, 960, 1500, 300, "", LabelSpec::Bold},
    {"Label5", -1, "New Value", 8940, 960, 1500, 300, "", LabelSpec::Bold},
    {"Label6", -1, "SELPA AB 602 Prior Year Values", 120, 6600, 5000, 255, "", LabelSpec::Bold},
    {"Label7", -1, "State Estimates", 120, 8640, 5000, 255, "", LabelSpec::Bold},
};

// Makes two specs for each line, the state box first and the user box second. The two tab counters
// run apart: A-1 gets 1 for the user and 100 for the state, A-26 gets 26 and 125. With 100 lines
// or more the user numbers would run into the state's.
std::vector<forms::entry::BoxSpec> boxes() {
    std::vector<BoxSpec> out;
    int tab = 1;
    int stateTab = kStateTabs;
    // The state boxes' property names live as long as the program: specs keep the pointers.
    static const std::vector<std::string> names = [] {
        // The list is filled completely before the first c_str() is taken. Adding a name later
        // could move the strings and leave earlier specs with dangling pointers.
        std::vector<std::string> n;
        for (const Line& l : kLines) n.push_back(std::string(l.line.column) + "Actual");
        return n;
    }();
    // k steps through names in the same order as the loop steps through kLines, which pairs each
    // state box with its own column.
    size_t k = 0;
    for (const Line& l : kLines) {
        const char* tip = l.tip ? l.tip : l.line.caption;
        BoxSpec state{names[k++].c_str(), "", l.line.caption, "", stateTab++, l.stateLeft,
                      l.stateTop ? l.stateTop : l.top, tip, l.format};
        state.design = BoxSpec::Design::Closed;
        BoxSpec user{l.line.column, "", l.line.caption, "", tab++, kUserLeft, l.top, tip, l.format};
        // The total is the save's sum of, never typed.
        user.design = std::string(l.line.column) == "InAllocTotal" ? BoxSpec::Design::Closed
                                                                    : BoxSpec::Design::Open;
        out.push_back(state);
        out.push_back(user);
    }
    return out;
}

// Puts the fixed labels first, then two or three for each line: the caption, the line's label and,
// for money lines so marked, a dollar sign. All of them stand 30 units below the line's top.
std::vector<LabelSpec> labels() {
    std::vector<LabelSpec> out(std::begin(kLabels), std::end(kLabels));
    // The converted captions are new strings, not literals, and the specs below receive bare
    // pointers into them. Being static, they outlive this call.
    static const std::vector<QByteArray> captions = [] {
        std::vector<QByteArray> c;
        for (const Line& l : kLines) c.push_back(shown(l.line.caption).toUtf8());
        return c;
    }();
    int index = 0;
    for (const Line& l : kLines) {
        const char* caption = captions[static_cast<size_t>(index)].constData();
        const char* tip = l.tip ? l.tip : caption;
        out.push_back({"lblFields", index, caption, 120, l.top + 30, 6100, 255,
                       tip, LabelSpec::AutoSize});
        out.push_back({"lblFields1", index, l.line.label, 6300, l.top + 30, 420, 255, "",
                       LabelSpec::BoldCentered});
        // The index counts lines, not dollar signs, so lblDollar has gaps: its first index is 8,
        // for A-9. This keeps the same index for all labels of one line.
        if (l.dollar) {
            const int left = std::string(l.line.label) == "A-25" ? 6720 : 6750;
            out.push_back({"lblDollar", index, "$", left, l.top + 30, 255, 255, "",
                           LabelSpec::Bold});
        }
        ++index;
    }
    return out;
}

}  // namespace

// Built once, on the first call, and shared by reference afterwards. The entries hold pointers to
// string literals, so they stay valid for the whole run. The screen uses the list to turn a column
// back into its line label.
const std::vector<SelpaLine>& selpaLines() {
    static const std::vector<SelpaLine> lines = [] {
        std::vector<SelpaLine> out;
        for (const Line& l : kLines) out.push_back(l.line);
        return out;
    }();
    return lines;
}

// Static because the constructor needs the result as an argument for its base class, before the
// page itself exists.
forms::entry::PageSpec ctlLeaSelpaParams_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlLeaSelpaParams_1");
    // Parameters: rates, ratios and amounts that may fall below zero (every format shows a
    // negative section).
    spec.negativeFigures = true;
    spec.width = 11175;
    spec.height = 13615;
    spec.contentWidth = 10440;
    spec.contentHeight = 13380;
    spec.boxes = boxes();
    spec.labels = labels();
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.wholeBoxIntoView = false;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    // No rule of the LEA opens or closes a box of this page.
    spec.leaRules.clear();
    return spec;
}

// The base has made the boxes by the time this body runs, so they can be looked up by column. For
// A-9 the inner loop visits "SDCrate" and "SDCrateActual" and gives both 7 integer digits; a name
// without a box is passed over.
ctlLeaSelpaParams_1::ctlLeaSelpaParams_1(QWidget* parent) : EntryPage(Spec(), parent) {
    for (const Line& l : kLines) {
        for (const QString& column : {QString::fromLatin1(l.line.column),
                                      QString::fromLatin1(l.line.column) + "Actual"}) {
            if (forms::NumBox* box = Box(column)) box->setIntegerDigits(l.integerDigits);
        }
    }
}

// Gives an empty string when the page has no label of that name, which looks the same as a label
// with an empty caption.
QString ctlLeaSelpaParams_1::headerText(const QString& label) const {
    const auto* l = Controls().get<forms::Label>(label);
    return l ? l->Caption() : QString();
}

namespace {

// A label that is not found is skipped silently, so a name here that differs from kLabels shows
// only as a header that never changes.
void setHeader(const forms::entry::EntryPage& page, const char* label, const QString& text) {
    if (auto* l = page.Controls().get<forms::Label>(QString::fromLatin1(label))) l->setCaption(text);
}

}  // namespace

void ctlLeaSelpaParams_1::setAuCty(long county) {
    // Pads to two digits: 7 shows as "07" and 19 as "19". A longer number is not cut.
    setHeader(*this, "lblCtyId", QStringLiteral("%1").arg(county, 2, 10, QLatin1Char('0')));
}

void ctlLeaSelpaParams_1::setAuCtyName(const QString& name) {
    setHeader(*this, "lblCtyName", name);
}

void ctlLeaSelpaParams_1::setDistid(long district) {
    // Shown without padding, unlike the county: 7 stays "7".
    setHeader(*this, "lblDistId", QString::number(district));
}

void ctlLeaSelpaParams_1::setDistName(const QString& name) {
    setHeader(*this, "lblDistName", name);
}

void ctlLeaSelpaParams_1::setSELPAcodeId(const QString& code) {
    setHeader(*this, "lblSelpaCode", code);
}

}  // namespace app
