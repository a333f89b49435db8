// The infant funding rule set (INFANTFUNDING): a SELPA's totals against its allocation and
// transfer rows in the working database, the justification of a redistribution, the DIS staff,
// and the failure row.

#include <functional>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "validate/front/RuleSets.h"

using vb::Variant;
using vrules::L;
using vrules::t;
using vrules::v;
using vtest::N;
using vtest::Values;

namespace {

// The expected rows are pipe-joined texts compared whole, so each character of a message counts.
// This one stops after "Sum of " because operated() and allocated() append the period:
// operated("P1") ends in "Sum of P1 Operated Units of all records...". Both kinds of finding share
// line A-5 and field InAllocTotal, so only the message tells them apart.
const std::string kTotal = "A-5|A|E|InAllocTotal|Total|Sum of ";
std::string operated(const char* period) {
    return kTotal + period +
           " Operated Units of all records of Allocation must be equal to Total Operated of "
           "Infant Funding";
}
std::string allocated(const char* period) {
    return kTotal + period +
           " Allocated Units (B-1 to B-6) of all records of allocation must be equal to Total "
           "Allocated of Infant Funding + (Sum of Transfer In - Sum of Transfer Out) of all "
           "records of Transfer";
}
const std::string kNoAllocation =
    "B-1|A|E|InSeSDC1|Allocation|Allocation must have at least one record";
const std::string kCertificated =
    "A-6|A|E|InDTSCert|Certificated|Sum of DIS FTE Certificated Of Allocation must be equal to "
    "DIS FTE Certificated of Infant Funding";
const std::string kClassified =
    "A-7|A|E|InDTSClass|Classified|Sum of DIS FTE Classified of Allocation must be equal to DIS "
    "FTE Classified of Infant Funding";
const std::string kJustification =
    "D-1|A|E|Justification|Justification for redistribution of Units|Justification must be "
    "filled";
// Just the message: lines B-7 and B-8 share it, and the test puts line, field and label in front.
const std::string kDisStaff =
    "DIS FTE Certificated or Classified of Allocation must be greater than zero";

// The SELPA's row, and two districts whose units and staff add up to it: 10 units operated and
// allocated in each period (6 + 4), staff 1 (0.4 + 0.6) and 0.3 (0.1 + 0.2, which binary floating
// point does not make 0.3).
struct Scenario {
    // Each InAlloc value equals its InOp partner (4/4, 3/3, 2/2, 1/1, each side adding up to 10),
    // so the base scenario has no redistribution and its Null justification is accepted. Changing
    // one side of a pair is enough to demand a justification.
    Values funding = {{"InOpTotal", v(10)}, {"InAllocTotal", v(10)}, {"InAllocSDC1", v(4)},
                      {"InOpSDC1", v(4)},   {"InAllocSDC2", v(3)},   {"InOpSDC2", v(3)},
                      {"InAllocRs", v(2)},  {"InOpRs", v(2)},        {"InAllocDIS", v(1)},
                      {"InOpDIS", v(1)},    {"InDTSCert", v(1)},     {"InDTSClass", v(0.3)},
                      {"Justification", N}};
    bool hasFunding = true;
    // The second district spreads its 4 units over different columns in each period, so the totals
    // come out at 10 only if the check adds across the unit columns as well as the rows. Columns
    // not named here are stored as 0 by findings().
    std::vector<Values> districts = {
        {{"P1AllocSDC1SeOp", v(6)},
         {"P2AllocSDC1SeOp", v(6)},
         {"P1AllocSDC1Se", v(6)},
         {"P2AllocSDC1Se", v(6)},
         {"InDTSCert", v(0.4)},
         {"InDTSClass", v(0.1)}},
        {{"P1AllocResSpltOp", v(4)},
         {"P2AllocSDC2NseOp", v(4)},
         {"P1AllocDIS", v(4)},
         {"P2AllocSDC1NSe", v(4)},
         {"InDTSCert", v(0.6)},
         {"InDTSClass", v(0.2)}},
    };
    std::vector<Values> transfers;
};

class InfantFundingTest : public vrules::RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        check("InfantFunding", 102);
        allocationColumns_ = valueColumns("InfantFundingAllocation");
    }

    // Rebuilds the three tables from the scenario, runs the check and returns its findings in
    // order. The tables are emptied first, so one fixture can run many scenarios in a row. The
    // input row carries no values of its own: what a case changes reaches the check through the
    // tables.
    std::vector<std::string> findings(const Scenario& s) {
        for (const char* table :
             {"InfantFunding", "InfantFundingAllocation", "InfantFundingTransfer"})
            exec(std::string("DELETE FROM ") + table);
        if (s.hasFunding) insert("InfantFunding", s.funding);
        int district = 0;
        for (const Values& d : s.districts) {
            Values row;
            // Zeros go in first because a Null in a unit column takes the whole row out of that
            // period's sum. The scenario's own values follow and may put a Null back on purpose.
            for (const std::string& c : allocationColumns_) row[c] = v(0);
            // Numbers the districts 1, 2, ... so that the rows of one scenario differ in their
            // key.
            row["SelpaAUDist"] = L(++district);
            row["SelpaAUDistSchoolId"] = L(0);
            for (const auto& [name, value] : d) row[name] = value;
            insert("InfantFundingAllocation", row);
        }
        int pair = 0;
        for (const Values& tr : s.transfers) {
            // TrType gets no default here, so each transfer in a scenario has to state it: 1
            // counts as in, 2 as out.
            Values row = {{"SelpaAU", L(++pair)}, {"SelpaAUSchoolId", L(0)},
                          {"SelpaDist", L(1)},    {"SelpaDistSchoolId", L(0)},
                          {"TrSDC1", v(0)},       {"TrSDC2", v(0)},
                          {"TrRs", v(0)},         {"TrDIS", v(0)}};
            for (const auto& [name, value] : tr) row[name] = value;
            insert("InfantFundingTransfer", row);
        }
        auto errors = validate::ValidateINFANTFUNDING(vtest::makeRows({}, {{}}), nullptr);
        return vtest::findings(*errors);
    }

    std::vector<std::string> allocationColumns_;
};

