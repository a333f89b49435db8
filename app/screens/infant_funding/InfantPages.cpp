// The four pages of the infant funding screen and the unit grid, as box tables.
#include "app/screens/infant_funding/InfantPages.h"

#include "app/data/ParamQuery.h"
#include "app/screens/common/ResidenceHeader.h"
#include "forms/Label.h"
#include "vb/Conversion.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::FrameSettings;
using forms::entry::LabelSpec;
using forms::entry::PageSpec;

constexpr const char* kSdc1 = "Special Day Class (1 Aide)";
constexpr const char* kSdc2 = "Special Day Class (2 Aides)";
constexpr const char* kRsp = "Resource Specialist Programs (1 Aide)";
// A doubled ampersand in a caption shows as one; a single one would mark the next letter as an
// access key.
constexpr const char* kDis = "Designated Instruction && Services";
constexpr const char* kDisTip = "Designated Instruction && Services:";
constexpr const char* kFte = "Designated Instruction && Services Full-Time Equivalent Employees";
constexpr const char* kFteTip = "Designated Instruction && Services Full-Time Equivalent Employees:";

BoxSpec box(const char* column, const char* tag, int tab, int left, int top, const char* tip,
            const char* caption = "") {
    // BoxSpec takes the caption before the tag, while this helper takes it last so that it can be
    // left out. Every box made here gets the same format, in which 1234.5 reads 1,234.50.
    BoxSpec b{column, "", caption, tag, tab, left, top, tip, kInfantFormat};
    return b;
}

// The frame of the Infant Funding and Allocation pages: the box's top edge alone decides whether
// it is in view, an edge exactly on the band moves nothing, and Tab cycles within the page.
FrameSettings infantFrame(const char* firstBox) {
    FrameSettings f;
    f.wholeBoxIntoView = false;
    f.pageUpAtTopEdge = false;
    f.pageLeftAtLeftEdge = false;
    f.contentDesignLeft = 0;
    f.contentDesignTop = 0;
    // Tab that runs off the page returns to this box, so the caller should name the first one that
    // is open for entry.
    f.exitFocusBox = firstBox;
    return f;
}

QString firstName(const ado::RecordsetPtr& rs) {
    // Only the first row is read, so the query's order decides which name wins. No rows and a null
    // name both give an empty string.
    if (!paramquery::hasRows(rs)) return {};
    const vb::Variant v = rs->Value("school_district_name");
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

ResidenceHeaderLayout keyHeader(const char* idName, int idLeft, const char* nameName, int nameLeft,
                                int top) {
    // Puts the id and the name side by side at the same top and switches off the header's other
    // parts. The id is 1100 wide, so nameLeft has to clear idLeft + 1100: the Allocation page has
    // 5040 + 1100 = 6140 and starts the name at 6240.
    ResidenceHeaderLayout l{};
    l.districtId = {idName, idLeft, top, 1100, 255};
    l.districtName = {nameName, nameLeft, top, 4200, 255};
    l.boxes = false;
    l.residence = false;
    return l;
}

// Compares whole names without regard to case and stops at the first match. The result is null
// when no control has the name, and also when that first match is not a label. Several labels can
// share a name and differ by index, so this suits names used once on a page.
forms::Label* labelNamed(forms::entry::EntryPage& page, const char* name) {
    for (forms::Control* c : page.Controls()) {
        if (c->Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return dynamic_cast<forms::Label*>(c);
        }
    }
    return nullptr;
}

}  // namespace

// Looks up one name in the directory view. Rows of reportYear sort first and the rest follow from
// the newest year down: with reportYear 2002, rows of 2001, 2002 and 2003 come out as 2002, 2003,
// 2001. A district without a row for the report year thus still gets a name from another year.
QString openLeaName(long id, long schoolId, const char* leaTypes, int32_t reportYear) {
    try {
        // leaTypes is joined into the SQL text because one placeholder binds one value, not a
        // list; callers must pass a constant list such as "3, 2, 5". The ids and the year are
        // bound in the order of the question marks, and the ids are narrowed to 32 bits on the
        // way.
        return firstName(paramquery::query(
            std::string("select school_district_name, fiscal_year from qvn_leas where lea_type in (") +
                leaTypes +
                ") and stat_type = 'OPEN' and school_district_id = ? and school_id = ? "
                "order by case when fiscal_year = ? then 0 else 1 end, fiscal_year desc",
            {vb::Variant::Long(static_cast<int32_t>(id)),
             vb::Variant::Long(static_cast<int32_t>(schoolId)), vb::Variant::Long(reportYear)}));
    } catch (const std::exception&) {
        // A look-up that cannot run shows no name.
        return {};
    }
}

