// The export screen's selection; the contract is in ExportSelection.h.
#include "app/export/ExportSelection.h"

#include <cctype>

#include "ado/Recordset.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/navigation/SelectionLists.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app::exporting {

namespace {

constexpr char kModule[] = "frmExport";
// Group texts double as node keys, so find, clickPicture and getExportType match on them. The
// order must stay the same as in kProgramGroups: County Offices first, districts second, charters
// third.
const char* const kLeaGroups[] = {"County Offices of Education", "District(s)",
                                  "Charter School(s)"};
const char* const kProgramGroups[] = {"County Offices of Education", "District", "Charter"};

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Pads to three digits, so 7 gives "007". keyFormNo and invalidLeaSharedProgram read keys at fixed
// positions and depend on this width.
std::string threeDigits(long n) {
    return vb::Format(vb::Variant(static_cast<int32_t>(n)), "000");
}

// The form number a form node's key begins with, -1 for any other node.
int keyFormNo(const std::string& key) {
    // The length is tested before the characters are indexed, so a short or empty key gives -1.
    // "021:District:..." gives 21, while "District-Attendance" gives -1.
    if (key.size() < 3 || !std::isdigit(static_cast<unsigned char>(key[0])) ||
        !std::isdigit(static_cast<unsigned char>(key[1])) ||
        !std::isdigit(static_cast<unsigned char>(key[2])))
        return -1;
    return std::stoi(key.substr(0, 3));
}

}  // namespace

// Appends the node and returns its index, which serves as its handle from then on. A negative
// parent makes a root; otherwise the parent must already be in the tree, or at() throws.
int SelectionTree::add(int parent, const std::string& key, const std::string& text,
                       bool expanded) {
    SelNode n;
    n.key = key;
    n.text = text;
    n.parent = parent;
    n.expanded = expanded;
    nodes_.push_back(std::move(n));
    const int i = count() - 1;
    if (parent >= 0) nodes_.at(parent).children.push_back(i);
    return i;
}

// Linear search for the exact key; the first match wins and -1 means absent.
int SelectionTree::find(const std::string& key) const {
    for (int i = 0; i < count(); ++i)
        if (nodes_[i].key == key) return i;
    return -1;
}

Check SelectionTree::state(const std::string& key) const {
    const int i = find(key);
    return i < 0 ? Check::None : nodes_[i].state;
}

// A tick toggles All to None, and turns None or Some into All. The root differs: a partly ticked
// root is cleared. The new state is then pushed down to the children, and the ancestors are worked
// out again from theirs.
void SelectionTree::changeStatus(int i) {
    SelNode& n = nodes_.at(i);
    if (n.key == "root" && n.state == Check::Some)
        n.state = Check::None;
    else
        n.state = n.state == Check::All ? Check::None : Check::All;
    checkChildrenNode(i);
    checkParentNode(i);
}

void SelectionTree::checkChildrenNode(int i) {
    // Some is pushed down as None, because a partial state says nothing about which children
    // should be on.
    const Check s = nodes_.at(i).state == Check::All ? Check::All : Check::None;
    for (int c : nodes_.at(i).children) {
        nodes_[c].state = s;
        checkChildrenNode(c);
    }
}

// Walks from the node's parent up to the root, deriving each state from the direct children alone.
// The node's own state is taken as given, so it must be set before the call.
void SelectionTree::checkParentNode(int i) {
    for (int at = i; nodes_.at(at).parent >= 0;) {
        const int parent = nodes_[at].parent;
        bool all = true, none = true, some = false;
        for (int c : nodes_[parent].children) {
            if (nodes_[c].state == Check::Some) {
                some = true;
                break;
            }
            all = all && nodes_[c].state == Check::All;
            none = none && nodes_[c].state == Check::None;
        }
        // One partial child settles the parent as Some, which is why the loop may stop early and
        // why this is tested before all and none. Children All and None leave both flags false,
        // which also gives Some.
        nodes_[parent].state = some ? Check::Some : all ? Check::All : none ? Check::None : Check::Some;
        at = parent;
    }
}

ExportSelection::ExportSelection(const clsGlobalParam& gparam, bool pyP2)
    : g_(gparam), pyP2_(pyP2) {}

