// The export screen's selection: the trees each logon gets from the demo database, the
// three-state toggle, the read-outs the export run takes, and the Start command's tests.
#include <gtest/gtest.h>

#include "app/export/ExportSelection.h"
#include "app/status/StatusFixture.h"

namespace {

using app::exporting::Check;
using app::exporting::ExportSelection;
using app::exporting::SelectionTree;

// Gives the tests a logon record to build a selection from and two ways to look at a tree through
// its node keys, so that a whole tree can be compared in one assertion.
class ExportSelectionTest : public rwtest::StatusTest {
  protected:
    // Starts from the fixture's record 0 and overrides the fields set here; the others, the county
    // among them, keep the record's values. The default district 98765 is the one whose row the
    // first test finds at index 2.
    app::clsGlobalParam logon(int group, int district = 98765, int school = 0) {
        app::clsGlobalParam gp = rwtest::leaRecord(0);
        gp.LogonUserGroup = group;
        gp.DistrictID = district;
        gp.SchoolId = school;
        gp.PeriodText = "P-2";
        return gp;
    }
    // Lists the keys in node index order, so comparing the result with a literal list checks the
    // order and the absence of further nodes as well as the names.
    static std::vector<std::string> keys(const SelectionTree& t) {
        std::vector<std::string> k;
        for (int i = 0; i < t.count(); ++i) k.push_back(t.node(i).key);
        return k;
    }
    // rfind with position 0 matches at the start of a key and nowhere else: "027:" finds
    // "027:District:Form 27" but not a key that has those characters further on.
    static bool has(const SelectionTree& t, const std::string& prefix) {
        for (int i = 0; i < t.count(); ++i)
            if (t.node(i).key.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(ExportSelectionTest, DistrictLogonSeesItsDistrictAndCharterAllUnchecked) {
    const app::clsGlobalParam gp = logon(3);
    ExportSelection sel(gp);
    sel.load();
    const SelectionTree& lea = sel.leaTree();
    // A group node's key is its bare name, a leaf's is number, group and name. Here the number
    // equals the node's index: root is 0, "District(s)" 1, the district 2 ("002:"), "Charter
    // School(s)" 3 and the charter 4 ("004:").
    EXPECT_EQ(keys(lea), (std::vector<std::string>{
                             "root", "District(s)", "002:District(s):Larchmere Unified School District",
                             "Charter School(s)",
                             "004:Charter School(s):Sycamore Ridge Charter Academy"}));
    EXPECT_EQ(lea.node(4).text, "9801001   Sycamore Ridge Charter Academy");
    // The rows run parallel to the tree, one for each node, so node 4 and row 4 are the same
    // charter. The group at index 1 has a filler row with "DUMMY" in column 0, which keeps the two
    // in step.
    ASSERT_EQ(sel.leaRows().size(), 5u);
    EXPECT_EQ(sel.leaRows()[2][0], "98765");
    EXPECT_EQ(sel.leaRows()[4][1], "9801001");
    EXPECT_EQ(sel.leaRows()[1][0], "DUMMY");
    EXPECT_TRUE(sel.chartersListed());
    const SelectionTree& prog = sel.programTree();
    EXPECT_GE(prog.find("District"), 0);
    // find answers with a negative number for a missing key and with an index from 0 up otherwise,
    // hence the comparisons with 0.
    EXPECT_LT(prog.find("County Offices of Education"), 0);
    EXPECT_GE(prog.find("Charter"), 0);
    for (int i = 0; i < prog.count(); ++i) EXPECT_EQ(prog.node(i).state, Check::None);
    // With nothing checked the read-out is an empty string, not a pair of empty brackets.
    EXPECT_EQ(ExportSelection::getSelectedFormNos(prog), "");
}

// A district exports what it files for its charter schools: the charter forms, the basic aid
// supplement among them (North Larchmere fills it in for Harborview).
TEST_F(ExportSelectionTest, ADistrictsCharterGroupListsTheFormsOfItsCharterSchools) {
    const app::clsGlobalParam district = logon(3, 98722);
    ExportSelection sel(district);
    sel.load();
    const SelectionTree& prog = sel.programTree();
    // The prefix includes the group, so the same form listed under another group would not satisfy
    // the check.
    for (const char* form : {"041:Charter:", "043:Charter:", "045:Charter:", "048:Charter:",
                             "050:Charter:Basic Aid Supplement Charter School"}) {
        EXPECT_TRUE(has(prog, form)) << form;
    }
}

TEST_F(ExportSelectionTest, SelpaSeesOnlyRootsAndAuditorOnlyCountyTaxWithout89And30) {
    // Group 5 gets no groups and no leaves in either tree, but the root node is still there, so
    // code that addresses node 0 finds it.
    const app::clsGlobalParam selpa = logon(5);
    ExportSelection s(selpa);
    s.load();
    EXPECT_EQ(keys(s.leaTree()), std::vector<std::string>{"root"});
    EXPECT_EQ(keys(s.programTree()), std::vector<std::string>{"root"});

    const app::clsGlobalParam auditor = logon(7, 10980);
    ExportSelection a(auditor);
    a.load();
    EXPECT_EQ(keys(a.leaTree()).size(), 3u);  // root, county offices, its own row
    const SelectionTree& p = a.programTree();
    // Starts at 1 because the root's key names no group and would fail the first expectation.
    for (int i = 1; i < p.count(); ++i) {
        const std::string& k = p.node(i).key;
        EXPECT_TRUE(k.find("County Offices of Education") != std::string::npos) << k;
        EXPECT_TRUE(k.find("Attendance") == std::string::npos && k.find("Revenue") == std::string::npos) << k;
        EXPECT_FALSE(k.rfind("089", 0) == 0 || k.rfind("030", 0) == 0) << k;
    }
}

TEST_F(ExportSelectionTest, PriorYearP2CorrectionLeavesOut27And28) {
    const app::clsGlobalParam gp = logon(2, 10980);
    // Both selections have the same logon and differ in the second argument alone, which marks the
    // prior-year correction.
    ExportSelection normal(gp), corrected(gp, true);
    normal.load();
    corrected.load();
    EXPECT_FALSE(has(corrected.programTree(), "027:") || has(corrected.programTree(), "028:"));
    if (has(normal.programTree(), "027:")) {
        EXPECT_FALSE(has(corrected.programTree(), "027:"));
    }
}

TEST_F(ExportSelectionTest, ToggleRulesPushDownAndPullUp) {
    SelectionTree t;
    // add takes the parent's index, -1 for the root, and returns the new node's index. The root is
    // the first node added, which is why the later calls can name it as 0.
    t.add(-1, "root", "R");
    const int g1 = t.add(0, "G1", "G1"), g2 = t.add(0, "G2", "G2");
    const int a = t.add(g1, "001:G1:a", "a"), b = t.add(g1, "002:G1:b", "b");
    t.add(g2, "003:G2:c", "c");
    // Only a is checked while its sibling b is not, so the group is partly selected, and so is the
    // root above it.
    t.changeStatus(a);
    EXPECT_EQ(t.node(g1).state, Check::Some);
    EXPECT_EQ(t.node(0).state, Check::Some);
    t.changeStatus(g1);  // a partly selected group selects all beneath it
    EXPECT_EQ(t.node(b).state, Check::All);
    EXPECT_EQ(t.node(g1).state, Check::All);
    // G1 is now complete but G2 is still unchecked, so the root stays partly selected.
    EXPECT_EQ(t.node(0).state, Check::Some);
    t.changeStatus(0);  // a partly selected root clears the tree
    for (int i = 0; i < t.count(); ++i) EXPECT_EQ(t.node(i).state, Check::None) << i;
    // The tree is now wholly unchecked, and the same click on the root selects everything, groups
    // and leaves alike.
    t.changeStatus(0);
    for (int i = 0; i < t.count(); ++i) EXPECT_EQ(t.node(i).state, Check::All) << i;
    // Only the leaves contribute, each with the number that leads its key and without the zeros:
    // "001:G1:a" gives 1. The root and both groups are checked too and add nothing.
    EXPECT_EQ(ExportSelection::getSelectedFormNos(t), "(1,2,3)");
}

TEST_F(ExportSelectionTest, SelectedDistrictAndCharterAreTheRowsTheRunGets) {
    const app::clsGlobalParam gp = logon(3);
    ExportSelection sel(gp);
    sel.load();
    EXPECT_TRUE(sel.getSelectedALL().empty());
    EXPECT_EQ(sel.selectedLeaCount, 0);
    // Clicking the unchecked root selects the whole tree, and the rows are arranged before they
    // are read. Of the five rows, two come out: the root and the two group rows are left out.
    sel.clickPicture(sel.leaTree(), 0);
    sel.arrangeSelectedLEAs();
    const auto rows = sel.getSelectedALL();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "98765");
    EXPECT_EQ(rows[1][1], "9801001");
    EXPECT_EQ(sel.selectedLeaCount, 2);
    EXPECT_EQ(sel.leaRows()[1][9], "0");  // a group's own row stays unflagged
}

TEST_F(ExportSelectionTest, SelectedProgramsComeFromTheCatalogue) {
    const app::clsGlobalParam gp = logon(3);
    ExportSelection sel(gp);
    // The forms come from the list passed in and not from the tree, so no load() is needed. A list
    // without a match gives one row holding one empty string rather than no row, so a caller has
    // to check the row's width before it reads further columns.
    const auto none = sel.getSelectedProgramALL("(9999)");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], std::vector<std::string>{""});
    // Once one number matches, the unknown one is simply left out and no placeholder row appears.
    const auto rows = sel.getSelectedProgramALL("(21,9999)");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "21");
    EXPECT_EQ(rows[0][3], "No");
    EXPECT_EQ(sel.selectedProgramCount, 1);
    // The comparison ignores case but takes the whole element: "def" equals "DEF", while "ab" is
    // only the start of "ABC".
    EXPECT_TRUE(ExportSelection::bInArray({"ABC", "DEF"}, "def"));
    EXPECT_FALSE(ExportSelection::bInArray({"ABC"}, "ab"));
}

