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
#include "interfaces/SciCsLines.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::batch {

namespace {

using paramquery::num;

// A worksheet whose rows are rebuilt from a source table joined with the directory: delete, then
// INSERT ... SELECT, then the re-read.
struct RowSource {
    // Matched together with ownRows by rebuild(), since 318 has two entries and the form number
    // alone does not settle which one applies.
    int16_t form;
    bool ownRows;  // 318: the district's own residence rows (DenialCode = the district)
    const char* columns;
    const char* select;  // "{district}" stands for the step's district
    // Must alias the directory QVN_LEAS as A and the source table as b: select, where and the
    // filter added by rebuild() refer to those aliases.
    const char* from;
    const char* where;
    // Widens only the filter of the insert. The delete and the re-read still go by the step's own
    // district.
    bool deniedKey;  // the key line takes the charter schools whose DeniedLEA is the district
};

// INSERT ... SELECT pairs columns by position, not by name, so columns and select must keep the
// same order within an entry. The 318 entries put school_id before School_District_ID and
// therefore select the constant 0 before the district, while form 7 has the two the other way
// round and takes the real school id.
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

// The charter worksheets rebuilt for one school: delete the school's rows, insert one base row
// per matching row of the source (an entry table or an earlier worksheet of the run) joined with
// the school's open charter directory row, re-read.
struct SchoolRowSource {
    // One entry per form: schoolRowSource() stops at the first match, so a second entry for the
    // same form would never be used.
    int16_t form;
    const char* columns;
    const char* select;
    const char* source;
    const char* where;
};

// Shared by the entries that store only the key and the name; the figures are left for the
// calculation to fill in.
constexpr const char* kKeyColumns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, School_Name )";
// Period_ID and School_Name carry no alias, which works only while a single table of the join has
// a column of that name. For a source with its own School_Name use kKeySelectA, which takes the
// directory's.
constexpr const char* kKeySelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, School_Name";
constexpr const char* kKeySelectA =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name";
// One resident and one non-resident row per school and period, however many entry records.
constexpr const char* kKeySelectOnce =
    "SELECT DISTINCT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "School_Name";
// Five groups of four grade spans, the first without a suffix and the others numbered 1 to 4.
// kBlockTrackSelect must deliver its 20 figures in exactly this order.
constexpr const char* kBlockTrackColumns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, School_Name, "
    "GKto3,G4to6ADA,G7to8,G9to12,GKto31,G4to6ADA1,G7to81,G9to121,GKto32,G4to6ADA2,G7to82,"
    "G9to122,GKto33,G4to6ADA3,G7to83,G9to123,GKto34,G4to6ADA4,G7to84,G9to124 )";
// Kindergarten and grades 1 to 3 are stored apart in the source and added here: GKinderADA 20 and
// GG1to3ADA 60 give GKto3 80. The other three spans are copied as they stand. The aliases are for
// reading only, as the insert goes by position.
constexpr const char* kBlockTrackSelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,(GKinderADA+GG1to3ADA) as GKto3,GG4to6ADA,GG7to8ADA,GG9to12ADA,"
    "(GKinderADA1+GG1to3ADA1) as GKto31,GG4to6ADA1,GG7to8ADA1,GG9to12ADA1,"
    "(GKinderADA2+GG1to3ADA2) as GKto32,GG4to6ADA2,GG7to8ADA2,GG9to12ADA2,"
    "(GKinderADA3+GG1to3ADA3) as GKto33,GG4to6ADA3,GG7to8ADA3,GG9to12ADA3,"
    "(GKinderADA4+GG1to3ADA4) as GKto34,GG4to6ADA4,GG7to8ADA4,GG9to12ADA4";
constexpr const char* kCatTrackColumns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, School_Name, "
    "GKto12A,GKto12B,GKto12C,GKto12D,GKto12E )";
// Adds all five grade spans of one source group into one column. The unsuffixed group goes to
// GKto12A and groups 1 to 4 go to B to E, so 20, 60, 50, 30 and 40 in the unsuffixed group give a
// GKto12A of 200.
constexpr const char* kCatTrackSelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,(GKinderADA+GG1to3ADA+GG4to6ADA+GG7to8ADA+GG9to12ADA) as GKto12A,"
    "(GKinderADA1+GG1to3ADA1+GG4to6ADA1+GG7to8ADA1+GG9to12ADA1) as GKto12B,"
    "(GKinderADA2+GG1to3ADA2+GG4to6ADA2+GG7to8ADA2+GG9to12ADA2) as GKto12C,"
    "(GKinderADA3+GG1to3ADA3+GG4to6ADA3+GG7to8ADA3+GG9to12ADA3) as GKto12D,"
    "(GKinderADA4+GG1to3ADA4+GG4to6ADA4+GG7to8ADA4+GG9to12ADA4) as GKto12E";
constexpr const char* kResidenceColumns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, School_Name,"
    "res_County_ID, res_School_District_ID,Res_County_Name, Res_School_District_Name )";
