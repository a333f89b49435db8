// Base_Revenue (BaseRevenue.h): the rows of the step by form number, then the common tail
// (an added row where none is stored, the name fixes, the parameters, the calculation, the save
// and the certification keys).

#include "app/batch/BaseRevenue.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "ado/Transaction.h"
#include "app/data/ParamQuery.h"
#include "app/data/WideRowWriter.h"
#include "app/data/modValidationCalculation.h"
#include "app/status/CertKeys.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::batch {

namespace {

using paramquery::num;

// A worksheet whose rows are rebuilt from a source table joined with the directory: delete, then
// INSERT ... SELECT, then the re-read.
struct RowSource {
    int16_t form;
    bool ownRows;  // 318: the district's own residence rows (DenialCode = the district)
    const char* columns;
    const char* select;  // "{district}" stands for the step's district
    const char* from;
    const char* where;
    bool deniedKey;  // the key line takes the charter schools whose DeniedLEA is the district
};

const RowSource kRowSources[] = {
    {7, true,
     " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, res_County_ID, "
     "res_School_District_ID,res_County_name, Res_School_District_Name )",
     "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
     "b.res_County_ID, b.res_School_District_ID,b.res_County_name, b.RES_SCHOOL_DISTRICT_NAME",
     "FROM QVN_LEAS as A INNER JOIN Att_Sd_BS as b ON (a.SCHOOL_district_ID = "
     "b.SCHOOL_district_ID and A.County_ID = B.County_ID and A.Fiscal_Year = B.Fiscal_Year)",
     "where a.stat_type='OPEN' and a.lea_type = 3", false},
    {318, true,
     " ( Fiscal_Year, Period_ID, County_ID, school_id , School_District_ID,  res_County_ID, "
     "res_School_District_ID,res_County_name, Res_School_District_Name )",
     "SELECT distinct A.Fiscal_Year, Period_ID, A.County_ID, 0 ,A.School_District_ID,  "
     "b.res_County_ID, b.res_School_District_ID,b.res_County_name, b.RES_SCHOOL_DISTRICT_NAME",
     "FROM QVN_LEAS as A INNER JOIN AdaCsBa as b ON (a.SCHOOL_district_ID = "
     "b.SCHOOL_district_ID and A.County_ID = B.County_ID and A.Fiscal_Year = B.Fiscal_Year)",
     "where a.stat_type='OPEN' and a.lea_type = 3", false},
    {318, false,
     " ( Fiscal_Year, Period_ID, County_ID, school_id , School_District_ID,  res_County_ID, "
     "res_School_District_ID,res_County_name, Res_School_District_Name )",
     "SELECT distinct A.Fiscal_Year, Period_ID, A.County_ID, 0 ,{district} ,  b.res_County_ID, "
     "b.res_School_District_ID,b.res_County_name, b.RES_SCHOOL_DISTRICT_NAME",
     "FROM QVN_LEAS as A INNER JOIN AdaCsBa as b ON ((a.SCHOOL_district_ID = "
     "b.SCHOOL_district_ID or a.DeniedLEA = b.SCHOOL_district_ID) and A.County_ID = B.County_ID "
     "and A.Fiscal_Year = B.Fiscal_Year)",
     "where a.stat_type='OPEN' and a.lea_type = 4", true},
};

// The forms whose rows are rebuilt from the charter entry tables and worksheets, and the SELPA
// forms: this program does not prepare their rows yet, so their steps fail.
bool rowsNotBuilt(int16_t form) {
    static const int16_t forms[] = {3,  4,  6,  8,  11, 12, 18, 34,  51, 52,
                                    53, 54, 60, 69, 71, 74, 75, 100, 317};
    return (form >= 300 && form <= 315) ||
           std::find(std::begin(forms), std::end(forms), form) != std::end(forms);
}

// Tables written through the wide-row writer.
bool isWideTable(const std::string& table) {
    static const char* const tables[] = {"ADARLR",
                                         "ADARLNR",
                                         "ADATRACKEHS",
                                         "ADATRACKBGU",
                                         "ADATRACKRL",
                                         "ADATRACKBGCOE",
                                         "CATBLKFUNDBGCOETRACK",
                                         "CATBLKFUNDBGUTRACK",
                                         "CATBLKFUNDEHSTRACK",
                                         "CATBLKFUNDRLTRACK",
                                         "ADAATTCOECHCSSE"};
    const std::string upper = vb::UCase(table);
    return std::any_of(std::begin(tables), std::end(tables),
                       [&](const char* t) { return upper == t; });
}

std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), value);
    return text;
}