// The LEAs must load first: populateLEAs sets chartersListed_, and populatePrograms reads it to
// decide on the charter group.
void ExportSelection::load() {
    populateLEAs();
    lea_.setState(0, Check::None);
    lea_.checkChildrenNode(0);
    populatePrograms();
    program_.setState(0, Check::None);
    program_.checkChildrenNode(0);
}

// Adds one group and its LEAs from a single query; ids fill the question marks in where from left
// to right. Each node added to lea_ is matched by a row in leaRows_, so an index means the same
// entry in both. arrangeSelectedLEAs depends on that.
void ExportSelection::leaGroup(const std::string& group, const std::string& where,
                               const std::vector<int32_t>& ids, bool charter) {
    vb::Procedure proc(kModule, "PopulateLEAs");
    ado::RecordsetPtr rs;
    proc.step([&] {
        vb::VariantArray values;
        for (int32_t id : ids) values.push_back(vb::Variant(id));
        rs = paramquery::readDetached("SELECT * FROM QVN_LEAS WHERE " + where, values);
    });
    const bool rows = paramquery::hasRows(rs);
    if (charter) chartersListed_ = rows;
    if (!rows) return;
    // Stands in for the group node, which has no LEA data, and keeps the rows in step with the
    // tree.
    leaRows_.push_back(LeaRow{"DUMMY", "", "", "", "", "", "", "", "", "0"});
    const int groupNode = lea_.add(0, group, group);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        proc.step([&] {
            const std::vector<std::string> f = directoryFields(*rs);
            const std::string name = charter ? f[3] : f[2];
            // The count before the add is the new node's own index: with the root at 0 and the
            // group at 1, the first LEA gets "002:...". That keeps keys distinct when names
            // repeat, and the leading digit is how arrangeSelectedLEAs tells an LEA from a group.
            const std::string key = threeDigits(lea_.count()) + ":" + group + ":" + name;
            lea_.add(groupNode, key, (charter ? f[1] : f[0]) + "   " + name);
            LeaRow row;
            // The first nine columns come from the directory; the tenth is the selection flag, "0"
            // until arrangeSelectedLEAs sets it.
            for (size_t c = 0; c < 9; ++c) row[c] = f[c];
            row[9] = "0";
            leaRows_.push_back(row);
        });
    }
}

void ExportSelection::populateLEAs() {
    lea_ = SelectionTree();
    leaRows_.clear();
    chartersListed_ = false;
    lea_.add(-1, "root", "LEA(s)", true);
    leaRows_.push_back(LeaRow{"DUMMY", "", "", "", "", "", "", "", "", "0"});
    const int32_t grp = g_.LogonUserGroup;
    // Shared by the group queries, so the values passed must begin with the county and then the
    // year.
    const std::string open = "stat_type = 'OPEN' AND COUNTY_ID = ? AND FISCAL_YEAR = ?";
    if (grp == 2 || grp == 7)
        leaGroup(kLeaGroups[0],
                 open + " AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND LEA_TYPE = 2",
                 {g_.CountyID, g_.ReportYear, g_.DistrictID, g_.SchoolId}, false);
    // User group 2 lists the districts of the whole county, group 3 just its own. For charters
    // below, group 3 gets those of its district and group 4 its own school.
    if (grp == 2)
        leaGroup(kLeaGroups[1], open + " AND LEA_TYPE = 3 ORDER BY SCHOOL_DISTRICT_NAME",
                 {g_.CountyID, g_.ReportYear}, false);
    else if (grp == 3)
        leaGroup(kLeaGroups[1],
                 open + " AND LEA_TYPE = 3 AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"
                        " ORDER BY SCHOOL_DISTRICT_NAME",
                 {g_.CountyID, g_.ReportYear, g_.DistrictID, g_.SchoolId}, false);
    const std::string charter = open + " AND LEA_TYPE = 4 AND CHARTER_ID = 'Y'";
    const std::string order = " ORDER BY SCHOOL_DISTRICT_NAME, SCHOOL_NAME";
    if (grp == 2)
        leaGroup(kLeaGroups[2], charter + order, {g_.CountyID, g_.ReportYear}, true);
    else if (grp == 3)
        leaGroup(kLeaGroups[2], charter + " AND SCHOOL_DISTRICT_ID = ?" + order,
                 {g_.CountyID, g_.ReportYear, g_.DistrictID}, true);
    else if (grp == 4)
        leaGroup(kLeaGroups[2], charter + " AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?" + order,
                 {g_.CountyID, g_.ReportYear, g_.DistrictID, g_.SchoolId}, true);
}