constexpr const char* kResidenceSelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,res_County_ID, res_School_District_ID,Res_County_Name, "
    "Res_School_District_Name";
// Same shape as kResidenceColumns, but the two name columns are spelled resCountyname and
// resSchoolDistname, both in this worksheet and in its source, so the two pairs of constants
// cannot be exchanged.
constexpr const char* kShortResidenceColumns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, School_Name,"
    "res_County_ID, res_School_District_ID,resCountyname, resSchoolDistname )";
constexpr const char* kShortResidenceSelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,res_County_ID, res_School_District_ID,resCountyname, resSchoolDistname";
// The basic aid supplement records hold the residence ids alone: the names come from the
// directory row of the district of residence.
constexpr const char* kSupplementResidenceSelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,res_County_ID, res_School_District_ID,"
    "(SELECT max(r.COUNTY_NAME) FROM QVN_LEAS as r WHERE r.COUNTY_ID = b.RES_COUNTY_ID and "
    "r.SCHOOL_DISTRICT_ID = b.RES_SCHOOL_DISTRICT_ID and r.FISCAL_YEAR = A.FISCAL_YEAR and "
    "r.LEA_TYPE = 3),"
    "(SELECT max(r.SCHOOL_DISTRICT_NAME) FROM QVN_LEAS as r WHERE r.COUNTY_ID = b.RES_COUNTY_ID "
    "and r.SCHOOL_DISTRICT_ID = b.RES_SCHOOL_DISTRICT_ID and r.FISCAL_YEAR = A.FISCAL_YEAR and "
    "r.LEA_TYPE = 3)";
// Here the district of residence comes before its county, the reverse of kResidenceColumns.
// kInLieuSelect follows the same order; mixing it with kResidenceSelect would put county ids into
// the district column without any SQL error.
constexpr const char* kInLieuColumns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, "
    "School_Name,res_school_district_id,res_county_id,res_county_name,res_school_district_name)";
constexpr const char* kInLieuSelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,b.res_school_district_id,b.res_county_id,res_county_name,"
    "res_school_district_name";
constexpr const char* kSpanColumns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, School_Name, "
    "GKto3,G4to6ADA,G7to8,G9to12 )";
// The same span sums as the first group of kBlockTrackSelect, for sources that hold a single group
// of figures.
constexpr const char* kSpanSelect =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,(GKinderADA+GG1to3ADA) as GKto3,GG4to6ADA,GG7to8ADA,GG9to12ADA";
constexpr const char* kGkTo12Columns =
    " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, School_Name, GKto12 )";
constexpr const char* kGkTo12Select =
    "SELECT A.Fiscal_Year, Period_ID, A.County_ID, A.School_District_ID, A.School_ID, "
    "a.School_Name,(GKinderADA+GG1to3ADA+GG4to6ADA+GG7to8ADA+GG9to12ADA) as GKto12";

// ATT_CS_BG_U holds several kinds of entry in one table, so each condition on it needs both
// form_no and type. For form_no 45 the types used here are 2, 1 and 11; without the type test a
// school would get rows from all of them.
constexpr const char* kUnifiedHours =
    "where form_no=45 and type = 2 and a.stat_type='OPEN' and a.Charter_ID = 'Y'";
constexpr const char* kEhsHours =
    "where form_no=43 and type = 2 and a.stat_type='OPEN' and a.Charter_ID = 'Y'";
constexpr const char* kEhsResident =
    "where form_no=43 and type = 1 and a.stat_type='OPEN' and a.Charter_ID = 'Y'";
constexpr const char* kUnifiedResident =
    "where form_no=45 and type = 1 and a.stat_type='OPEN' and a.Charter_ID = 'Y'";
constexpr const char* kUnifiedNonResident =
    "where form_no=45 and type = 11 and a.stat_type='OPEN' and a.Charter_ID = 'Y'";
// For sources that need no form_no or type test. Form 52 and insertFromResidence() use it as well,
// so their joins must also alias the directory as a.
constexpr const char* kOpenCharter = "where a.stat_type='OPEN' and a.Charter_ID = 'Y'";

