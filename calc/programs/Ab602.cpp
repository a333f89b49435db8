// The AB 602 apportionment worksheet (AB602) of a SELPA. Param, the SELPA's directory row (is it
// a necessary small SELPA), its SELPA parameters and its out-of-home care entitlement are read
// once with the first row's keys and serve every row. The lines are computed in the form's order,
// each reading back the lines it uses from the row; only the necessary small SELPA adjustment is
// rounded.

#include <array>
#include <functional>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/Programs.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::Variant;

// The percentage by which the base rates are raised (A7).
const char* const kRaisePercent = "2.41";
// The share of the decline amount a declining necessary small SELPA keeps.
const char* const kDecliningShare = "0.4";
// Compared with each row's own PERIOD_ID in line A80.
constexpr int kAnnualPeriod = 3;
// QVN_LEAS.NSSELPA of a necessary small SELPA.
constexpr int kNecessarySmallSelpa = -1;

// Filled once before the first row is computed and then shared by all rows. The formulas read the
// first row of each recordset and do not move it.
struct Sources {
    std::shared_ptr<ado::Recordset> param, selpa, outOfHome;
    bool necessarySmall = false;
};

// What a line's formula reads: earlier lines of the row, the sources.
struct Lines {
    // Both members are references, so a Lines must not outlive the row set or the Sources it was
    // built on.
    ado::Recordset& rs;
    const Sources& s;
    // Reads the row afresh at each use, so a formula sees what earlier lines have just put there.
    // Columns that the table does not compute, such as A1, A21 to A23, A27, A35 and A44, are
    // inputs already in the row.
    Variant operator[](const char* line) const { return DecOf(rs, line); }
    Variant selpa(const char* column) const { return DecOf(*s.selpa, column); }
    Variant param(const char* column) const { return DecOf(*s.param, column); }
};

// False when either side is Null, as in lt, so an empty figure takes the else branch of the
// formulas.
bool gt(const Variant& a, const Variant& b) {
    return holds(Variant::Gt(a, b));
}
bool lt(const Variant& a, const Variant& b) {
    return holds(Variant::Lt(a, b));
}
// Both values are computed before the call, whichever is chosen. A formula that may fail when the
// test is false, such as a division, needs the ?: operator instead, as in A19.
Variant ifElse(bool test, const Variant& a, const Variant& b) {
    return test ? a : b;
}
const Variant& zero() {
    static const Variant z = Zero();
    return z;
}
Variant hundred() {
    return Variant::Integer(100);
}
Variant one() {
    return Variant::Integer(1);
}

// One computed line: the column it is written to and the formula that gives its value.
struct Line {
    const char* column;
    std::function<Variant(const Lines&)> value;
};

