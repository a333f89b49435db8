// The infant funding allocation worksheet (INFANTFUNDINGBP): the infant funding that a SELPA's
// administrative unit allocates to one member district, on the row current on entry alone. The
// P-1 and P-2 allocated and operated units of the district's allocation row are averaged; each
// category is funded on the lesser of the two at the prior-year rate raised by the cost of living,
// plus support services at the severe or non-severe ratio. Nothing is rounded.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/Programs.h"

namespace calc {

namespace {

using vb::Variant;

// The unit categories of the allocation page, lines B-1 to B-6.
constexpr std::array<const char*, 6> kCategories = {"SDC1Se",  "SDC2Se",  "SDC1NSe",
                                                    "SDC2Nse", "ResSplt", "DIS"};

std::string units(const char* period, const char* category, bool operated) {
    return std::string(period) + "Alloc" + category + (operated ? "Op" : "");
}

// The funding lines: units on the lesser of allocated and operated, at the sum of the rates.
struct Funded {
    const char* column;
    const char* category;
    const char* rate;
    const char* aideRate;  // nullptr: the rate alone
};
constexpr std::array<Funded, 6> kFunded = {{
    {"C1", "SDC1Se", "CYSDCrate", "CY1AideRate"},
    {"C2", "SDC2Se", "CYSDCrate", "CY2AideRate"},
    {"C6", "SDC1NSe", "CYSDCrate", "CY1AideRate"},
    {"C7", "SDC2Nse", "CYSDCrate", "CY2AideRate"},
    {"C11", "ResSplt", "CYRSPrate", "CY1AideRate"},
    {"C14", "DIS", "CYDISrate", nullptr},
}};

void calculateRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& alloc,
                  ado::Recordset& selpa) {
    Put(rs, "CY1AideRate", DecOf(param, "COLAAides") + DecOf(selpa, "Aiderate"));
    Put(rs, "CYDISrate", DecOf(param, "COLADIS") + DecOf(selpa, "DISrate"));
    for (const char* period : {"P1", "P2"})
        for (bool operated : {false, true})
            for (const char* c : kCategories)
                Put(rs, units(period, c, operated), DecOf(alloc, units(period, c, operated)));
    const Variant two = Variant::Integer(2);
    for (bool operated : {false, true})
        for (const char* c : kCategories) {
            if (operated && std::string(c) == "DIS") continue;  // from the DIS staff below
            Put(rs, units("P1P2", c, operated),
                (DecOf(alloc, units("P1", c, operated)) + DecOf(alloc, units("P2", c, operated))) /
                    two);
        }
    Put(rs, "P1P2AllocDISOp",
        DecOf(alloc, "InDTSCert") +
            DecOf(alloc, "InDTSClass") * (DecOf(rs, "CY1AideRate") / DecOf(rs, "CYDISrate")));
    for (bool operated : {false, true}) {
        Variant total = Zero();
        for (const char* c : kCategories) total = total + DecOf(rs, units("P1P2", c, operated));
        Put(rs, operated ? "P1P2TotalOp" : "P1P2TotalAlloc", total);
    }

    rs.setValue("Actual_county", selpa.Value("County_Id"));
    rs.setValue("SchoolDistrictName",
                Variant::Concat(selpa.Value("SchoolDistrictName"), Variant(std::string())));
    const Variant sdc = Put(rs, "SDCrate", DecOf(selpa, "SDCrate"));
    Put(rs, "CYSDCrate", DecOf(param, "COLASDC") + sdc);
    const Variant rsp = Put(rs, "RSPrate", DecOf(selpa, "RSPrate"));
    Put(rs, "CYRSPrate", DecOf(param, "COLARSP") + rsp);
    Put(rs, "DISrate", DecOf(selpa, "DISrate"));
    Put(rs, "Aiderate", DecOf(selpa, "Aiderate"));
    Put(rs, "CY2AideRate", DecOf(rs, "CY1AideRate") * two);
    for (const char* ratio : {"SSR", "NSSSR", "SSSR"}) Put(rs, ratio, DecOf(selpa, ratio));

    for (const Funded& f : kFunded) {
        const Variant funded =
            LesserOf(DecOf(rs, units("P1P2", f.category, false)), DecOf(rs, units("P1P2", f.category, true)));
        const Variant rate =
            f.aideRate ? DecOf(rs, f.rate) + DecOf(rs, f.aideRate) : DecOf(rs, f.rate);
        Put(rs, f.column, funded * rate);
    }
    const Variant severe = DecOf(selpa, "SSSR");
    const Variant nonSevere = DecOf(selpa, "NSSSR");
    const auto withSupport = [&](const char* sum, const char* a, const char* b, const char* support,
                                 const Variant& ratio, const char* total) {
        const Variant base = sum ? Put(rs, sum, DecOf(rs, a) + DecOf(rs, b)) : DecOf(rs, a);
        Put(rs, total, base + Put(rs, support, base * ratio));
    };
    withSupport("C3", "C1", "C2", "C4", severe, "C5");
    withSupport("C8", "C6", "C7", "C9", nonSevere, "C10");
    withSupport(nullptr, "C11", nullptr, "C12", nonSevere, "C13");
    withSupport(nullptr, "C14", nullptr, "C15", nonSevere, "C16");
    Put(rs, "C17", DecOf(rs, "C5") + DecOf(rs, "C10") + DecOf(rs, "C13") + DecOf(rs, "C16"));

    for (const char* cola : {"COLASDC", "COLARSP", "COLADIS", "COLAAides"})
        Put(rs, cola, DecOf(param, cola));
}

}  // namespace

bool CalcINFANTFUNDINGBP(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::RowOnEntryAlone, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        const std::string allocation = BuildWhereSelpaAu(rs);
        const std::string member = BuildWhereSelpaAuLea(rs);
        auto param = db->query(ParamOfYear(rs));
        auto alloc = db->query("SELECT * FROM InfantFundingAllocation" + allocation);
        auto selpa = db->query("SELECT * FROM LeaSelpaParams" + member);
        return [&rs, db, param, alloc, selpa] { calculateRow(rs, *param, *alloc, *selpa); };
    });
}

}  // namespace calc