// An entry here makes rebuilt() true for its form and sends it to rebuildSchool() through the
// default case of prepare(). A form with a case of its own in prepare() never gets that far, so an
// entry alone would not rebuild it.
const SchoolRowSource kSchoolRowSources[] = {
    {300, kKeyColumns, kKeySelect, "ATT_CS_BG_U", kUnifiedHours},
    {301, kKeyColumns, kKeySelect, "ATT_CS_BG_U", kEhsHours},
    {302, kKeyColumns, kKeySelect, "ATT_CS_RL", kOpenCharter},
    {303, kKeyColumns, kKeySelectA, "AttCsBgCoe", kOpenCharter},
    {304, kKeyColumns, kKeySelect, "ATT_CS_BG_U", kEhsHours},
    {305, kKeyColumns, kKeySelect, "ATT_CS_BG_U", kUnifiedHours},
    {306, kKeyColumns, kKeySelect, "ATT_CS_RL", kOpenCharter},
    {307, kKeyColumns, kKeySelectA, "AttCsBgCoe", kOpenCharter},
    {54, kKeyColumns, kKeySelect, "ATT_CS_BG_U", kEhsResident},
    {308, kBlockTrackColumns, kBlockTrackSelect, "ADATrackEHS", kOpenCharter},
    {309, kBlockTrackColumns, kBlockTrackSelect, "ADATrackBGU", kOpenCharter},
    {310, kBlockTrackColumns, kBlockTrackSelect, "ADATrackBGCOE", kOpenCharter},
    {311, kBlockTrackColumns, kBlockTrackSelect, "ADATrackRL", kOpenCharter},
    {312, kCatTrackColumns, kCatTrackSelect, "ADATrackEHS", kOpenCharter},
    {313, kCatTrackColumns, kCatTrackSelect, "ADATrackBGU", kOpenCharter},
    {314, kCatTrackColumns, kCatTrackSelect, "ADATrackRL", kOpenCharter},
    {315, kCatTrackColumns, kCatTrackSelect, "ADATrackBGCOE", kOpenCharter},
    {60, kKeyColumns, kKeySelectOnce, "ATT_CS_BG_U", kUnifiedResident},
    {69, kKeyColumns, kKeySelectOnce, "ATT_CS_BG_U", kUnifiedNonResident},
    {11, kKeyColumns, kKeySelect, "ATT_CS_RL", kOpenCharter},
    {12, kKeyColumns, kKeySelect, "ATT_CS_RL", kOpenCharter},
    {53, kKeyColumns, kKeySelectA, "AttCsBgCoe", kOpenCharter},
    {71, kResidenceColumns, kResidenceSelect, "AttCsBgCoeAda", kOpenCharter},
    {317, kResidenceColumns, kSupplementResidenceSelect, "cs_ba", kOpenCharter},
    {74, kShortResidenceColumns, kShortResidenceSelect, "AttCoeCHCcSe", kOpenCharter},
    {75, kInLieuColumns, kInLieuSelect, "AttCsBgCoeAda", kOpenCharter},
    {4, kSpanColumns, kSpanSelect, "ADACoe", kOpenCharter},
    {18, kSpanColumns, kSpanSelect, "ADAEhs", kOpenCharter},
    {3, kGkTo12Columns, kGkTo12Select, "ADAEhs", kOpenCharter},
    {8, kGkTo12Columns, kGkTo12Select, "ADACoe", kOpenCharter},
};

// Null means that the form is not rebuilt from this table. rebuilt() and prepare() use the result
// as a plain yes or no, and rebuildSchool() goes on to its other branches on null.
const SchoolRowSource* schoolRowSource(int16_t form) {
    for (const SchoolRowSource& s : kSchoolRowSources)
        if (s.form == form) return &s;
    return nullptr;
}

// The worksheets that take their rows from the resident and the non-resident unified ADA
// worksheets: the inserted figures of each source, by which of the two holds rows.
struct ResidenceSpans {
    // insertFromResidence() finds the entry by this number; each form that reaches that method
    // needs one.
    int16_t form;
    // The column list tail closes the parenthesis opened in insertFromResidence(), so it has to
    // end with " )".
    const char* residentOnly[2];     // column list tail, span line
    const char* nonResidentOnly[2];  // the same for the non-resident source
    const char* both[2];             // column list tail, span lines (two, joined by CR)
};

// In the two single-source variants the figures are read through alias b, whichever table was
// joined; in the variant for both, b is the resident source and c the non-resident one. Form 51
// keeps the two apart in R and NR columns, while form 34 adds them into one figure: 100 resident
// and 15 non-resident give GKto12 = 115.
const ResidenceSpans kResidenceSpans[] = {
    {51,
     {" GKto3R,G4to6R,G7to8R,G9to12R )",
      "(b.GKinderADA+b.GG1to3ADA) as GKto3R, (b.GG4to6ADA) as G4to6R,(b.GG7to8ADA) as "
      "G7to8R,(b.GG9to12ADA)as G9to12R "},
     {" GKto3NR,G4to6NR,G7to8NR,G9to12NR )",
      "(b.GKinderADA+b.GG1to3ADA) as GKto3NR, (b.GG4to6ADA) as G4to6NR,(b.GG7to8ADA) as "
      "G7to8NR,(b.GG9to12ADA)as G9to12NR "},
     {" GKto3R,G4to6R,G7to8R,G9to12R,GKto3NR,G4to6NR,G7to8NR,G9to12NR )",
      "(b.GKinderADA+b.GG1to3ADA) as GKto3R, b.GG4to6ADA,b.GG7to8ADA,b.GG9to12ADA,\r"
      "(c.GKinderADA+C.GG1to3ADA) as GKto3NR, c.GG4to6ADA,c.GG7to8ADA,c.GG9to12ADA"}},
    {34,
     {" GKto12 )", "(b.GKinderADA+b.GG1to3ADA+b.GG4to6ADA+b.GG7to8ADA+b.GG9to12ADA) as GKto12"},
     {" GKto12 )", "(b.GKinderADA+b.GG1to3ADA+b.GG4to6ADA+b.GG7to8ADA+b.GG9to12ADA) as GKto12"},
     {" GKto12 )",
      "(b.GKinderADA+b.GG1to3ADA+c.GKinderADA+C.GG1to3ADA+b.GG4to6ADA+c.GG4to6ADA+b.GG7to8ADA+"
      "c.GG7to8ADA+b.GG9to12ADA+c.GG9to12ADA) as GKto12"}},
};