// Adds the forms of one category under the group, in a category node of their own or, when
// category is empty, directly beneath the group.
void ExportSelection::programCategory(int group, const std::string& groupKey,
                                      const std::string& category, const std::string& where) {
    vb::Procedure proc(kModule, "PopulatePrograms");
    ado::RecordsetPtr rs;
    proc.step([&] {
        // The period text is wrapped in percent signs, so a form qualifies when REPORTING_PERIOD
        // contains it anywhere.
        rs = paramquery::readDetached("SELECT * FROM OSB_VEMO_FORMS WHERE " + where +
                                          " AND REPORTING_PERIOD LIKE ? ORDER BY FORM_NAME",
                                      {vb::Variant("%" + g_.PeriodText + "%")});
    });
    if (!paramquery::hasRows(rs)) return;
    int parent = group;
    // Added after the row check, so a category without forms leaves no node. getProgramExportType
    // compares against this exact key, such as "District-Attendance".
    if (!category.empty()) parent = program_.add(group, groupKey + "-" + category, category);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        proc.step([&] {
            const std::string display = vb::TextOf(rs->Value("FORM_DISPLAY_NAME"));
            // The key holds the form number in positions 0 to 2 and the group from position 4. A
            // form offered to two groups therefore has two nodes with the same number, told apart
            // by the group.
            program_.add(parent,
                         threeDigits(vb::CLng(rs->Value("FORM_NO"))) + ":" + groupKey + ":" +
                             display,
                         display);
        });
    }
}

void ExportSelection::populatePrograms() {
    program_ = SelectionTree();
    program_.add(-1, "root", "Program(s)", true);
    const int32_t grp = g_.LogonUserGroup;
    // Goes into the attendance queries of both the county office and the district, so forms 27 and
    // 28 disappear from both together.
    const std::string attendanceCut = pyP2_ ? " AND FORM_NO NOT IN (27, 28)" : "";
    if (grp == 2 || grp == 7) {
        const std::string k = kProgramGroups[0];
        const int coe = program_.add(0, k, k, true);
        if (grp == 2) {
            programCategory(coe, k, "Attendance", "COE = 'Y' AND CATEGORY = 'A'" + attendanceCut);
            programCategory(coe, k, "Revenue Limits",
                            "COE = 'Y' AND CATEGORY = 'R' AND FORM_NO NOT IN (94, 96, 80)");
            programCategory(coe, k, "Tax", "COE = 'Y' AND CATEGORY = 'T'");
        } else {
            programCategory(coe, k, "Tax",
                            "COE = 'Y' AND CATEGORY = 'T' AND FORM_NO NOT IN (89, 30)");
        }
    }
    if (grp == 2 || grp == 3) {
        const std::string k = kProgramGroups[1];
        const int district = program_.add(0, k, k, true);
        programCategory(district, k, "Attendance", "SCHD = 'Y' AND CATEGORY = 'A'" + attendanceCut);
        programCategory(district, k, "Revenue Limits",
                        "SCHD = 'Y' AND CATEGORY = 'R' AND FORM_NO NOT IN (94, 96)");
    }
    if (chartersListed_) {
        // The district number is tested by its leading digits: for group 4, 61234 selects the
        // CHARTER forms, while 10123 falls back to the COE ones.
        const bool ownCharter =
            grp == 4 && std::to_string(g_.DistrictID).rfind("10", 0) != 0;
        const std::string where = ownCharter ? "CATEGORY = 'CA' AND CHARTER = 'Y'"
                                             : "CATEGORY = 'CA' AND COE = 'Y'";
        // The group appears only when the query has forms: add it, fill, and take it back out
        // when nothing came.
        SelectionTree before = program_;
        const std::string k = kProgramGroups[2];
        const int charter = program_.add(0, k, k);
        // Counted after the group node went in, so an unchanged count means that no form followed.
        // Restoring the whole copy also takes the group out of the root's child list.
        const int nodes = program_.count();
        programCategory(charter, k, "", where);
        if (program_.count() == nodes) program_ = before;
    }
}