// ---- Infant Funding

PageSpec ctlInfantFunding_1::Spec() {
    // Builds sections A-1 to A-8 as a grid of four columns, at about 3465, 5265, 7065 and 8865,
    // with the employee boxes and the recipient list below. Tab numbers follow neither the order
    // of the boxes here nor an unbroken sequence, so check them all before adding one.
    PageSpec s;
    s.module = QStringLiteral("ctlInfantFunding_1");
    s.negativeFigures = false;  // units and employees
    s.width = 10335;
    s.height = 5715;
    // Wide enough for the whole non-severe column (its A-2 box ends at 10380).
    s.contentWidth = 10380;
    s.contentHeight = 5700;
    // Boxes in the order of the page's column properties.
    s.boxes = {
        box("InAllocSDC1", "high;disabled", 9, 3465, 600, "Special Day Class (1 Aide):"),
        box("InAllocSDC2", "high;disabled", 12, 3465, 1140, "Special Day Class (2 Aides):"),
        box("InAllocRs", "high;disabled", 15, 3465, 1620, "Resource Specialist Programs (1 Aide):"),
        box("InAllocDIS", "high;disabled", 18, 3465, 2130, kDisTip),
        box("InAllocTotal", "high;disabled", 21, 3465, 2640, "Total:"),
        box("InOpSDC1", "high;disabled", 24, 5265, 600, "Special Day Class (1 Aide):"),
        box("InOpSDC2", "high;disabled", 26, 5265, 1140, "Special Day Class (2 Aides):"),
        box("InOpRs", "high", 32, 5265, 1620, "Resource Specialist Programs (1 Aide):"),
        box("InOpDIS", "high", 33, 5265, 2130, kDisTip),
        box("InOpTotal", "high;disabled", 39, 5265, 2640, "Total:"),
        box("InSeSDC1", "high", 28, 7065, 600, "Special Day Class (1 Aide):"),
        box("InSeSDC2", "high", 29, 7065, 1140, "Special Day Class (2 Aides):"),
        box("InNSeSDC1", "high", 30, 8865, 600, "Special Day Class (1 Aide):"),
        box("InNSeSDC2", "high", 31, 8880, 1140, "Special Day Classes 2:"),
        box("InDTSCert", "high", 34, 3465, 3600, "Certificated:"),
        box("InDTSClass", "high", 35, 3465, 4020, "Classified:"),
    };
    // Tops of the A-1 to A-8 labels, matched by position with lineNames. The boxes and captions
    // carry their own tops, which differ slightly (A-2 has its label at 1125 and its box at 1140),
    // so moving a row means changing all three places.
    const int lineTops[] = {600, 1125, 1635, 2160, 2685, 3600, 4020, 4680};
    const char* lineNames[] = {"A-1", "A-2", "A-3", "A-4", "A-5", "A-6", "A-7", "A-8"};
    for (int i = 0; i < 8; ++i) {
        s.labels.push_back({"lblFields1", i, lineNames[i], 3000, lineTops[i], 300, 255, "",
                            LabelSpec::Bold});
    }
    const std::pair<const char*, int> captions[] = {
        {kSdc1, 600}, {kSdc2, 1140}, {kRsp, 1620}, {kDis, 2130},
        {"Total", 2640}, {"Certificated", 3600}, {"Classified", 4020},
        {"Select Payment Recipient", 4680}};
    // Runs parallel to captions: entry n is the tip of caption n. An entry added to one array has
    // to be added to the other at the same place, or the loop below pairs the wrong texts or reads
    // past the end.
    const char* captionTips[] = {"Special Day Class (1 Aide):", "Special Day Class (2 Aides):",
                                 "Resource Specialist Programs (1 Aide):", kDisTip, "Total:",
                                 "Certificated:", "Classified:", "Select Payment Recipient:"};
    int index = 0;
    for (const auto& [caption, top] : captions) {
        // Captions 2 and 3, the resource specialist and designated instruction lines, get a height
        // of 435 instead of 255, which leaves room for a second line within the 2760 width.
        s.labels.push_back({"lblFields", index, caption, 180, top, 2760, index == 2 || index == 3 ? 435 : 255,
                            captionTips[index], LabelSpec::Bold});
        ++index;
    }
    s.labels.push_back({"lblFieldsH", 0, "Available/Allocated", 3180, 120, 1800, 255,
                        "Available/Allocated:", LabelSpec::Bold});
    s.labels.push_back({"lblFieldsH", 1, "Operated", 5640, 120, 1200, 255, "Operated:", LabelSpec::Bold});
    s.labels.push_back({"lblFieldsH", 2, "Severe", 7440, 120, 1200, 255, "Severe:", LabelSpec::Bold});
    s.labels.push_back({"lblFieldsH", 3, "Non Severe", 9120, 120, 1100, 255, "Non Severe:", LabelSpec::Bold});
    s.labels.push_back({"lblFieldsHE", -1, kFte, 180, 3180, 7000, 255, kFteTip, LabelSpec::Bold});
    // Tab number 36 puts the list right after the Classified box, which has 35. InPmtType() and
    // setInPmtType() find the list by this name.
    s.lists = {{"txtInPmtType", 3480, 4680, {"SELPA AU", "Districts"}, "cbo", 36, "", 1455}};
    // The boxes with lower tab numbers, 9 to 26, are all tagged "disabled". This one, at 28, is
    // the first in tab order without that word.
    s.frame = infantFrame("txtInSeSDC1");
    s.leaRules = {forms::entry::tagWordRule()};
    return s;
}