// Tables written through the wide-row writer.
bool isWideTable(const std::string& table) {
    // Names must be entered in upper case, because the table name is upper-cased before it is
    // compared.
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

// The search resumes at the start of the inserted text, so the value must not contain the mark,
// nor the mark be empty, or the loop would not end. A district number meets this: "0 ,{district}
// ," with 12345 becomes "0 ,12345 ,". Text without the mark comes back unchanged.
std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), value);
    return text;
}

// One form for one LEA or school, carried out in a single transaction. An object serves one run:
// notes_ only grows, and rereadValues_ belongs to the statement that prepare() built for this
// step.
class Step {
  public:
    Step(const ado::ConnectionPtr& conn, const RunOptions& options, const StepArgs& args)
        : conn_(conn), o_(options), a_(args) {}

    // The order is fixed: rebuild or locate the rows, add one if needed, complete the names,
    // calculate, save, set the certification keys, save again, commit. A failed calculation
    // returns before the commit, so the rebuild and the added row are not committed either.
    StepResult run(const Calculator& calculate) {
        ado::Transaction transaction(conn_);
        // Has to come before the read: besides returning the statement, it performs the delete and
        // insert of a rebuilt form and fills rereadValues_, which the read binds.
        const std::string reread = prepare();
        auto rows = paramquery::readDetached(conn_, reread, rereadValues_);
        if (rows->IsEOF()) {
            // A rebuilt worksheet without source rows, or a cost pool claim not stored yet.
            if (rebuilt() || a_.formNo == 100) {
                transaction.commit();  // the delete stands: the district has no such rows
                return {StepOutcome::NoRows, {}, {}};
            }
            // The new row is stored and then read back with the same statement, so addRow() must
            // fill every column that statement tests. It does not set the SelpaLocation, Name and
            // licensenumber tested for form 100, which is one reason why that form must leave
            // above instead of getting a row here.
            addRow(*rows);
            save(*rows);
            rows = paramquery::readDetached(conn_, reread, rereadValues_);
        }
        // Comes before the calculation so that the calculator is handed rows that already hold the
        // names and, for form 33, the ADA and allocation sums.
        fixNames(*rows);
        std::string note;
        // The calculator reports failure by its return value and may explain it in the note; an
        // empty note is replaced by a general message naming the table.
        if (!calculate(a_.table, rows, parameters(), &note))
            return {StepOutcome::Failed,
                    note.empty() ? "the calculation of " + a_.table + " failed" : note,
                    {}};
        save(*rows, true);
        // Works on the calculated rows after they have been written, so the keys need the second
        // save below to reach the database.
        app::SetCertKeysInRs(a_.table, rows, false);
        save(*rows, true);
        transaction.commit();
        // Notes travel only with a saved step; the NoRows and Failed results carry none.
        return {StepOutcome::Saved, {}, notes_};
    }

  private:
    bool charterRun() const { return o_.batchType == kCharterType; }
    // Must name exactly the forms for which prepare() deletes and inserts. If one were left out, a
    // rebuild that found no source rows would fall through to addRow() and store a row that no
    // source supports.
    bool rebuilt() const {
        return a_.formNo == 7 || a_.formNo == 318 || schoolRowSource(a_.formNo) ||
               a_.formNo == 51 || a_.formNo == 34 || a_.formNo == 52;
    }

    std::string yearPeriod() const {
        // Opens the WHERE clause, so callers can only append conditions that begin with AND.
        return " WHERE FISCAL_YEAR = " + num(o_.year) + " AND PERIOD_ID = " + num(o_.period);
    }