class Step {
  public:
    Step(const ado::ConnectionPtr& conn, const RunOptions& options, const StepArgs& args)
        : conn_(conn), o_(options), a_(args) {}

    StepResult run(const Calculator& calculate) {
        if (rowsNotBuilt(a_.formNo))
            return {StepOutcome::Failed,
                    "the rows of form " + num(a_.formNo) + " are not prepared by this program"};
        ado::Transaction transaction(conn_);
        const std::optional<std::string> reread = prepare();
        auto rows = paramquery::readDetached(conn_, *reread);
        if (rows->IsEOF()) {
            if (rebuilt()) {
                transaction.commit();  // the delete stands: the district has no such rows
                return {StepOutcome::NoRows, {}};
            }
            addRow(*rows);
            save(*rows);
            rows = paramquery::readDetached(conn_, *reread);
        }
        fixNames(*rows);
        std::string note;
        if (!calculate(a_.table, rows, parameters(), &note))
            return {StepOutcome::Failed,
                    note.empty() ? "the calculation of " + a_.table + " failed" : note};
        save(*rows, true);
        app::SetCertKeysInRs(a_.table, rows, false);
        save(*rows, true);
        transaction.commit();
        return {StepOutcome::Saved, {}, notes_};
    }

  private:
    bool charterRun() const { return o_.batchType == kCharterType; }
    bool rebuilt() const { return a_.formNo == 7 || a_.formNo == 318; }

    std::string yearPeriod() const {
        return " WHERE FISCAL_YEAR = " + num(o_.year) + " AND PERIOD_ID = " + num(o_.period);
    }

    // The rows of the step: the re-read statement, after the rebuild where the form has one.
    std::optional<std::string> prepare() {
        const std::string county = " AND COUNTY_ID = " + num(o_.county);
        const std::string district = " AND SCHOOL_DISTRICT_ID = " + num(a_.district);
        const std::string table = "SELECT * FROM  " + a_.table;
        switch (a_.formNo) {
            case 7:
            case 318:
                return rebuild();
            case 31:
                return table + yearPeriod() + district +
                       " AND school_id = 0 and ROP = " + num(a_.rocp) + county +
                       " and ROP_DISTRICT = " + num(a_.rocpDist);
            case 32:
            case 33:
                return table + yearPeriod() + district + " AND ROP = " + num(a_.rocp) + county;
            case 36:
                return table + yearPeriod() + district + " AND SCHOOL_ID = " + num(a_.school) +
                       " AND ROP = " + num(a_.rocp) + " AND ROP_DISTRICT = " + num(a_.rocpDist) +
                       county;
            case 64:
            case 65:
                return table + yearPeriod() + district + " AND SCHOOL_ID = " + num(a_.school) +
                       county;
            case 66:
                return table + yearPeriod() + district + " AND SCHOOL_ID = " + num(a_.school) +
                       " AND Type = " + num(a_.feFhType) + county;
            case 37:
            case 63:
                if (charterRun())
                    return table + yearPeriod() + " AND SCHOOL_ID = " + num(a_.school) + " " +
                           county;
                [[fallthrough]];
            default:
                return table + yearPeriod() + district + " AND SCHOOL_ID = 0" + county;
        }
    }

    std::string rebuild() {
        const bool own = a_.formNo == 7 || a_.denialCode == a_.district;
        const RowSource* source = nullptr;
        for (const RowSource& s : kRowSources)
            if (s.form == a_.formNo && s.ownRows == own) source = &s;
        const std::string key =
            " WHERE Fiscal_Year=" + num(o_.year) + "  AND Period_ID=  " + num(o_.period) +
            " AND County_ID=" + num(o_.county) + " AND School_District_ID= " + num(a_.district);
        paramquery::execute(conn_, "DELETE FROM " + a_.table + key);
        const std::string d = num(a_.district);
        const std::string filter =
            source->deniedKey
                ? " AND A.FISCAL_YEAR = " + num(o_.year) + " AND PERIOD_ID = " + num(o_.period) +
                      " AND (A.SCHOOL_DISTRICT_ID = " + d + " or a.DeniedLEA = " + d +
                      ") AND A.COUNTY_ID = " + num(o_.county)
                : " AND A.FISCAL_YEAR = " + num(o_.year) + " AND PERIOD_ID = " + num(o_.period) +
                      " AND A.SCHOOL_DISTRICT_ID = " + d + " AND A.COUNTY_ID = " + num(o_.county);
        paramquery::execute(conn_, "INSERT INTO " + a_.table + source->columns + "\r" +
                                       replaced(source->select, "{district}", d) + "\r" +
                                       source->from + "\r" + source->where + "\r" + filter);
        return "SELECT * FROM " + a_.table + key;
    }