// A program tree shaped as a county office's, with the checked category nodes of each case.
TEST_F(ExportSelectionTest, ProgramExportTypeAndBalanceByCase) {
    // Builds a fresh tree for each use, because changeStatus toggles and a check left from one
    // case would change the next.
    auto programs = [] {
        SelectionTree p;
        p.add(-1, "root", "Program(s)");
        const int coe = p.add(0, "County Offices of Education", "");
        const int dist = p.add(0, "District", "");
        p.add(0, "Charter", "");
        for (const char* c : {"Attendance", "Revenue Limits", "Tax"})
            p.add(coe, std::string("County Offices of Education-") + c, c);
        for (const char* c : {"Attendance", "Revenue Limits"})
            p.add(dist, std::string("District-") + c, c);
        return p;
    };
    // The mixed cases fix the precedence: attendance with revenue gives the same 3 as attendance
    // alone, tax with revenue the same 4 as revenue alone, and a charter check brings tax down
    // from 2 to 0, the answer for no selection.
    struct Case {
        const char* name;
        std::vector<std::string> checked;
        int16_t type;
    } cases[] = {
        {"tax only", {"County Offices of Education-Tax"}, 2},
        {"tax and district revenue", {"County Offices of Education-Tax", "District-Revenue Limits"}, 4},
        {"county revenue only", {"County Offices of Education-Revenue Limits"}, 4},
        {"district attendance", {"District-Attendance"}, 3},
        {"attendance and revenue", {"District-Attendance", "District-Revenue Limits"}, 3},
        {"charter with tax", {"Charter", "County Offices of Education-Tax"}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SelectionTree p = programs();
        for (const std::string& k : c.checked) p.changeStatus(p.find(k));
        EXPECT_EQ(ExportSelection::getProgramExportType(p), c.type) << c.name;
    }

    SelectionTree lea;
    lea.add(-1, "root", "LEA(s)");
    const int d = lea.add(0, "District(s)", "District(s)");
    lea.add(d, "002:District(s):x", "x");
    SelectionTree p = programs();
    // Only the LEA side has a selection now, which is not balanced; the trees agree when both have
    // one.
    lea.changeStatus(d);
    EXPECT_FALSE(ExportSelection::treesAreBalanced(lea, p));
    p.changeStatus(p.find("District-Attendance"));  // "Some" counts as selected
    EXPECT_TRUE(ExportSelection::treesAreBalanced(lea, p));
    EXPECT_EQ(ExportSelection::getExportType(lea), 1);
    // A second click on the fully selected group clears it. The programs are still selected, so
    // the imbalance is now on the other side.
    lea.changeStatus(d);
    EXPECT_FALSE(ExportSelection::treesAreBalanced(lea, p));
    EXPECT_EQ(ExportSelection::getExportType(lea), 0);
    // The two groups add up: districts alone give 1, SELPAs alone 2, and both together 1 + 2 = 3.
    const int selpa = lea.add(0, "SELPA(s)", "SELPA(s)");
    lea.changeStatus(selpa);
    EXPECT_EQ(ExportSelection::getExportType(lea), 2);
    lea.changeStatus(d);
    EXPECT_EQ(ExportSelection::getExportType(lea), 3);
}

TEST_F(ExportSelectionTest, SharedFormUncheckedUnderTheLeasGroupIsInvalid) {
    const app::clsGlobalParam gp = logon(2, 10980);
    ExportSelection sel(gp);
    // The tree is filled by hand without load(), so the test knows exactly which forms are listed
    // and that all start unchecked.
    SelectionTree& p = sel.programTree();
    p.add(-1, "root", "Program(s)");
    const int district = p.add(0, "District", "District");
    const int district27 = p.add(district, "027:District:Form 27", "Form 27");
    p.add(district, "021:District:Form 21", "Form 21");
    EXPECT_TRUE(sel.invalidLeaSharedProgram(27, 3));
    EXPECT_FALSE(sel.invalidLeaSharedProgram(27, 2));  // not listed under the county offices
    // Form 21 is just as unchecked as 27 but is not refused, so being unchecked is not enough: the
    // rule concerns the shared forms.
    EXPECT_FALSE(sel.invalidLeaSharedProgram(21, 3));
    EXPECT_FALSE(sel.invalidLeaSharedProgram(27, 4));
    // Checking the node under the district group is all that changes, and the same call that was
    // refused above is now accepted.
    p.changeStatus(district27);
    EXPECT_FALSE(sel.invalidLeaSharedProgram(27, 3));
}

}  // namespace