    // The rows of the step: the re-read statement, after the rebuild where the form has one.
    std::string prepare() {
        // The conditions tested here and the columns set by addRow() are two sides of one rule: a
        // form that gets an added row must find it again with the statement returned here. Change
        // both together.
        const std::string county = " AND COUNTY_ID = " + num(o_.county);
        const std::string district = " AND SCHOOL_DISTRICT_ID = " + num(a_.district);
        const std::string table = "SELECT * FROM  " + a_.table;
        switch (a_.formNo) {
            case 7:
            case 318:
                return rebuild();
            case 51:
            case 34:
            case 52:
                return rebuildSchool();
            case 6:
                // A placement is found by its key columns, text values bound.
                rereadValues_ = {vb::Variant(a_.npsNpaTypeId),  vb::Variant(a_.code),
                                 vb::Variant(a_.selpaLocation), vb::Variant(a_.name),
                                 vb::Variant(a_.lciName),       vb::Variant(a_.selpaLicenseNumber)};
                // The six marks are filled by position from rereadValues_, so the order of the
                // values above must follow the order of the conditions. Note that
                // selpaLicenseNumber is compared with LCilicensenumber here and with licensenumber
                // for form 100.
                return table + yearPeriod() + district + county +
                       " and NpsNpaTypeID = ? and code = ? and SelpaLocation = ? and Name = ? and "
                       "LCIName = ? and LCilicensenumber = ?";
            case 100:
                rereadValues_ = {vb::Variant(a_.selpaLocation), vb::Variant(a_.name),
                                 vb::Variant(a_.selpaLicenseNumber)};
                return table + yearPeriod() + district + county +
                       " and SelpaLocation = ? and Name = ? and licensenumber = ?";
            // One district can have several of these rows, told apart by ROP and ROP_DISTRICT, all
            // under school 0; addRow() writes the same three values.
            case 31:
                return table + yearPeriod() + district +
                       " AND school_id = 0 and ROP = " + num(a_.rocp) + county +
                       " and ROP_DISTRICT = " + num(a_.rocpDist);
            // No school test here: the ROP number picks out the row within the district.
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
            // Type is part of the key, so one school can hold a row for each value of feFhType.
            case 66:
                return table + yearPeriod() + district + " AND SCHOOL_ID = " + num(a_.school) +
                       " AND Type = " + num(a_.feFhType) + county;
            case 37:
            case 63:
                // In a charter run the row is the school's own, found by school and county without
                // a district test. In other runs these forms fall through to the default and use
                // the district's row under school 0.
                if (charterRun())
                    return table + yearPeriod() + " AND SCHOOL_ID = " + num(a_.school) + " " +
                           county;
                [[fallthrough]];
            default:
                // Must be asked before the plain statement below, which would look for school 0
                // and miss the rows of a school worksheet.
                if (schoolRowSource(a_.formNo)) return rebuildSchool();
                return table + yearPeriod() + district + " AND SCHOOL_ID = 0" + county;
        }
    }

    std::string rebuild() {
        // Form 7 has only an own-rows entry, so it never looks at denialCode. For 318 in district
        // 12345, a denialCode of 12345 takes the district's own rows and any other value takes
        // those of the charter schools.
        const bool own = a_.formNo == 7 || a_.denialCode == a_.district;
        // Used below without a null check: every form that prepare() sends here needs an entry in
        // kRowSources for each value of own it can produce.
        const RowSource* source = nullptr;
        for (const RowSource& s : kRowSources)
            if (s.form == a_.formNo && s.ownRows == own) source = &s;
        // There is no school condition, so the delete clears the rows of all schools stored under
        // the district for this year and period, and the re-read returns all that were inserted.
        const std::string key =
            " WHERE Fiscal_Year=" + num(o_.year) + "  AND Period_ID=  " + num(o_.period) +
            " AND County_ID=" + num(o_.county) + " AND School_District_ID= " + num(a_.district);
        // Runs first so that repeating the step replaces the rows instead of doubling them. It
        // shares the transaction with the insert, so a failed insert does not leave the deletion
        // committed.
        paramquery::execute(conn_, "DELETE FROM " + a_.table + key);
        const std::string d = num(a_.district);
        // With deniedKey a directory row qualifies by its own district id or by its DeniedLEA. For
        // district 12345, a school stored under 99999 with DeniedLEA 12345 is taken, provided that
        // it lies in the same county.
        const std::string filter =
            source->deniedKey
                ? " AND A.FISCAL_YEAR = " + num(o_.year) + " AND PERIOD_ID = " + num(o_.period) +
                      " AND (A.SCHOOL_DISTRICT_ID = " + d + " or a.DeniedLEA = " + d +
                      ") AND A.COUNTY_ID = " + num(o_.county)
                : " AND A.FISCAL_YEAR = " + num(o_.year) + " AND PERIOD_ID = " + num(o_.period) +
                      " AND A.SCHOOL_DISTRICT_ID = " + d + " AND A.COUNTY_ID = " + num(o_.county);
        // The carriage returns also separate the clauses: the strings in kRowSources have no
        // blanks at their ends, and without a separator FROM would run into the last selected
        // column. Only the charter entry of 318 contains the mark; the others pass through
        // replaced() unchanged.
        paramquery::execute(conn_, "INSERT INTO " + a_.table + source->columns + "\r" +
                                       replaced(source->select, "{district}", d) + "\r" +
                                       source->from + "\r" + source->where + "\r" + filter);
        // Finds the inserted rows only because they carry the step's district. That is why the
        // charter entry of 318 selects {district} and not the school's own School_District_ID.
        return "SELECT * FROM " + a_.table + key;
    }

    // The school's key: the delete's and the re-read's condition.
    std::string schoolKey() const {
        // Column names carry no alias, so the condition fits a single table only.
        // insertFromResidence() applies it to ADABguR and ADABguNR too, which therefore need the
        // same key columns.
        return " WHERE Fiscal_Year=" + num(o_.year) + "  AND Period_ID=  " + num(o_.period) +
               " AND County_ID=" + num(o_.county) + " AND School_District_ID= " + num(a_.district) +
               " and school_id = " + num(a_.school);
    }