// The vectors are compared in order, so the cases also fix the sequence of the checks: allocation
// rows present, operated P1 and P2, certificated, classified, then allocated P1 and P2.
TEST_F(InfantFundingTest, TotalsAgainstAllocationsAndTransfers) {
    struct Case {
        const char* name;
        std::function<void(Scenario&)> change;
        std::vector<std::string> findings;
    } cases[] = {
        {"everything adds up", [](Scenario&) {}, {}},
        {"no allocation rows",
         [](Scenario& s) { s.districts.clear(); },
         {kNoAllocation, operated("P1"), operated("P2"), kCertificated, kClassified,
          allocated("P1"), allocated("P2")}},
        {"P-2 operated units off by 0.01",
         [](Scenario& s) { s.districts[1]["P2AllocSDC2NseOp"] = v(4.01); },
         {operated("P2")}},
        {"a Null among one row's P-1 units: that row adds nothing to P-1",
         [](Scenario& s) { s.districts[1]["P1AllocDISOp"] = N; },
         {operated("P1")}},
        {"a Null in every row's P-1 units: both periods count as 0",
         [](Scenario& s) {
             // Neither district uses this column, so the Null changes no figure by itself; it only
             // drops both rows from P-1. P-2 still adds up to 10 in the table, yet it is expected
             // as a finding too.
             s.districts[0]["P1AllocSDC2SeOp"] = N;
             s.districts[1]["P1AllocSDC2SeOp"] = N;
         },
         {operated("P1"), operated("P2")}},
        {"transfers in 10 and 5 and out 15 leave the total; another type counts nowhere",
         [](Scenario& s) {
             // In 10 + 5 = 15 less out 15 is 0, so the 10 allocated still match. If type 3 counted
             // either way, its 7 units would break the balance.
             s.transfers = {{{"TrType", L(1)}, {"TrSDC1", v(10)}},
                            {{"TrType", L(1)}, {"TrRs", v(5)}},
                            {{"TrType", L(2)}, {"TrDIS", v(15)}},
                            {{"TrType", L(3)}, {"TrSDC2", v(7)}}};
         },
         {}},
        {"units transferred in raise the total to allocate",
         [](Scenario& s) {
             // The total to allocate becomes 10 + 0.5 = 10.5 against 10 allocated in both periods.
             // The operated totals take no transfers and stay silent.
             s.transfers = {{{"TrType", L(1)}, {"TrSDC1", v(0.5)}}};
         },
         {allocated("P1"), allocated("P2")}},
        {"P-1 allocated 9.999 of 10",
         [](Scenario& s) { s.districts[1]["P1AllocDIS"] = v(3.999); },
         {allocated("P1")}},
        {"staff that differ",
         [](Scenario& s) {
             // The districts add up to 1 and 0.3, so a difference of 0.01 has to be found, while
             // 0.1 + 0.2 against 0.3 in the base scenario must not be.
             s.funding["InDTSCert"] = v(1.01);
             s.funding["InDTSClass"] = v(0.31);
         },
         {kCertificated, kClassified}},
        {"no row of the SELPA: its values count as 0",
         [](Scenario& s) { s.hasFunding = false; },
         {operated("P1"), operated("P2"), kCertificated, kClassified, allocated("P1"),
          allocated("P2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scenario for each case keeps one case's changes out of the next.
        Scenario s;
        c.change(s);
        EXPECT_EQ(findings(s), c.findings);
    }
}

TEST_F(InfantFundingTest, RedistributionNeedsAJustificationAndDisUnitsNeedStaff) {
    const std::vector<std::string> disRows = {"B-7|A|E|InDTSCert|Certificated|" + kDisStaff,
                                              "B-8|A|E|InDTSClass|Classified|" + kDisStaff};
    // Clears the staff on both sides, districts and SELPA, so lines A-6 and A-7 compare 0 with 0
    // and only the DIS staff rule can report.
    const auto noStaff = [](Scenario& s) {
        for (Values& d : s.districts) d["InDTSCert"] = d["InDTSClass"] = v(0);
        s.funding["InDTSCert"] = s.funding["InDTSClass"] = v(0);
    };
    struct Case {
        const char* name;
        std::function<void(Scenario&)> change;
        std::vector<std::string> findings;
    } cases[] = {
        {"redistributed, justified by blanks only",
         [](Scenario& s) {
             // 3 operated against 2 allocated is the redistribution. InOpTotal stays 10, so the
             // total checks add nothing to the expected row.
             s.funding["InOpRs"] = v(3);
             s.funding["Justification"] = t("   ");
         },
         {kJustification}},
        {"redistributed, without a justification",
         [](Scenario& s) { s.funding["InAllocSDC2"] = v(2.99); },
         {kJustification}},
        {"redistributed and justified",
         [](Scenario& s) {
             s.funding["InOpRs"] = v(3);
             s.funding["Justification"] = t("Two programs merged");
         },
         {}},
        {"a Null on one side of a pair is no redistribution",
         [](Scenario& s) { s.funding["InOpDIS"] = N; },
         {}},
        {"DIS units operated, no DIS staff",
         [&](Scenario& s) {
             noStaff(s);
             // Half a unit moves from SDC1 to DIS: 5.5 + 0.5 keeps the district at 6 and the P-1
             // total at 10, so no operated finding mixes with the staff rows.
             s.districts[0]["P1AllocDISOp"] = v(0.5);
             s.districts[0]["P1AllocSDC1SeOp"] = v(5.5);
         },
         disRows},
        {"DIS units operated with staff",
         [](Scenario& s) {
             // The same shift in P-2, with the staff of the base scenario left in place.
             s.districts[0]["P2AllocDISOp"] = v(0.5);
             s.districts[0]["P2AllocSDC1SeOp"] = v(5.5);
         },
         {}},
        {"no DIS units, no staff", noStaff, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        c.change(s);
        EXPECT_EQ(findings(s), c.findings);
    }
}

TEST_F(InfantFundingTest, AValueThatCannotBeComparedEndsTheCheckAfterEarlierFindings) {
    const std::string failure = vtest::unexpectedRow("InfantFunding");
    Scenario s;
    // The Null total stops the check at its first comparison, so the failure row stands alone.
    s.funding["InOpTotal"] = N;
    EXPECT_EQ(findings(s), std::vector<std::string>{failure});
    // The total is still Null. The missing-allocation finding is made before the comparison, and
    // the failure row is added behind it instead of replacing it.
    s.districts.clear();
    EXPECT_EQ(findings(s), (std::vector<std::string>{kNoAllocation, failure}));
    // DIS units with staff that no row states in full.
    Scenario staff;
    staff.districts[0]["P1AllocDISOp"] = v(0.5);
    staff.districts[0]["P1AllocSDC1SeOp"] = v(5.5);
    // With a Null in each district's classified staff, no row is complete. The SELPA's own value
    // is set to 0 so that no classified difference is expected beside the failure row.
    for (Values& d : staff.districts) d["InDTSClass"] = N;
    staff.funding["InDTSClass"] = v(0);
    EXPECT_EQ(findings(staff), std::vector<std::string>{failure});

    // Input without rows gives an empty recordset, not a null pointer and not a failure row.
    auto errors = validate::ValidateINFANTFUNDING(vtest::makeRows({}, {}), nullptr);
    EXPECT_EQ(errors->RecordCount(), 0);
}

}  // namespace