    void addRow(ado::Recordset& rs) {
        rs.AddNew();
        rs.setValue("FISCAL_YEAR", vb::Variant(o_.year));
        rs.setValue("PERIOD_ID", vb::Variant(o_.period));
        rs.setValue("SCHOOL_DISTRICT_ID", vb::Variant(a_.district));
        const bool bySchool = a_.formNo == 64 || a_.formNo == 65 || a_.formNo == 66 ||
                              a_.formNo == 36 ||
                              ((a_.formNo == 37 || a_.formNo == 63) && charterRun());
        rs.setValue("SCHOOL_ID", vb::Variant(bySchool ? a_.school : 0));
        if ((a_.formNo == 37 || a_.formNo == 63) && charterRun()) {
            auto name = paramquery::query(
                conn_,
                "SELECT school_name from qvn_leas where lea_type = 4 and stat_type = 'OPEN' and "
                "charter_id = 'Y' and school_id = " +
                    num(a_.school) + " and FISCAL_YEAR = " + num(o_.year) + " AND COUNTY_ID = " +
                    num(o_.county) + " and school_district_id = " + num(a_.district));
            if (paramquery::hasRows(name)) rs.setValue("school_name", name->Value("school_name"));
        }
        if (a_.formNo == 36 || a_.formNo == 31) {
            rs.setValue("ROP", vb::Variant(a_.rocp));
            rs.setValue("ROP_DISTRICT", vb::Variant(a_.rocpDist));
        }
        if (a_.formNo == 32 || a_.formNo == 33) {
            rs.setValue("ROP", vb::Variant(a_.rocp));
            rs.setValue("ROPNAME", vb::Variant(a_.rocpName));
        }
        rs.setValue("COUNTY_ID", vb::Variant(o_.county));
        if (a_.formNo == 66) rs.setValue("Type", vb::Variant(a_.feFhType));
        rs.Update();
    }

    // A sum of a look-up's first row; Null reads as 0.
    vb::Variant sumOf(const std::string& sql, const char* column) {
        auto rs = paramquery::query(conn_, sql);
        const vb::Variant v = rs->IsEOF() ? vb::Variant::Null() : rs->Value(column);
        return v.isNull() ? vb::Variant(0) : v;
    }

    // The small ROC/P's ADA: the county office's or the district's, by the ROC/P's type, and the
    // totals of its small school service allocations.
    void smallRocpFigures(ado::Recordset& rs) {
        rs.setValue("ROPNAME", vb::Variant(a_.rocpName));
        auto directory = paramquery::query(
            conn_, "SELECT * from qvn_leas WHERE  school_district_id = " + num(a_.rocp) +
                       " and lea_type = 6 and FISCAL_YEAR =" + num(o_.year) +
                       " ORDER BY COUNTY_ID, SCHOOL_ID");
        bool countyRocp = false;
        if (directory->IsEOF()) {
            notes_.push_back("ROC/P " + num(a_.rocp) +
                             " has no directory row: its ADA is taken as a district's");
        } else {
            const vb::Variant type = directory->Value("rocp_type");
            countyRocp = !type.isNull() && vb::CDbl(type) == 1;
        }
        const std::string scope = " where school_district_id = " + num(a_.district) +
                                  " and FISCAL_YEAR = " + num(o_.year) +
                                  " AND COUNTY_ID = " + num(o_.county) +
                                  "  And PERIOD_ID =  " + num(o_.period);
        rs.setValue(
            "EstAnnADA",
            countyRocp
                ? sumOf("select sum(ROCPElementary+ROCPHigh) as Tot from attcoe" + scope, "Tot")
                : sumOf("select sum(ELEM_REG_OCCU_ADA+HIGH_REG_OCCU_ADA) As Tot from "
                        "att_sd" +
                            scope,
                        "Tot"));
        const std::string allocations =
            "select sum(ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool) As Tot1,"
            "sum(ProratedSmallROPServiceAllocation) as tot2,"
            "sum(EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool) as tot3  from "
            "RocpAllSmallSchl where FISCAL_YEAR = " +
            num(o_.year) + " and school_district_id = " + num(a_.district) +
            " and rop = " + num(a_.rocp) + " and  COUNTY_ID = " + num(o_.county) +
            "  And PERIOD_ID =  " + num(o_.period);
        rs.setValue("CYROCPADASS", sumOf(allocations, "Tot1"));
        rs.setValue("TotAnnROCPADA", sumOf(allocations, "tot2"));
        rs.setValue("TotSmallHighSchlAll", sumOf(allocations, "tot3"));
    }