// The lines in the order they are computed.
const std::array<Line, 72>& lines() {
    // A line must stand below every computed line it reads, or it would pick up the value the row
    // held before; A85 may follow A28 out of number because only A76 reads it. The array size has
    // to match the entries: one too many does not compile, and one too few leaves an entry with a
    // null column and an empty function, which throws when called.
    static const std::array<Line, 72> kLines = {{
        {"A2", [](const Lines& l) { return l.selpa("TotalK12ADA"); }},
        {"A3", [](const Lines& l) { return l.selpa("TotalADA"); }},
        {"A4", [](const Lines& l) { return GreaterOf(l["A1"], l["A2"]); }},
        {"A5", [](const Lines& l) { return GreaterOf(l["A2"], l["A3"]); }},
        {"A6", [](const Lines& l) { return l.selpa("Str"); }},
        {"A7", [](const Lines&) { return DecimalOf(kRaisePercent); }},
        {"A8", [](const Lines& l) { return l["A6"] * l["A7"] / hundred(); }},
        {"A9", [](const Lines& l) { return l["A6"] + l["A8"]; }},
        {"A10", [](const Lines& l) { return l.selpa("SupplementtoBaseRate"); }},
        {"A11", [](const Lines& l) { return l.selpa("IncidenceMultiplier"); }},
        {"A12", [](const Lines& l) { return l.selpa("AllFundsEntitlement"); }},
        {"A14", [](const Lines& l) { return l.selpa("SuppBase"); }},
        {"A15", [](const Lines& l) { return l.selpa("COLAperK12ADA"); }},
        {"A17", [](const Lines& l) { return l.selpa("DecGrowth"); }},
        {"A18", [](const Lines& l) { return l["A12"] + l["A14"] + l["A15"] + l["A17"]; }},
        {"A19",
         [](const Lines& l) {
             // A stored base rate above 0 wins; a Null, 0 or negative one gives way to the
             // quotient. With A18 = 1,000,000 and A5 = 2,000 that is 500. The test on A5 keeps the
             // division from meeting 0.
             const Variant base = l.selpa("BaseRate0203");
             if (gt(base, zero())) return base;
             return gt(l["A5"], zero()) ? l["A18"] / l["A5"] : zero();
         }},
        {"A20", [](const Lines& l) { return l["A5"] * l["A19"]; }},
        {"A24", [](const Lines& l) { return l["A21"] + l["A22"] + l["A23"]; }},
        {"A25",
         [](const Lines& l) { return ifElse(gt(l["A20"], l["A24"]), l["A20"] - l["A24"], zero()); }},
        {"A26",
         [](const Lines& l) { return ifElse(lt(l["A20"], l["A24"]), l["A20"] - l["A24"], zero()); }},
        {"A28",
         [](const Lines& l) {
             // A25 and A26 split the difference A20 - A24 by its sign, so at most one of them is
             // not 0. A surplus is multiplied by A27, a shortfall is taken whole: with A24 = 1,000
             // and A27 = 0.9, A20 = 1,100 gives 90 and A20 = 900 gives -100.
             Variant v = zero();
             if (gt(l["A25"], zero())) v = l["A27"] * l["A25"];
             if (lt(l["A26"], zero())) v = l["A26"];
             return v;
         }},
        {"A85", [](const Lines& l) { return l["A28"]; }},
        {"A29", [](const Lines& l) { return l["A5"] * l["A10"]; }},
        {"A31", [](const Lines& l) { return l["A2"] * l["A8"]; }},
        {"A32", [](const Lines& l) { return l["A8"] * l["A11"]; }},
        {"A33", [](const Lines& l) { return l["A32"] * l["A5"]; }},
        {"A34", [](const Lines& l) { return l["A31"] + l["A33"]; }},
        {"A36", [](const Lines& l) { return l["A34"] * l["A35"]; }},
        {"A37",
         [](const Lines& l) { return ifElse(gt(l["A4"], l["A5"]), l["A4"] - l["A5"], zero()); }},
        {"A38", [](const Lines& l) { return l["A9"] * l["A37"]; }},
        {"A39", [](const Lines& l) { return l["A9"] * l["A11"]; }},
        {"A40", [](const Lines& l) { return l["A37"] * l["A39"]; }},
        {"A41", [](const Lines& l) { return l["A38"] + l["A40"]; }},
        {"A42",
         [](const Lines& l) { return ifElse(lt(l["A4"], l["A5"]), l["A4"] - l["A5"], zero()); }},
        {"A43", [](const Lines& l) { return l["A42"] * l.selpa("BaseRate"); }},
        {"A45",
         [](const Lines& l) {
             // A37 and A42 split A4 - A5 by its sign, so growth (A41) and decline (A43) do not
             // both apply to one row. With A4 = 990, A5 = 1,000 and a BaseRate of 500, A43 is
             // -5,000 and A41 is 0, so A45 is -5,000. Only growth is multiplied by A44.
             Variant v = zero();
             if (holds(Variant::Ne(l["A43"], zero()))) v = l["A43"];
             const Variant growth = l["A41"] * l["A44"];
             if (holds(Variant::Ne(growth, zero()))) v = growth;
             return v;
         }},
        {"A46", [](const Lines& l) { return (l["A11"] + one()) * l["A9"]; }},
        {"A47",
         [](const Lines& l) {
             // A32 is already A8 times the multiplier A11, so A11 is not applied again here.
             return l["A8"] + l["A19"] + l["A32"] - l.selpa("SuppEq200102");
         }},
        {"A48",
         [](const Lines& l) {
             // Takes the greater of A9 and A47 away from A46. With A9 = 500 and A11 = 0.1, A46 is
             // 550; an A47 of 520 leaves 30, one of 480 leaves 50. The result falls below 0 when
             // A47 exceeds A46, which A49 deals with.
             if (!gt(l["A11"], zero())) return zero();
             return gt(l["A9"], l["A47"]) ? l["A46"] - l["A9"] : l["A46"] - l["A47"];
         }},
        {"A49",
         [](const Lines& l) {
             // Multiplies by the lesser of A4 and A5, then turns a negative product into 0. A Null
             // product is not below 0 and stays Null.
             const Variant v = lt(l["A4"], l["A5"]) ? l["A48"] * l["A4"] : l["A48"] * l["A5"];
             return ifElse(lt(v, zero()), zero(), v);
         }},
        {"A51", [](const Lines& l) { return l["A49"] * l["A50"]; }},
        {"A52", [](const Lines& l) { return l.selpa("PSRSRate"); }},
        {"A53", [](const Lines& l) { return l["A52"] * (one() + l["A7"] / hundred()); }},
        {"A54", [](const Lines& l) { return l.param("SelpaAB602NSSADAThreshold"); }},
        {"A55",
         [](const Lines& l) {
             // Only the distance up to the threshold counts, and only for a necessary small SELPA:
             // a threshold of 15,000 and an A1 of 14,000 give 1,000. An A1 at or above the
             // threshold gives 0.
             return ifElse(gt(l["A54"], l["A1"]) && l.s.necessarySmall, l["A54"] - l["A1"], zero());
         }},
        {"A56", [](const Lines& l) { return l["A53"] * l["A55"]; }},
        {"A58", [](const Lines& l) { return l["A56"] * l["A57"]; }},
        {"A59", [](const Lines& l) { return l["A1"] * l["A53"]; }},
        {"A61", [](const Lines& l) { return l["A59"] * l["A60"]; }},
        {"A62", [](const Lines& l) { return l["A58"] + l["A61"]; }},
        {"A63", [](const Lines& l) { return l.selpa("LowIncidence"); }},
        {"A64", [](const Lines& l) { return l.param("SelpaAB602LowIncidenceRate"); }},
        {"A65", [](const Lines& l) { return l["A63"] * l["A64"]; }},
        {"OutOfHomeEntitlement",
         [](const Lines& l) { return FirstOr(*l.s.outOfHome, "Total", zero()); }},
        {"OutOfHomeApportionment",
         [](const Lines& l) { return l["OutOfHomeEntitlement"] * l["OutOfHomeProration"]; }},
        {"PyFundingNssDeclining",
         [](const Lines& l) {
             // The sign of A45 marks the decline, so this line has to come after A45. A SELPA that
             // is growing, unchanged or not necessary small gets 0.
             return ifElse(l.s.necessarySmall && lt(l["A45"], zero()), l.selpa("PyFunding"),
                           zero());
         }},
        {"CyFundingNssDeclining",
         [](const Lines& l) { return l["A24"] + l["A28"] + l["A36"] + l["A45"]; }},
        {"AdjustmentNssDeclining",
         [](const Lines& l) {
             // Equal funding in both years gives 0, since the comparison is strict.
             return ifElse(gt(l["PyFundingNssDeclining"], l["CyFundingNssDeclining"]),
                           vb::RoundValue(DecimalOf(kDecliningShare) * l["A43"], 2), zero());
         }},
        {"MentalHealthRate", [](const Lines& l) { return l.param("MentalHealthRate"); }},
        {"MentalHealthApportionment",
         [](const Lines& l) { return l["MentalHealthRate"] * l["A2"]; }},
        {"A69", [](const Lines& l) { return l.selpa("NPSECPEntitlement"); }},
        {"A71", [](const Lines& l) { return l["A69"] * l["A70"]; }},
        {"A72", [](const Lines& l) { return l["A29"]; }},
        {"A73", [](const Lines& l) { return l["A36"]; }},
        {"A74", [](const Lines& l) { return l["A45"]; }},
        {"A75", [](const Lines& l) { return l["A51"]; }},
        {"A76",
         [](const Lines& l) { return l["A72"] + l["A73"] + l["A74"] + l["A85"] + l["A75"]; }},
        {"A77", [](const Lines& l) { return l["A62"]; }},
        {"A78", [](const Lines& l) { return l["A65"]; }},
        // At Annual the current-year funding again, beside the lines that A76 already holds.
        {"A80",
         [](const Lines& l) {
             // PERIOD_ID is read from the row being computed, so rows of different periods in one
             // set are told apart although the sources were read with the first row's keys.
             return ifElse(holds(Variant::Eq(l.rs.Value("PERIOD_ID"), Variant::Long(kAnnualPeriod))),
                           l["CyFundingNssDeclining"], zero());
         }},
        {"A83", [](const Lines& l) { return l["AdjustmentNssDeclining"]; }},
        {"A84",
         [](const Lines& l) {
             // Stands last because it gathers lines from the whole table. A Null in one of the
             // terms makes the total Null.
             return l["A76"] + l["A77"] + l["A78"] + l["OutOfHomeApportionment"] + l["A80"] +
                    l["A83"] + l["MentalHealthApportionment"];
         }},
    }};
    return kLines;
}

}  // namespace

