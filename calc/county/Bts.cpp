// The county beginning teacher salary worksheet (CTYBTS): total 1 on the preloaded ADA when the
// office's flag bts is set, total 2 on the reported county-program ADA by option one (the state's
// rate) or option two (the office's prior-year total). All five inputs are read once with the
// first row's keys; the Annual period takes the second period's ADA.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The county-program ADA of the attendance report, in the order added.
constexpr std::array kProgramAda = {
    "CountySchoolTuitionFundElementary",
    "CountySchoolTuitionFundHigh",
    "JuvenileHallsHomesCampsElementary",
    "JuvenileHallsHomesCampsHigh",
    "CountyGroupHomeInstitutionPupilsElementary",
    "CountyGroupHomeInstitutionPupilsHigh",
    "CommunitySchoolsPupilsElementary1",
    "CommunitySchoolsPupilsHigh1",
    "CommunitySchoolsPupilsElementary2",
    "CommunitySchoolsPupilsHigh2",
    "CommunitySchoolsPupilsElementary3",
    "CommunitySchoolsPupilsHigh3",
    "OpportunitySchoolsElementary",
    "OpportunitySchoolsHigh",
    "SpecializedSchoolsElementary",
    "SpecializedSchoolsHigh",
    "TechAGNationalResourceElementary",
    "TechAGNationalResourceHigh",
    "AllOtherPupilsElementary",
    "AllOtherPupilsHigh",
    "MandatoryExpelledPupilsElementary",
    "MandatoryExpelledPupilsHigh",
};

// The defaults matter: an office without a row in QVN_LEAS keeps three false flags, and
// calculateRow then stores 0 for both totals.
struct Flags {
    bool bts = false;
    bool option1 = false;
    bool option2 = false;
};

// A flag that was never set (Null) reads as not set.
bool flagOf(ado::Recordset& leas, const char* column) {
    // Null is tested first because a VB-style numeric conversion does not accept Null. Whatever
    // else converts to a nonzero number counts as set, so 1 and the VB True value -1 read alike.
    const Variant value = leas.Value(column);
    return !value.isNull() && vb::CDbl(value) != 0;
}

// Takes the first row in district and school order when several match, so the ORDER BY decides
// which flags count.
Flags flagsOf(WorksheetConnection& db, ado::Recordset& rs) {
    auto leas = db.query(
        "SELECT bts, btsOp1, btsOp2 FROM QVN_LEAS WHERE LEA_Type = 2 AND County_ID=" +
        KeyText(rs.Value("COUNTY_ID")) + " AND Fiscal_Year=" + KeyText(rs.Value("FISCAL_YEAR")) +
        " ORDER BY School_District_ID, School_ID");
    Flags flags;
    if (!leas->IsEOF())
        flags = {flagOf(*leas, "bts"), flagOf(*leas, "btsOp1"), flagOf(*leas, "btsOp2")};
    db.close(leas);
    return flags;
}

Variant orZero(const Variant& value) {
    return value.isNull() ? Zero() : value;
}

// Filled once by the setup step and shared by the rows. calculateRow reads these recordsets
// without moving them, so each row sees the same current record.
struct Inputs {
    Flags flags;
    std::shared_ptr<ado::Recordset> param, preload, attCoe;
    Variant communityTotal;  // county community school and special-education ADA
};