    void fixNames(ado::Recordset& rs) {
        switch (a_.formNo) {
            case 33:
                smallRocpFigures(rs);
                break;
            case 31:
                rs.setValue("ROPNAME", vb::Variant(a_.rocpName));
                rs.setValue("ROPDISTNAME", vb::Variant(a_.rocpDistName));
                break;
            case 36:
                rs.setValue("ROPNAME", vb::Variant(a_.rocpName));
                rs.setValue("ROPDISTNAME", vb::Variant(a_.rocpDistName));
                rs.setValue("ROPSCHOOL", vb::Variant(a_.rocpSchoolName));
                break;
            case 64:
            case 65:
            case 66: {
                auto name = paramquery::query(
                    conn_,
                    "SELECT school_name from qvn_leas where lea_type = 4 and stat_type = 'OPEN' "
                    "and charter_id = 'N' and school_id = " +
                        num(a_.school) + " and FISCAL_YEAR = " + num(o_.year) +
                        " AND COUNTY_ID = " + num(o_.county));
                if (paramquery::hasRows(name))
                    rs.setValue("school_name", name->Value("school_name"));
                break;
            }
            default:
                return;
        }
        save(rs);
    }

    ParamCollectionPtr parameters() const {
        ParamCollectionPtr params;
        if (a_.formNo == 122) {
            params = std::make_shared<ParamCollection>();
            // The district's own figures come from the screen's boxes, as numbers.
            const bool district = a_.logUserGroup == 3;
            params->Add(district ? vb::Variant(o_.localPropertyTax) : vb::Variant(0),
                        "LocalPropertyTax");
            params->Add(district ? vb::Variant(o_.miscFund) : vb::Variant(0), "MiscFund");
        }
        if (vb::UCase(a_.table) == "HIGHRISKYOUTHBP") {
            params = std::make_shared<ParamCollection>();
            if (o_.batchType == kCountyType) params->Add(vb::Variant("County"), "UserGroup");
            if (o_.batchType == kDistrictType)
                params->Add(vb::Variant("SchoolDistrict"), "UserGroup");
        }
        return params;
    }

    // Writes the rows' pending changes; a refusal raises and rolls the step back. The calculated
    // rows of the widest tables go through the wide-row writer.
    void save(ado::Recordset& rs, bool calculated = false) {
        if (calculated && isWideTable(a_.table)) {
            const WideRowWrite write = writeWideRows(conn_, a_.table, rs, leaPeriodKey());
            if (!write.written)
                throw vb::Err(vb::errnum::InvalidProcedureCall, write.failure, "Base_Revenue");
            return;
        }
        rs.setActiveConnection(conn_);
        try {
            rs.UpdateBatch();
        } catch (...) {
            rs.setActiveConnection(nullptr);
            throw;
        }
        rs.setActiveConnection(nullptr);
    }

    const ado::ConnectionPtr& conn_;
    const RunOptions& o_;
    const StepArgs& a_;
    std::vector<std::string> notes_;
};

}  // namespace

Calculator componentCalculator() {
    return [](const std::string& table, ado::RecordsetPtr& rows, const ParamCollectionPtr& params,
              std::string* note) { return app::CalculateTable(table, rows, params, note); };
}

StepResult BaseRevenue(const ado::ConnectionPtr& conn, const RunOptions& options,
                       const StepArgs& args, const Calculator& calculate) {
    try {
        return Step(conn, options, args).run(calculate);
    } catch (const vb::Err& e) {
        return {StepOutcome::Failed, e.Description};
    } catch (const std::exception& e) {
        return {StepOutcome::Failed, e.what()};
    }
}

}  // namespace app::batch