ctlInfantFunding_1::ctlInfantFunding_1(QWidget* parent) : EntryPage(Spec(), parent) {}

QString ctlInfantFunding_1::InPmtType() const {
    // Trimmed, so a list text of blanks alone reads as no choice. The setter passes its text on
    // unchanged, so what is read back can lack outer spaces that were set.
    return ListText(QStringLiteral("txtInPmtType")).trimmed();
}

void ctlInfantFunding_1::setInPmtType(const QString& text) {
    setListText(QStringLiteral("txtInPmtType"), text);
}

// ---- Allocation

PageSpec ctlInfantFunding_2::Spec() {
    // Lines B-1 to B-6 come from one table, with four boxes each, and their column names are
    // composed instead of written out. B-7 and B-8 are added separately because they have a single
    // box each.
    PageSpec s;
    s.module = QStringLiteral("ctlInfantFunding_2");
    s.negativeFigures = false;  // units and employees
    s.width = 10815;
    s.height = 4995;
    s.contentWidth = 10560;
    s.contentHeight = 4980;
    // kind is the middle part of the four column names and is used letter for letter, so the case
    // in "SDC2Nse" counts. lefts and tops give every box its own position, since the columns are
    // not exactly aligned from line to line.
    struct Line {
        const char* label;
        const char* caption;
        const char* tip;
        const char* kind;
        int top;
        int lefts[4];
        int tops[4];
    };
    // clang-format off
    const Line lines[] = {
        {"B-1", "Special Day Class (1 Aide) Severe", "Special Day Class (1 Aide) Severe:", "SDC1Se", 1200,
         {3840, 5520, 7200, 8895}, {1200, 1200, 1200, 1200}},
        {"B-2", "Special Day Class (2 Aides) Severe", "Special Day Class (2 Aides) Severe:", "SDC2Se", 1608,
         {3840, 5520, 7200, 8895}, {1605, 1608, 1608, 1608}},
        {"B-3", "Special Day Class (1 Aide) Non-Severe", "Special Day Class (1 Aide) Non-Severe:", "SDC1NSe", 2016,
         {3840, 5520, 7200, 8895}, {2010, 2016, 2016, 2016}},
        {"B-4", "Special Day Class (2 Aides) Non-Severe", "Special Day Class (2 Aides) Non-Severe:", "SDC2Nse", 2424,
         {3825, 5520, 7200, 8880}, {2424, 2424, 2424, 2424}},
        {"B-5", kRsp, "Resource Specialist Programs (1 Aide):", "ResSplt", 2832,
         {3825, 5520, 7200, 8880}, {2832, 2832, 2832, 2835}},
        {"B-6", kDis, kDisTip, "DIS", 3240,
         {3825, 5520, 7200, 8895}, {3240, 3240, 3240, 3240}},
    };
    // clang-format on
    static std::vector<std::string> names;  // the boxes' column names live as long as the program
    // Filled once with 6 x 2 x 2 = 24 names, before any box takes a c_str() pointer from it.
    // Adding a name later could move the strings and leave earlier pointers dangling, which is
    // also why a second call of Spec() must not append again.
    if (names.empty()) {
        for (const Line& l : lines) {
            for (const char* period : {"P1", "P2"}) {
                for (const char* op : {"", "Op"}) {
                    names.push_back(std::string(period) + "Alloc" + l.kind + op);
                }
            }
        }
    }
    int tab = 0;
    int index = 0;
    for (const Line& l : lines) {
        for (int c = 0; c < 4; ++c) {
            // Each line owns four names in a row: P1 allocated, P1 operated, P2 allocated, P2
            // operated. For B-3, index 2, and c = 1 this is entry 2 * 4 + 1 = 9,
            // "P1AllocSDC1NSeOp". The nesting of the loops that fill names must keep this order.
            const std::string& column = names[static_cast<size_t>(index * 4 + c)];
            s.boxes.push_back(box(column.c_str(), "high", tab++, l.lefts[c], l.tops[c], l.tip, l.caption));
        }
        s.labels.push_back({"lblFields", index, l.caption, 180, l.top, 3100, 300, l.tip});
        s.labels.push_back({"lblFields1", index, l.label, 3375, l.top, 300, 255, "",
                            LabelSpec::BoldCentered});
        ++index;
    }
    // The 24 grid boxes used tab numbers 0 to 23, so these two get 24 and 25. Both sit in the
    // first column, under the employee heading.
    s.boxes.push_back(box("InDTSCert", "high", tab++, 3825, 4080, "Certificated:", "Certificated"));
    s.boxes.push_back(box("InDTSClass", "high", tab++, 3840, 4500, "Classified:", "Classified"));
    // Label indexes 6 and 7 continue the 0 to 5 given out in the loop. A seventh entry in lines
    // would collide with them.
    s.labels.push_back({"lblFields", 6, "Certificated", 180, 4080, 3100, 300, "Certificated:"});
    s.labels.push_back({"lblFields", 7, "Classified", 180, 4500, 3100, 300, "Classified:"});
    s.labels.push_back({"lblFields1", 6, "B-7", 3375, 4080, 300, 255, "", LabelSpec::Bold});
    s.labels.push_back({"lblFields1", 7, "B-8", 3375, 4500, 300, 255, "", LabelSpec::Bold});
    const std::pair<const char*, int> headings[] = {{"P1 Allocated Units", 3795},
                                                    {"P1 Operated Units", 5483},
                                                    {"P2 Allocated Units", 7155},
                                                    {"P2 Operated Units", 8858}};
    int h = 0;
    for (const auto& [caption, left] : headings) {
        // The tip leaves out the period, so it depends only on whether h is even: headings 0 and 2
        // are allocated units, 1 and 3 operated.
        s.labels.push_back({"lblFieldsH", h, caption, left, 840, 1600, 255,
                            h % 2 == 0 ? "Allocated Units:" : "Operated Units:", LabelSpec::Bold});
        ++h;
    }
    s.labels.push_back({"lblFieldsHE", -1, kFte, 180, 3720, 7000, 255, kFteTip, LabelSpec::Bold});
    // Its top of 360 is the one the constructor gives the key header, so the caption, the id and
    // the name form one row.
    s.labels.push_back({"lblFieldsHH", -1, "SELPA District", 240, 360, 2000, 255, "", LabelSpec::Bold});
    s.frame = infantFrame("txtP1AllocSDC1Se");
    s.frame.entrySentinelLast = true;
    s.leaRules = {forms::entry::tagWordRule()};
    return s;
}