// Applies a click, then keeps SELPA and the other groups from being ticked together. The tree is
// recognised by its address, so it must be this object's own lea_ or program_, not a copy.
void ExportSelection::clickPicture(SelectionTree& tree, int i) {
    const bool leaTree = &tree == &lea_;
    tree.changeStatus(i);
    const std::string key = tree.node(i).key;
    // The test runs on the key, so nodes beneath the SELPA group count when their keys carry its
    // name. In the program tree, a key starting with 088 is exempt.
    const bool selpaNode = leaTree ? contains(key, "SELPA(s)")
                                   : contains(key, "SELPA") && key.rfind("088", 0) != 0;
    if (selpaNode && key != "root") {
        // The toggle has already happened, so None means SELPA was just switched off and the other
        // groups can stay as they are.
        if (tree.node(i).state == Check::None) return;
        // Both arrays need the same length, otherwise the conditional no longer yields an array
        // and the loop does not compile.
        for (const char* g : leaTree ? kLeaGroups : kProgramGroups) {
            const int n = tree.find(g);
            if (n < 0 || tree.node(n).state == Check::None) continue;
            // Forcing All first makes the toggle land on None, clearing the children and updating
            // the root. Toggling a group at Some directly would tick all of it instead.
            tree.setState(n, Check::All);
            tree.changeStatus(n);
        }
        return;
    }
    // Any other selection clears a SELPA group.
    const int selpa = tree.find(leaTree ? "SELPA(s)" : "SELPA");
    if (selpa >= 0 && selpa != i && tree.node(selpa).state != Check::None) {
        tree.setState(selpa, Check::All);
        tree.changeStatus(selpa);
    }
}

// Builds the list in tree order, so forms 21 and 41 give "(21,41)". A form ticked under two groups
// appears twice, which makes no difference to an SQL IN. No ticked form gives an empty string, not
// "()".
std::string ExportSelection::getSelectedFormNos(const SelectionTree& programs) {
    std::string list;
    for (int i = 0; i < programs.count(); ++i) {
        const int no = keyFormNo(programs.node(i).key);
        if (no >= 0 && programs.node(i).state == Check::All) list += std::to_string(no) + ",";
    }
    if (list.empty()) return {};
    list.pop_back();
    return "(" + list + ")";
}

// Copies the ticks into the tenth column, where getSelectedALL looks for them. Ticks changed
// afterwards do not count until this runs again.
void ExportSelection::arrangeSelectedLEAs() {
    for (int i = 0; i < lea_.count() && i < static_cast<int>(leaRows_.size()); ++i) {
        const SelNode& n = lea_.node(i);
        const bool lea = !n.key.empty() && std::isdigit(static_cast<unsigned char>(n.key[0]));
        leaRows_[i][9] = lea && n.state == Check::All ? "1" : "0";
    }
}

// Each group present in both trees must be on in both or off in both; Some counts as on. District
// LEAs ticked without any District program give false. A group missing from either tree is passed
// over.
bool ExportSelection::treesAreBalanced(const SelectionTree& leas, const SelectionTree& programs) {
    static const std::pair<const char*, const char*> pairs[] = {
        {"County Offices of Education", "County Offices of Education"},
        {"District(s)", "District"},
        {"Charter School(s)", "Charter"},
        {"SELPA(s)", "SELPA"}};
    for (const auto& [leaKey, programKey] : pairs) {
        const int l = leas.find(leaKey), p = programs.find(programKey);
        if (l < 0 || p < 0) continue;
        const bool leaOn = leas.node(l).state != Check::None;
        const bool programOn = programs.node(p).state != Check::None;
        if (leaOn != programOn) return false;
    }
    return true;
}

// Answers 1 for ordinary groups, 2 for SELPA alone, 3 for both and 0 for nothing. Reading the
// group nodes is enough, since checkParentNode lifts a ticked LEA to at least Some on its group.
int16_t ExportSelection::getExportType(const SelectionTree& leas) {
    bool other = false, selpa = false;
    for (int i = 0; i < leas.count(); ++i) {
        const SelNode& n = leas.node(i);
        if (n.state == Check::None) continue;
        if (n.key == kLeaGroups[0] || n.key == kLeaGroups[1] || n.key == kLeaGroups[2]) other = true;
        if (n.key == "SELPA(s)") selpa = true;
    }
    return other && selpa ? 3 : other ? 1 : selpa ? 2 : 0;
}