// The outer lambda does the reading once and returns the step that computes a row; walkRows is
// given both through that one callable.
bool CalcAB602(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        // Held by shared_ptr because the returned step needs the connection after this lambda has
        // ended, and a WorksheetConnection cannot be copied.
        auto db = std::make_shared<WorksheetConnection>();
        const std::string lea = BuildWhereFyLea(rs);
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        auto s = std::make_shared<Sources>();
        s->param = db->query(ParamOfYear(rs));
        // More conditions are appended with "and", so lea must already hold a complete WHERE
        // clause.
        auto directory = db->query("SELECT NSSELPA FROM qvn_leas " + lea +
                                   " and lea_type = 5 and stat_type = 'OPEN'");
        // IsEOF is tested first, so the column is read only when there is a row. No open directory
        // row, or a Null NSSELPA, counts as not necessary small.
        s->necessarySmall = !directory->IsEOF() &&
                            holds(Variant::Eq(directory->Value("NSSELPA"),
                                              Variant::Long(kNecessarySmallSelpa)));
        // The flag has been taken, so this recordset can go now; the other three stay open for the
        // row step.
        db->close(directory);
        s->selpa = db->query("SELECT * FROM LeaSelpaParams " + lea);
        // This recordset may be empty, since its one reader goes through FirstOr. The param and
        // selpa columns are read without such a test and need a row.
        s->outOfHome = db->query("Select * from SelpaOutOfHomeReport " + leaPeriod);
        // The step must hold db as well as s: when the last owner of the connection goes, its
        // destructor closes the recordsets that s points to.
        return [&rs, db, s] {
            const Lines l{rs, *s};
            // Each value is written before the next formula runs, which is what lets the formulas
            // refer to earlier lines by column name.
            for (const Line& line : lines()) Put(rs, line.column, line.value(l));
        };
    });
}

}  // namespace calc