ctlInfantFunding_2::ctlInfantFunding_2(QWidget* parent) : EntryPage(Spec(), parent) {
    header_ = new ResidenceHeader(picParent()->picChild(),
                                  keyHeader("lblDistrictID", 5040, "lblDistrictName", 6240, 360));
    // Runs with the values held at the time of the look-up, not those of construction. The school
    // id and reportYear therefore have to be set before setDISTRICT_ID, or the name is sought
    // under the previous ones.
    header_->keyName = [this](long id) {
        return openLeaName(id, districtSchoolId_, "3, 2, 5", reportYear);
    };
    // A text that holds the place until a real district id is set.
    header_->setKeyId(QStringLiteral("District id"));
}

void ctlInfantFunding_2::setDISTRICT_ID(const QString& text) {
    // Expects setDISTRICT_SCHOOL_ID and reportYear to have been set for the same district
    // beforehand.
    header_->setKeyId(text);
}

QString ctlInfantFunding_2::DISTRICT_ID() const {
    return header_->districtIdText();
}

QString ctlInfantFunding_2::DistrictName() const {
    return header_->districtNameText();
}

void ctlInfantFunding_2::ClearLabelCaptions() {
    header_->clear();
}

// ---- Transfer

PageSpec ctlInfantFunding_3::Spec() {
    // Four boxes under two key headers. The captions given here are only starting texts:
    // setTranType replaces those of lblAU, lblDist and lblFieldsHE once the direction of the
    // transfer is known.
    PageSpec s;
    s.module = QStringLiteral("ctlInfantFunding_3");
    s.negativeFigures = false;  // units
    s.width = 9300;
    s.height = 4200;
    s.contentWidth = 9000;
    s.contentHeight = 3600;
    const char* tips[] = {"Special Day Class (1 Aide):", "Special Day Class (2 Aides):",
                          "Resource Specialist Programs (1 Aide):", "DIS:"};
    const char* captions[] = {kSdc1, kSdc2, kRsp, kDis};
    const char* columns[] = {"TrSDC1", "TrSDC2", "TrRs", "TrDIS"};
    const char* lineNames[] = {"C-1", "C-2", "C-3", "C-4"};
    for (int i = 0; i < 4; ++i) {
        // Rows are 480 apart, which gives tops of 1440, 1920, 2400 and 2880. The four arrays above
        // are read with the same i and must stay in step.
        const int top = 1440 + 480 * i;
        s.boxes.push_back(box(columns[i], "high", i + 1, 6000, top, tips[i], captions[i]));
        // The fourth box has the short tip "DIS:", while its label takes the full wording, hence
        // the special case.
        s.labels.push_back({"lblFields", i, captions[i], 180, top, 4800, 300,
                            i == 3 ? kDisTip : tips[i], LabelSpec::Bold});
        s.labels.push_back({"lblFields1", i, lineNames[i], 5400, top, 400, 255, "",
                            LabelSpec::BoldCentered});
    }
    s.labels.push_back({"lblAU", -1, "SELPA AU", 180, 240, 2100, 255, "", LabelSpec::Bold});
    s.labels.push_back({"lblDist", -1, "SELPA District", 180, 600, 2100, 255, "", LabelSpec::Bold});
    s.labels.push_back({"lblFieldsHE", -1, "Transfer In Units", 5700, 1080, 2100, 255, "",
                        LabelSpec::BoldCentered});
    // Sets just this one frame value. Unlike the first two pages, this one does not use
    // infantFrame(), so its scrolling keeps the FrameSettings defaults.
    s.frame.exitFocusBox = "txtTrSDC1";
    s.leaRules = {forms::entry::tagWordRule()};
    return s;
}