    // The school filter of the insert; `period` tests the period on the named source.
    std::string schoolFilter(const std::string& period = " AND PERIOD_ID = ") const {
        // Starts with AND because it always follows a where clause. The period text can be
        // replaced because a join with two period columns needs an alias: " AND b.PERIOD_ID = "
        // with period 2 gives " AND b.PERIOD_ID = 2".
        return " AND A.FISCAL_YEAR = " + num(o_.year) + period + num(o_.period) +
               " AND A.SCHOOL_DISTRICT_ID = " + num(a_.district) +
               " AND A.COUNTY_ID = " + num(o_.county) + " and a.school_id = " + num(a_.school);
    }

    // The charter worksheets: the school's rows of the year and period replaced by base rows.
    std::string rebuildSchool() {
        const std::string key = schoolKey();
        // Limited to one school, unlike the delete in rebuild(), so the rows of the district's
        // other schools stay as they are.
        paramquery::execute(conn_, "DELETE FROM " + a_.table + key);
        const std::string head = "INSERT INTO " + a_.table;
        if (const SchoolRowSource* s = schoolRowSource(a_.formNo)) {
            // The join itself matches only school and year; district, county and period come from
            // schoolFilter(). Three matching source rows give three worksheet rows, unless the
            // select is the DISTINCT one and their keys and names are equal.
            paramquery::execute(conn_, head + s->columns + "\r" + s->select + "\r" +
                                           "FROM QVN_LEAS as A INNER JOIN " + s->source +
                                           " as b ON (a.SCHOOL_ID = b.SCHOOL_ID and "
                                           "A.Fiscal_Year = B.Fiscal_Year)\r" +
                                           s->where + "\r" + schoolFilter());
        } else if (a_.formNo == 52) {
            // Common to all the lines of form 52; only the line key and the two total columns
            // change from one insert to the next.
            const std::string source =
                " FROM QVN_LEAS as A INNER JOIN SciCs as b ON (a.SCHOOL_ID = b.SCHOOL_ID and "
                "A.Fiscal_Year = B.Fiscal_Year)\r" +
                std::string(kOpenCharter) + "\r" + schoolFilter();
            // Line keys follow the position in kSciCsLines: the first element becomes A-1, the
            // second A-2. Reordering or inserting elements there changes which key a total is
            // stored under.
            int line = 0;
            for (const char* total : interfaces::kSciCsLines) {
                const std::string lineKey = "A-" + std::to_string(++line);
                // One insert per line, so a school with one matching source row gets as many
                // worksheet rows as kSciCsLines has elements. Each element is used as a column
                // name twice, once as it stands and once with Class in front.
                paramquery::execute(
                    conn_, head +
                               " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, "
                               "School_ID, AdaAdjustmentKey,School_Name, "
                               "TotalReportedADA,ClassTotalReportedADA )\r"
                               "SELECT A.Fiscal_Year, Period_ID, A.County_ID, "
                               "A.School_District_ID, A.School_ID, '" +
                               lineKey + "' as AdaAdjustmentKey,a.School_Name," + total + ",Class" +
                               total + " " + source);
            }
        } else {
            // Reached by forms 51 and 34, the two that have an entry in kResidenceSpans.
            insertFromResidence(head, key);
        }
        return "SELECT * FROM " + a_.table + key;
    }