void calculateRow(ado::Recordset& rs, const Inputs& in) {
    ado::Recordset& param = *in.param;
    ado::Recordset& preload = *in.preload;
    const Variant inflation = Put(rs, "InflIncrease", orZero(DecOf(param, "BTSCola")));

    Variant total1 = Zero();
    if (in.flags.bts) {
        const Variant rate = Put(rs, "FundRateADA", orZero(DecOf(param, "FundRateADA")));
        // The increase is rounded to cents before it is multiplied by the ADA, and moving that
        // rounding changes the result. A rate of 251 times 0.0213 is 5.3463, kept as 5.35; with an
        // ADA of 1000.4 that gives 5352.14, stored as 5352. Unrounded, it would give 5348.
        const Variant increase = Put(rs, "IncFund", RoundValue(rate * inflation, 2));
        const Variant ada = Put(rs, "ADAP21", orZero(DecOf(preload, "PYADAP22")));
        const Variant county = Put(rs, "TotCtyIncFund", RoundValue(increase * ada, 0));
        const Variant rocpAda = Put(rs, "RocpP2ADA", orZero(DecOf(preload, "P2ROCPADA")));
        const Variant rocp = Put(rs, "TotRocpIncFund", RoundValue(increase * rocpAda, 0));
        total1 = Put(rs, "TotBts1", county + rocp);
    } else {
        // Without the flag the columns of part one are cleared, so no figures from an earlier
        // calculation stay in the row. TotBts1 stands last, which leaves its value in total1.
        for (const char* column : {"IncFund", "FundRateADA", "ADAP21", "TotCtyIncFund", "RocpP2ADA",
                                   "TotRocpIncFund", "TotBts1"})
            total1 = Put(rs, column, Zero());
    }

    // Cleared before the options are looked at, because each option fills just one of
    // OptionOneRate and PYTotBts2. The column of the option not taken thus ends as 0.
    Put(rs, "OptionOneRate", Zero());
    Put(rs, "PYTotBts2", Zero());
    Put(rs, "IncFund2", Zero());
    Variant total2 = Zero();
    if (in.flags.option1 || in.flags.option2) {
        const Variant cola = Put(rs, "COLA", orZero(DecOf(param, "BTSCola")));
        Variant increase;
        // Option one wins when both flags are set. The two options differ only in the base that is
        // multiplied by the COLA; from here on the increase is used in the same way.
        if (in.flags.option1) {
            const Variant rate = Put(rs, "OptionOneRate", orZero(DecOf(param, "OptionOneRate")));
            increase = Put(rs, "IncFund2", RoundValue(rate * cola, 2));
        } else {
            const Variant prior = Put(rs, "PYTotBts2", orZero(DecOf(preload, "PYTotBts2")));
            increase = Put(rs, "IncFund2", RoundValue(prior * cola, 2));
        }
        ado::Recordset& attCoe = *in.attCoe;
        const bool hasAttCoe = !attCoe.IsEOF();
        // The community total is the starting value, so an office without an attendance row is
        // still funded on it, with a ROC/P ADA of 0.
        Variant ada = in.communityTotal;
        Variant rocpAda = Zero();
        if (hasAttCoe) {
            // Each column goes through orZero on its own, so one empty program does not turn the
            // whole sum into Null.
            Variant programs = Zero();
            for (const char* column : kProgramAda)
                programs = programs + orZero(DecOf(attCoe, column));
            ada = programs + in.communityTotal;
            rocpAda = orZero(DecOf(attCoe, "ROCPElementary")) + orZero(DecOf(attCoe, "ROCPHigh"));
        }
        ada = Put(rs, "ADAP22", orZero(ada));
        const Variant county =
            Put(rs, "TotCtyIncFund2", RoundValue(orZero(increase) * orZero(ada), 0));
        rocpAda = Put(rs, "RocpP2ADA2", orZero(rocpAda));
        // Cents kept here, unlike the other three parts.
        const Variant rocp = Put(rs, "TotRocpIncFund2", RoundValue(increase * rocpAda, 2));
        total2 = Put(rs, "TotBts2", county + rocp);
    } else {
        // The COLA is still shown in the row although neither option uses it here; the amounts of
        // part two are cleared.
        Put(rs, "COLA", DecOf(param, "BTSCola"));
        for (const char* column :
             {"IncFund2", "ADAP22", "TotCtyIncFund2", "RocpP2ADA2", "TotRocpIncFund2", "TotBts2"})
            total2 = Put(rs, column, Zero());
    }
    Put(rs, "TotBTS", total1 + total2);
}

}  // namespace

bool CalcCTYBTS(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        // The connection and the inputs are held by shared pointers because the returned step
        // captures them. They must outlive this setup function, since the recordsets are read
        // again for each row.
        auto db = std::make_shared<WorksheetConnection>();
        auto in = std::make_shared<Inputs>();
        in->flags = flagsOf(*db, rs);
        in->param = db->query(ParamOfYear(rs));
        in->preload = db->query(PreloadOfLea(rs, 2, " AND ROP=0 and lea_type = 2"));
        // The Annual period works on the second period's ADA.
        const bool annual = vb::CLng(rs.Value("PERIOD_ID")) == 3;
        in->attCoe = db->query("SELECT * FROM ATTCOE" +
                               (annual ? BuildWhereFyP2Lea(rs) : BuildWhereFyPeriodLea(rs)));
        const std::string county = KeyText(rs.Value("COUNTY_ID"));
        const std::string year = KeyText(rs.Value("FISCAL_YEAR"));
        // Must follow the same period choice as the attendance query above, because the two ADA
        // figures are added together. For period 3 both read period 2.
        const std::string period = annual ? "2" : KeyText(rs.Value("PERIOD_ID"));
        auto community = db->query(
            "SELECT sum(TotalADAElementary + TotalADAHigh) as ATTCOECCSETOT FROM ATTCOECCSE"
            " WHERE Res_County_ID=" +
            county + " AND Period_ID=" + period + " AND Fiscal_Year=" + year);
        // A sum without GROUP BY returns one row even when nothing matches, and its value is then
        // Null. orZero is therefore what covers a county without community school rows.
        in->communityTotal =
            community->IsEOF() ? Zero() : orZero(DecOf(*community, "ATTCOECCSETOT"));
        // Its one figure has been copied out, so this recordset can go; param, preload and attCoe
        // stay open for calculateRow.
        db->close(community);
        return [&rs, db, in] { calculateRow(rs, *in); };
    });
}

}  // namespace calc