ctlInfantFunding_3::ctlInfantFunding_3(QWidget* parent) : EntryPage(Spec(), parent) {
    QWidget* content = picParent()->picChild();
    au_ = new ResidenceHeader(content, keyHeader("lblAUID", 2400, "lblAUName", 3600, 240));
    district_ =
        new ResidenceHeader(content, keyHeader("lblDistrictId", 2400, "lblDistrictName", 3600, 600));
    // The AU is looked up among LEAs of type 5 alone, the district among types 3, 2 and 5. Each
    // look-up uses its own school id, so the two ids must not be swapped by the caller; reportYear
    // is shared.
    au_->keyName = [this](long id) { return openLeaName(id, auSchoolId_, "5", reportYear); };
    district_->keyName = [this](long id) {
        return openLeaName(id, districtSchoolId_, "3, 2, 5", reportYear);
    };
    au_->setKeyId(QStringLiteral("SELPA AU id"));
    district_->setKeyId(QStringLiteral("SELPA Dist Id"));
    // Found by name once the base has built the controls from Spec(), and kept for setTranType. A
    // label renamed in Spec() must be renamed here, as a name that is not found gives null.
    lblAU = labelNamed(*this, "lblAU");
    lblDist = labelNamed(*this, "lblDist");
    lblFieldsHE = labelNamed(*this, "lblFieldsHE");
}