    // WsCsBg and CatBlkFund: from the resident rows, the non-resident rows, or pairs of both
    // (also when neither has rows: the insert then adds nothing).
    void insertFromResidence(const std::string& head, const std::string& key) {
        // Not checked for null afterwards, so a form must be added to kResidenceSpans before it is
        // routed here.
        const ResidenceSpans* spans = nullptr;
        for (const ResidenceSpans& r : kResidenceSpans)
            if (r.form == a_.formNo) spans = &r;
        // The worksheet's own key is used on the source, so the test covers the same school, year
        // and period as the insert. ADABguR and ADABguNR must have been filled for this period
        // before this step runs.
        const bool resident =
            paramquery::hasRows(paramquery::readDetached(conn_, "SELECT * FROM ADABguR" + key));
        const bool nonResident =
            paramquery::hasRows(paramquery::readDetached(conn_, "SELECT * FROM ADABguNR" + key));
        // Points at one of the three pairs in spans, and the comparisons below rely on that
        // pointer to choose the matching join and period test. An inner join of both tables would
        // lose a school found in only one of them, hence the separate variants.
        const char* const* chosen = resident && !nonResident   ? spans->residentOnly
                                    : nonResident && !resident ? spans->nonResidentOnly
                                                               : spans->both;
        // The closing parenthesis belongs to the "FROM(" of the insert. In the variant for both
        // sources the second join follows after it, so the nesting comes out right in all three
        // cases.
        const std::string joinR =
            "INNER JOIN ADABguR as b ON (a.SCHOOL_ID = b.SCHOOL_ID and A.Fiscal_Year = "
            "B.Fiscal_Year))";
        const std::string joinNR =
            "INNER JOIN ADABguNR as b ON (a.SCHOOL_ID = b.SCHOOL_ID and A.Fiscal_Year = "
            "B.Fiscal_Year))";
        const std::string join = chosen == spans->residentOnly ? joinR
                                 : chosen == spans->nonResidentOnly
                                     ? joinNR
                                     : joinR +
                                           "\rINNER JOIN ADABgunR as C ON (a.SCHOOL_ID = "
                                           "C.SCHOOL_ID and A.Fiscal_Year = "
                                           "C.Fiscal_Year)";
        // The joins match school and year only. Without the test of B against C, the resident row
        // of one period would also be paired with the non-resident rows of the school's other
        // periods.
        const std::string period = chosen == spans->both
                                       ? " AND B.Period_ID = C.PERIOD_ID AND b.PERIOD_ID = "
                                       : " AND b.PERIOD_ID = ";
        // Period_ID is taken from B explicitly because B and C both have the column, and an
        // unqualified name would be ambiguous. chosen[0] completes the column list and chosen[1]
        // supplies the figures in the same order.
        paramquery::execute(
            conn_, head +
                       " ( Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, "
                       "School_Name," +
                       chosen[0] +
                       "\rSELECT A.Fiscal_Year, B.Period_ID, A.County_ID, A.School_District_ID, "
                       "A.School_ID, a.School_Name,\r" +
                       chosen[1] + "\rFROM( QVN_LEAS as A \r" + join + "\r" + kOpenCharter + "\r" +
                       schoolFilter(period));
    }

    // Changes the detached rows only; the caller must save them before reading again.
    void addRow(ado::Recordset& rs) {
        rs.AddNew();
        rs.setValue("FISCAL_YEAR", vb::Variant(o_.year));
        rs.setValue("PERIOD_ID", vb::Variant(o_.period));
        rs.setValue("SCHOOL_DISTRICT_ID", vb::Variant(a_.district));
        // True for exactly those cases where prepare() looks a row up by the step's school. For
        // the rest the row goes under school 0, even if the step names a school.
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
            // Without an open charter entry in the directory the name is left unset and the row is
            // still added.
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
        // Form 66 is looked up by Type as well, so without this value the re-read would miss the
        // new row.
        if (a_.formNo == 66) rs.setValue("Type", vb::Variant(a_.feFhType));
        if (a_.formNo == 6) {
            // The placement's key columns, so that the next step finds this row again.
            rs.setValue("NpsNpaTypeID", vb::Variant(a_.npsNpaTypeId));
            rs.setValue("code", vb::Variant(a_.code));
            rs.setValue("SelpaLocation", vb::Variant(a_.selpaLocation));
            rs.setValue("Name", vb::Variant(a_.name));
            rs.setValue("LCIName", vb::Variant(a_.lciName));
            rs.setValue("LCilicensenumber", vb::Variant(a_.selpaLicenseNumber));
        }
        // Completes the new row in the local recordset; the database receives it with UpdateBatch
        // in save().
        rs.Update();
    }

    // A sum of a look-up's first row; Null reads as 0.
    vb::Variant sumOf(const std::string& sql, const char* column) {
        // A SUM over no matching rows still returns one row holding Null, so the Null test matters
        // as much as the end-of-file test. Both cases give 0.
        auto rs = paramquery::query(conn_, sql);
        const vb::Variant v = rs->IsEOF() ? vb::Variant::Null() : rs->Value(column);
        return v.isNull() ? vb::Variant(0) : v;
    }

    // The small ROC/P's ADA: the county office's or the district's, by the ROC/P's type, and the
    // totals of its small school service allocations.
    void smallRocpFigures(ado::Recordset& rs) {
        rs.setValue("ROPNAME", vb::Variant(a_.rocpName));
        // The ROC/P number is looked up as a school_district_id among rows of lea_type 6. The
        // ORDER BY makes the choice repeatable when there are several, since only the first row is
        // read.
        auto directory = paramquery::query(
            conn_, "SELECT * from qvn_leas WHERE  school_district_id = " + num(a_.rocp) +
                       " and lea_type = 6 and FISCAL_YEAR =" + num(o_.year) +
                       " ORDER BY COUNTY_ID, SCHOOL_ID");
        bool countyRocp = false;
        if (directory->IsEOF()) {
            // A missing entry does not stop the step: the district figures are used and the note
            // is returned with the saved result.
            notes_.push_back("ROC/P " + num(a_.rocp) +
                             " has no directory row: its ADA is taken as a district's");
        } else {
            const vb::Variant type = directory->Value("rocp_type");
            // Only type 1 counts as a county ROC/P; Null and any other value take the district's
            // ADA.
            countyRocp = !type.isNull() && vb::CDbl(type) == 1;
        }
        // Goes by the step's district and not by the ROC/P number, and serves attcoe and att_sd
        // alike, so both need these four columns.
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
        // Run once for each sum wanted, because sumOf() returns a single column.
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
        // Names are refreshed on existing rows as well as on new ones, so a name changed since the
        // last run is picked up. Forms not listed leave through the default without a save.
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
                // Looks for charter_id 'N', where addRow() asks for 'Y' for forms 37 and 63, and
                // has no district condition. If nothing is found, the name already stored is kept.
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
        // Uses the ordinary batch update whatever the table, as the calculated flag is not passed.
        save(rs);
    }