int16_t ExportSelection::getProgramExportType(const SelectionTree& programs) {
    bool tax = false, attendance = false, revenue = false;
    for (int i = 0; i < programs.count(); ++i) {
        const SelNode& n = programs.node(i);
        if (n.state == Check::None) continue;
        if (n.key == "County Offices of Education-Tax") tax = true;
        if (n.key == "SELPA" || n.key == "Charter" ||
            n.key == "County Offices of Education-Attendance" || n.key == "District-Attendance")
            attendance = true;
        if (n.key == "County Offices of Education-Revenue Limits" ||
            n.key == "District-Revenue Limits")
            revenue = true;
    }
    // Attendance outweighs revenue limits. Tax alone then gives 2, revenue limits with or without
    // tax 4, and attendance without tax 3; attendance with tax, or no selection, gives 0.
    if (attendance && revenue) revenue = false;
    if (tax && !attendance && !revenue) return 2;
    if (revenue && !attendance) return 4;
    if (attendance && !tax) return 3;
    return 0;
}

// Needs loaded trees, since it reads both root nodes. It also refreshes the row flags, so
// getSelectedALL called afterwards sees the selection the run was started with.
ExportRunArgs ExportSelection::startArgs(bool priorYearCorrection) {
    ExportRunArgs args;
    args.programExportType = getProgramExportType(program_);
    // A mix of SELPA and other groups is type 3 and does not count as a SELPA export.
    args.selpaExport = getExportType(lea_) == 2;
    args.partialSelection =
        !(lea_.node(0).state == Check::All && program_.node(0).state == Check::All);
    arrangeSelectedLEAs();
    args.formNos = getSelectedFormNos(program_);
    args.priorYearCorrection = priorYearCorrection;
    return args;
}

TextRows ExportSelection::getSelectedALL() {
    selectedLeaCount = 0;
    TextRows rows;
    for (const LeaRow& r : leaRows_) {
        // Root and group rows carry "0" and drop out here, so the placeholder rows are not handed
        // on.
        if (vb::Val(std::string_view(r[9])) != 1) continue;
        rows.emplace_back(r.begin(), r.end());
        ++selectedLeaCount;
    }
    return rows;
}

TextRows ExportSelection::getSelectedProgramALL(const std::string& formNos) {
    vb::Procedure proc(kModule, "GetSelectedProgram");
    TextRows rows;
    ado::RecordsetPtr rs;
    // formNos is the screen's own "(n,n,...)" of form numbers, never typed text.
    if (!formNos.empty())
        proc.step([&] {
            rs = paramquery::readDetached("Select * from OSB_VEMO_FORMS where form_no in " +
                                          formNos + " order by program_type");
        });
    if (paramquery::hasRows(rs))
        for (; !rs->IsEOF(); rs->MoveNext()) {
            rows.push_back(catalogueFields(*rs));
            ++selectedProgramCount;
        }
    // An empty result still yields one row holding one empty string, so the number of rows does
    // not tell whether a program was found; selectedProgramCount is not raised for it.
    if (rows.empty()) rows.push_back({std::string()});
    return rows;
}

// Compares whole values regardless of case; an empty list gives false.
bool ExportSelection::bInArray(const std::vector<std::string>& values, const std::string& value) {
    for (const std::string& v : values)
        if (vb::UCase(v) == vb::UCase(value)) return true;
    return false;
}

// True when one of these shared forms is listed for the LEA's own group but not ticked there. With
// form 27 ticked under the county office and unticked under District, leaType 3 gives true and
// leaType 2 false. A form not listed for the group gives false.
bool ExportSelection::invalidLeaSharedProgram(int16_t formNo, int16_t leaType) const {
    if (formNo != 27 && formNo != 28 && formNo != 94 && formNo != 95 && formNo != 212)
        return false;
    // The first five letters of the group name, compared with key positions 4 to 8; hence the
    // minimum key length of 9 below. Other LEA types have no group here and give false.
    const char* group = leaType == 3 ? "Distr" : leaType == 2 ? "Count" : nullptr;
    if (!group) return false;
    for (int i = 0; i < program_.count(); ++i) {
        const SelNode& n = program_.node(i);
        if (keyFormNo(n.key) == formNo && n.key.size() >= 9 && n.key.compare(4, 5, group) == 0 &&
            n.state == Check::None)
            return true;
    }
    return false;
}

}  // namespace app::exporting