void ctlInfantFunding_3::setTranType(int type) {
    // The wording takes the district's side: for type 1 the units come in, so the AU is the
    // sending one, and for 0 or 2 the AU becomes the receiving one. Only captions change; the
    // boxes and their figures stay as they are.
    const bool in = type == 1;
    lblAU->setCaption(in ? QStringLiteral("Sending SELPA AU") : QStringLiteral("Receiving SELPA AU"));
    lblDist->setCaption(in ? QStringLiteral("Transferring in SELPA District")
                           : QStringLiteral("Transferring out SELPA District"));
    lblFieldsHE->setCaption(in ? QStringLiteral("Transfer in Units")
                               : QStringLiteral("Transfer out Units"));
}

void ctlInfantFunding_3::setAU_ID(const QString& text) {
    // The AU's school id, kept by setSCHOOL_ID, has to be in place first, because the name look-up
    // reads it. The same holds for setDISTRICT_ID and setDISTRICT_SCHOOL_ID.
    au_->setKeyId(text);
}

void ctlInfantFunding_3::setDISTRICT_ID(const QString& text) {
    district_->setKeyId(text);
}

QString ctlInfantFunding_3::AU_ID() const {
    return au_->districtIdText();
}

QString ctlInfantFunding_3::DISTRICT_ID() const {
    return district_->districtIdText();
}

QString ctlInfantFunding_3::SelpaAuName() const {
    return au_->districtNameText();
}

QString ctlInfantFunding_3::SelpaDistrictName() const {
    return district_->districtNameText();
}

void ctlInfantFunding_3::ClearLabelCaptions() {
    // Clears the ids and names in both key headers. The captions written by setTranType and the
    // kept school ids are left alone, so a caller moving to another transfer still has to set
    // them.
    au_->clear();
    district_->clear();
}

// ---- Programmatic Justification

PageSpec ctlInfantFunding_4::Spec() {
    PageSpec s;
    s.module = QStringLiteral("ctlInfantFunding_4");
    s.width = 8700;
    s.height = 2400;
    s.contentWidth = 8400;
    s.contentHeight = 2100;
    s.labels = {{"lblFields", -1, "Justification for Redistribution of Units", 180, 300, 4500, 255,
                 "Justification for Redistribution of Units:", LabelSpec::Bold}};
    // A text field goes in textBoxes, not boxes, so it gets no number format. Its maximum length
    // of 255 has to fit the column that stores it.
    s.textBoxes = {{"Justification", 120, 720, 255, 1, "", "Z", 8055, 1155, true}};
    s.frame.exitFocusBox = "txtJustification";
    s.leaRules = {forms::entry::tagWordRule()};
    return s;
}