    ParamCollectionPtr parameters() const {
        // Stays a null pointer unless one of the two cases below applies, so a calculator has to
        // accept null.
        ParamCollectionPtr params;
        if (a_.formNo == 122) {
            params = std::make_shared<ParamCollection>();
            // The district's own figures come from the screen's boxes, as numbers.
            const bool district = a_.logUserGroup == 3;
            params->Add(district ? vb::Variant(o_.localPropertyTax) : vb::Variant(0),
                        "LocalPropertyTax");
            params->Add(district ? vb::Variant(o_.miscFund) : vb::Variant(0), "MiscFund");
        }
        // Chosen by table name and not by form. A batch type that is neither county nor district
        // gets an empty collection, not null. The new collection would also replace one made above
        // for form 122.
        if (vb::UCase(a_.table) == "HIGHRISKYOUTHBP") {
            params = std::make_shared<ParamCollection>();
            if (o_.batchType == kCountyType) params->Add(vb::Variant("County"), "UserGroup");
            if (o_.batchType == kDistrictType)
                params->Add(vb::Variant("SchoolDistrict"), "UserGroup");
        }
        return params;
    }

    // The table's own primary key, so that a worksheet with several rows per LEA (one per
    // district of residence) writes each row under its whole key; the LEA's key where the table
    // declares none.
    std::vector<std::string> tableKey() const {
        std::vector<std::string> key;
        // The three restrictions are catalog, schema and table; the first two are left empty so
        // that only the table name limits the result.
        auto rs = conn_->OpenSchema(ado::adSchemaPrimaryKeys,
                                    {vb::Variant(), vb::Variant(), vb::Variant(a_.table)});
        for (; !rs->IsEOF(); rs->MoveNext()) key.push_back(rs->Value("COLUMN_NAME").asString());
        // An empty key cannot tell rows apart, so a table without a declared primary key falls
        // back to the LEA and period columns.
        return key.empty() ? leaPeriodKey() : key;
    }

    // Writes the rows' pending changes; a refusal raises and rolls the step back. The calculated
    // rows of the widest tables go through the wide-row writer.
    void save(ado::Recordset& rs, bool calculated = false) {
        // Both conditions are needed: rows saved before the calculation go through the ordinary
        // batch update even when their table is a wide one.
        if (calculated && isWideTable(a_.table)) {
            const WideRowWrite write = writeWideRows(conn_, a_.table, rs, tableKey());
            // The writer reports a refusal in its result instead of raising it, so it is turned
            // into an error here; run() then stops before the commit and BaseRevenue() returns the
            // text.
            if (!write.written)
                throw vb::Err(vb::errnum::InvalidProcedureCall, write.failure, "Base_Revenue");
            return;
        }
        // The rows were read detached, so they get the connection for the length of the update
        // only. Both the normal and the failing path take it away again, and the failure is passed
        // on unchanged.
        rs.setActiveConnection(conn_);
        try {
            rs.UpdateBatch();
        } catch (...) {
            rs.setActiveConnection(nullptr);
            throw;
        }
        rs.setActiveConnection(nullptr);
    }

    // These are references, so the connection, options and arguments must outlive the object.
    // BaseRevenue() ensures this by creating the Step and running it in one expression.
    const ado::ConnectionPtr& conn_;
    const RunOptions& o_;
    const StepArgs& a_;
    std::vector<std::string> notes_;
    // Values for the ? marks of the re-read, in their order. Empty for the forms whose statement
    // has none, and used again when the rows are read after addRow().
    vb::VariantArray rereadValues_;
};

}  // namespace

Calculator componentCalculator() {
    // Captures nothing, so the returned calculator can be kept and called for any number of steps.
    // It passes on the result and note of CalculateTable, which run() turns into the outcome.
    return [](const std::string& table, ado::RecordsetPtr& rows, const ParamCollectionPtr& params,
              std::string* note) { return app::CalculateTable(table, rows, params, note); };
}

StepResult BaseRevenue(const ado::ConnectionPtr& conn, const RunOptions& options,
                       const StepArgs& args, const Calculator& calculate) {
    // Turns errors derived from these two types into a Failed result, so that the caller can deal
    // with one failed step by its outcome. Notes gathered before the error are dropped.
    try {
        return Step(conn, options, args).run(calculate);
    } catch (const vb::Err& e) {
        return {StepOutcome::Failed, e.Description, {}};
    } catch (const std::exception& e) {
        return {StepOutcome::Failed, e.what(), {}};
    }
}

}  // namespace app::batch