ctlInfantFunding_4::ctlInfantFunding_4(QWidget* parent) : EntryPage(Spec(), parent) {}

QString ctlInfantFunding_4::Justification() const {
    // TextField takes the column name without the "txt" prefix, unlike the list calls and
    // exitFocusBox. If there is no such field, the getter returns an empty string and the setter
    // does nothing.
    forms::TextBox* box = TextField(QStringLiteral("Justification"));
    return box ? box->Text() : QString();
}

void ctlInfantFunding_4::setJustification(const QString& text) {
    forms::TextBox* box = TextField(QStringLiteral("Justification"));
    // The text goes in through writeByCode, which marks off a change made by the program from one
    // typed by the user.
    if (box) writeByCode([&] { box->setText(text); });
}

// ---- The unit grid

PageSpec ctlSeInfantFunding_1::Spec() {
    // Twelve boxes in four rows: the two SDC rows have all four columns, while the RSP and DIS
    // rows have only allocated and operated.
    PageSpec s;
    s.module = QStringLiteral("ctlSeInfantFunding_1");
    s.negativeFigures = false;  // units
    s.width = 9495;
    s.height = 4995;
    s.contentWidth = 9960;
    s.contentHeight = 3540;
    using D = BoxSpec::Design;
    // Adds a design state to what box() builds. The operated boxes of both SDC rows are set to
    // Closed even though their tag is plain "high"; every other cell keeps Auto.
    auto cell = [](const char* column, const char* tag, int tab, int left, int top, const char* tip,
                   D design = D::Auto) {
        BoxSpec b = box(column, tag, tab, left, top, tip);
        b.design = design;
        return b;
    };
    s.boxes = {
        cell("SDC1Allocated", "high;disabled", 8, 1305, 960, "Allocated:"),
        cell("SDC1Operated", "high", 12, 3305, 960, "Operated:", D::Closed),
        cell("SDC1Severe", "high", 16, 5305, 960, "Severe:"),
        cell("SDC1NonSevere", "high", 19, 7305, 960, "Non Severe:"),
        cell("SDC2Allocated", "high;disabled", 22, 1305, 1440, "SDC1:"),
        cell("SDC2Operated", "high", 25, 3310, 1440, "SDC2:", D::Closed),
        cell("SDC2Severe", "high", 28, 5315, 1440, "RSP:"),
        cell("SDC2NonSevere", "high", 31, 7320, 1440, "DIS:"),
        cell("RSPAllocated", "high;disabled", 35, 1305, 1920, ":"),
        cell("RSPOperated", "high", 38, 3310, 1920, ":"),
        cell("DISAllocated", "high;disabled", 46, 1305, 2400, ":"),
        cell("DISOperated", "high", 49, 3310, 2400, ":"),
    };
    const struct {
        const char* caption;
        int left, top, width;
    } labels[] = {{"Allocated", 1680, 600, 810}, {"Operated", 3645, 600, 795},
                  {"Severe", 5745, 600, 615},    {"Non Severe", 7560, 600, 1020},
                  {"SDC1", 180, 1080, 495},      {"SDC2", 180, 1515, 495},
                  {"RSP", 180, 1965, 390},       {"DIS", 180, 2400, 330}};
    int index = 0;
    static std::vector<std::string> tips;
    // All tips are stored before the loop below takes pointers to them. Short strings keep their
    // characters inside the string object, so a vector still growing would move them and
    // invalidate pointers already handed out.
    if (tips.empty()) {
        for (const auto& l : labels) tips.push_back(std::string(l.caption) + ":");
    }
    for (const auto& l : labels) {
        // Indexes 0 to 3 are the column headings at top 600, and 4 to 7 the row names at the left.
        s.labels.push_back({"lblFields", index, l.caption, l.left, l.top, l.width, 195,
                            tips[static_cast<size_t>(index)].c_str(), LabelSpec::Bold});
        ++index;
    }
    s.leaRules = {forms::entry::tagWordRule()};
    return s;
}

ctlSeInfantFunding_1::ctlSeInfantFunding_1(QWidget* parent) : EntryPage(Spec(), parent) {}

}  // namespace app
