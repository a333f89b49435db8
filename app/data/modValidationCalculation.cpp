/*
 * Finds the validation and calculation components configured for a year and period, runs them on a
 * caller's recordset, and reports and stores what an edit check finds. ComponentStatus has to come
 * first: it leaves the two ProgIDs in the shared AppState, from which CalculateTable and Validate
 * create their objects. Validate empties Error_Log, runs the check, shows the findings unless told
 * to be quiet, stores one row for each key, and then writes counts and check time to the caller's
 * clsGlobalParam and to the program-wide one.
 */
#include "app/data/modValidationCalculation.h"

#include <QDebug>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/data/AppState.h"
#include "app/data/ErrorLogList.h"
#include "app/data/ParamQuery.h"
#include "app/data/ProgramFolder.h"
#include "app/data/RecordKey.h"
#include "app/data/Required.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "com/Components.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "modValidationCalculation";

// The presenter lives in a function static, so it exists from its first use. It stays empty until
// setErrorLogReportPresenter fills it, and Validate then falls back to showErrorLogList.
ErrorLogReportPresenter& reportPresenter() {
    static ErrorLogReportPresenter presenter;
    return presenter;
}

void msgBox(const std::string& text, int buttons) {
    forms::MsgBox(QString::fromStdString(text), buttons);
}

// Creates the component just to prove that it can be had, and lets it go at once. A throw of any
// type counts the same as a null result, so the caller has one case to handle.
template <class Interface, class Create>
bool canCreate(const std::string& progid, Create create) {
    try {
        return create(progid) != nullptr;
    } catch (...) {
        return false;
    }
}

// The end of the message of a component that is not present: how the components are registered
// for this user (the README's line).
std::string registrationHint() {
    return "\rTo register the components for this user, run in the program's folder\r" +
           ProgramFolder().toStdString() +
           ":\r./rwregsvr OSBCalculate2004P2.so OSBValidate2004P2.so";
}

// The connection string of the open shared connection, in the form the provider completed.
std::string sharedConnectionString() {
    return adoUtils().Conn()->ConnectionString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Component resolution

bool ComponentStatus(int32_t year, int32_t period) {
    AppState& state = appState();
    // Both ProgIDs are cleared before the lookup, so that a kind without a row does not keep the
    // component of an earlier year or period.
    state.gstrValidateProgID.clear();
    state.gstrCalculateProgID.clear();
    std::string message;
    bool notPresent = false;
    ado::RecordsetPtr rs;

    // Looks up the first row of one kind and proves its component can be created.
    auto resolve = [&](const char* kind, const char* missing, const char* suffix,
                       std::string& progid, auto create) {
        // Setting the filter replaces the one before it, so one open recordset serves both kinds.
        // BOF and EOF true together mean that no row passed the filter.
        rs->setFilter(vb::Variant(std::string("ComponentTypeName='") + kind + "'"));
        if (rs->IsBOF() && rs->IsEOF()) {
            message += std::string(missing) + "\r";
            return;
        }
        const std::string name = vb::CStr(rs->Value("ComponentName"));
        // A ComponentName of "OSBValidate2004P2" gives the ProgID "OSBValidate2004P2.clsValidate".
        // The ProgID is kept even when the creation test below fails; the return value of
        // ComponentStatus tells the caller about that.
        progid = vb::Trim(name) + suffix;
        if (!create(progid)) {
            message += name + " not present\r";
            notPresent = true;
        }
    };

    // Both lookups share one try: an error in the first skips the second, and its text is added to
    // whatever the message already holds.
    try {
        rs = paramquery::query(RecordKey().year(year).period(period).where(
            "SELECT ComponentTypeName, ComponentName  FROM ComponentType A\r"
            "INNER JOIN ComponentConfiguration B on A.ComponentTypeID = B.ComponentTypeID\r"));
        if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);

        resolve("Validate", "No Validation Component defined in database", ".clsValidate",
                state.gstrValidateProgID, [](const std::string& id) {
                    return canCreate<clsValidate>(
                        id, [](const std::string& p) { return com::createValidate(p); });
                });
        resolve("Calculate", "No Calculation Component defined in database", ".clsCalculate",
                state.gstrCalculateProgID, [](const std::string& id) {
                    return canCreate<clsCalculate>(
                        id, [](const std::string& p) { return com::createCalculate(p); });
                });
    } catch (const vb::Err& e) {
        message += "Unknown Error in ComponentStatus - " + std::to_string(e.Number);
    } catch (const std::exception&) {
        message +=
            "Unknown Error in ComponentStatus - " + std::to_string(vb::errnum::InternalError);
    }
    // The answer depends on the message alone, so an error while closing is swallowed and cannot
    // change it.
    if (rs && rs->State() == ado::adStateOpen) {
        try {
            rs->Close();
        } catch (const vb::Err&) {
        }
    }

    // An empty message is the sign of success: both kinds had a row and both components could be
    // created. The registration hint is added when a configured component could not be created,
    // not when the database merely names none.
    if (vb::Trim(message).empty()) return true;
    if (notPresent) message += registrationHint();
    msgBox(message, forms::vbExclamation | forms::vbOKOnly);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Calculation call

bool CalculateTable(const std::string& TableName, ado::RecordsetPtr& rs,
                    const ParamCollectionPtr& Params, std::string* failureNote) {
    // Cleared at the start, so that a note left from an earlier call is not read as this call's.
    // It stays empty on success, and also after a failure that has no description.
    if (failureNote) failureNote->clear();
    std::shared_ptr<clsCalculate> calc;
    try {
        calc = com::createCalculate(appState().gstrCalculateProgID);
    } catch (...) {
        calc.reset();
    }
    if (!calc) {
        msgBox("Cannot create calculation object", forms::vbExclamation | forms::vbOKOnly);
        if (failureNote) *failureNote = "Cannot create calculation object";
        return false;
    }
    // A connection string that cannot be had is passed over; the calculation still runs.
    try {
        calc->setConnectionString(sharedConnectionString());
    } catch (const vb::Err&) {
    } catch (const std::exception&) {
    }
    calc->setDoEvents([] { forms::DoEvents(); });

    // The component gets the caller's recordset through a const pointer, and rs is set from it
    // again afterwards, so rs refers to the same object whatever the result.
    const ado::RecordsetPtr local = rs;
    const CalcResult result = calc->Calculate(TableName, local, Params);
    rs = local;
    if (result.isTrue()) return true;

    // A raised error is noted with its number, as in "Error 13: Type mismatch"; a plain failure
    // gives its description alone. An empty note is not logged, but the method still returns
    // false.
    std::string note;
    if (result.isRaised()) {
        note = "Error " + std::to_string(result.error().Number) + ": " + result.error().Description;
    } else {
        note = result.error().Description;
    }
    if (!note.empty()) {
        qWarning().noquote() << QString::fromStdString("Calculation of " + TableName +
                                                       " failed: " + note);
    }
    if (failureNote) *failureNote = note;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Edit check

ErrorLogReportPresenter setErrorLogReportPresenter(ErrorLogReportPresenter presenter) {
    // The former presenter is handed back so that a caller can restore it later. Passing an empty
    // one brings back the built-in list.
    ErrorLogReportPresenter previous = std::move(reportPresenter());
    reportPresenter() = std::move(presenter);
    return previous;
}

// Prepares the insert without running it. The caller sets values through params and executes the
// same command once for each row.
ado::CommandPtr SaveErrorLog(const ado::ConnectionPtr& connection,
                             std::array<ado::ParameterPtr, 18>& params) {
    struct Column {
        const char* name;
        int type;
        long size;
    };
    // The INSERT names no columns, so this order must be that of the table's columns as well as
    // that of the placeholders. rowValues follows the same order; a change here needs the same
    // change there.
    static constexpr Column kColumns[18] = {
        {"FiscalYear", ado::adInteger, 0},  {"PeriodID", ado::adInteger, 0},
        {"CountyID", ado::adInteger, 0},    {"SchoolDistrictID", ado::adInteger, 0},
        {"SchoolID", ado::adInteger, 0},    {"TableName", ado::adVarChar, 30},
        {"FieldName", ado::adVarChar, 64},  {"WhereClause", ado::adVarChar, 255},
        {"ErrorCheck", ado::adVarChar, 70}, {"FormNum", ado::adInteger, 0},
        {"Type", ado::adInteger, 0},        {"EntityID", ado::adInteger, 0},
        {"LineName", ado::adVarChar, 10},   {"ErrorMsg", ado::adLongVarChar, 1500},
        {"ErrorType", ado::adChar, 20},     {"WhereClauseDescription", ado::adVarChar, 255},
        {"ResCountyID", ado::adInteger, 0}, {"ResSchoolID", ado::adInteger, 0},
    };
    auto cmd = paramquery::command(
        connection, "INSERT INTO Error_Log VALUES( ?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (size_t i = 0; i < params.size(); ++i) {
        params[i] = cmd->CreateParameter(kColumns[i].name, kColumns[i].type, ado::adParamInput,
                                         kColumns[i].size);
        // The array and the command share each parameter object, which is why setting a value
        // through params is enough before the next Execute.
        cmd->Parameters().Append(params[i]);
    }
    return cmd;
}

namespace {

// The eight fields that make a finding's stored key.
const char* const kKeyFields[8] = {"FiscalYear", "PeriodID",   "CountyID",  "SchoolDistrictID",
                                   "School_ID",  "Table_Name", "FieldName", "Where_Clause"};

// A finding's stored key. A Null number is a key value of its own: findings without residence
// or school keys, track findings and a rule set's unexpected-error row have Null keys, and they
// group with the other findings whose same fields are Null (the sort puts them together).
struct FindingKey {
    // Two empty optionals compare equal, which makes Null match Null here, unlike in SQL. Null and
    // 0 remain different keys.
    std::array<std::optional<int32_t>, 5> numbers;
    std::array<std::string, 3> texts;
    bool operator==(const FindingKey&) const = default;
};

FindingKey keyOf(const ado::Recordset& errors) {
    FindingKey key;
    for (size_t i = 0; i < key.numbers.size(); ++i) {
        const vb::Variant v = errors.Value(kKeyFields[i]);
        if (!v.isNull()) key.numbers[i] = vb::CLng(v);
    }
    for (size_t i = 0; i < key.texts.size(); ++i) {
        // The first five names in kKeyFields are the numbers and the last three the texts, hence
        // the offset of 5; it must follow the size of numbers.
        key.texts[i] = vb::TextOf(errors.Value(kKeyFields[5 + i]));
    }
    return key;
}

// A text cut to the width of its parameter: the error recordset allows longer field and line
// names than the table stores.
vb::Variant fitted(const vb::Variant& v, long width) {
    // With a width of 10, "ABCDEFGHIJKL" becomes "ABCDEFGHIJ". A width of 0 or less leaves the
    // text whole.
    const std::string text = vb::TextOf(v);
    return vb::Variant(width > 0 && vb::Len(text) > width ? vb::Left(text, width) : text);
}

// The eighteen Error_Log values of the current finding.
std::vector<vb::Variant> rowValues(const ado::Recordset& errors) {
    auto value = [&](const char* field) { return errors.Value(field); };
    // Values are matched to parameters by index, so the order is that of kColumns, and the widths
    // repeat its sizes. The two constant zeros fill Type and EntityID.
    return {
        value("FiscalYear"),
        value("PeriodID"),
        value("CountyID"),
        value("SchoolDistrictID"),
        value("School_ID"),
        fitted(value("Table_Name"), 30),
        fitted(value("FieldName"), 64),
        fitted(value("Where_Clause"), 255),
        fitted(value("Error_Check"), 70),
        value("Form_No"),
        vb::Variant::Long(0),
        vb::Variant::Long(0),
        fitted(value("Line_Name"), 10),
        fitted(value("Error_Msg"), 1500),
        fitted(value("Error_Type"), 20),
        fitted(value("Where_Clause_Description"), 255),
        value("Res_County_ID"),
        value("Res_School_District_ID"),
    };
}

// The counts are kept in 16 bits: 40000 findings are given as 32767 instead of wrapping to a
// negative number.
int16_t toCount(int n) {
    return static_cast<int16_t>(std::min(n, 32767));
}

}  // namespace

// Returns true when the check ran and found no error; warnings alone still pass. False covers both
// errors and a check that did not run, and the optional outcome tells these two apart.
bool Validate(const std::string& TableName, ado::RecordsetPtr& rs, clsGlobalParam& gp, bool quiet,
              const ParamCollectionPtr& Params, EditCheckOutcome* outcome) {
    auto tell = [&](EditCheckOutcome o) {
        if (outcome) *outcome = o;
    };
    // A check that did not run leaves nothing that reads as a check done.
    auto notRun = [&] {
        // The caller's record is cleared before the program-wide one, because globalParam() may
        // throw; that error is swallowed and the check still counts as not run.
        gp.EditCheckDate = vb::Date{};
        try {
            globalParam().EditCheckDate = vb::Date{};
        } catch (const vb::Err&) {
        }
        tell(EditCheckOutcome::NotRun);
        return false;
    };

    vb::Procedure proc(kModule, "Validate");
    forms::setScreenMousePointer(forms::vbHourglass);

    ado::ConnectionPtr own;
    struct CloseOwn {
        // A reference, so the guard sees the connection that is opened later, although the pointer
        // is still null here. It is declared after own and therefore destroyed before it, which
        // closes the connection on every way out of the method.
        ado::ConnectionPtr& conn;
        ~CloseOwn() {
            try {
                if (conn && conn->State() == ado::adStateOpen) conn->Close();
            } catch (const vb::Err&) {
            }
        }
    } closeOwn{own};

    proc.step([&] {
        own = std::make_shared<ado::Connection>();
        required(own).Open(adoUtils().ConnectionString, "", "");
    });
    // Runs before the component is created, so earlier findings are gone even when the check then
    // cannot run.
    proc.step(
        [&] { required(own).Execute("DELETE FROM Error_LOG ", nullptr, ado::adExecuteNoRecords); });

    std::shared_ptr<clsValidate> validator;
    try {
        validator = com::createValidate(appState().gstrValidateProgID);
    } catch (...) {
        validator.reset();
    }
    if (!validator) {
        msgBox("Cannot create validation object", forms::vbExclamation | forms::vbOKOnly);
        return notRun();
    }

    proc.step([&] { validator->setConnectionString(sharedConnectionString()); });
    validator->setDoEvents([] { forms::DoEvents(); });

    ado::RecordsetPtr errors;
    // A raised result and a missing findings recordset are both turned into a throw, so that the
    // step treats them like an error thrown by the component itself. If the procedure goes on
    // after it, ran is false and the check is answered as not run.
    const bool ran = proc.step([&] {
        const ado::RecordsetPtr local = rs;
        ValidateResult result = validator->Validate(TableName, local, Params);
        rs = local;
        if (result.isRaised()) throw result.Raised->toErr();
        if (!result.Errors) {
            throw vb::Err(vb::errnum::ObjectNotSet,
                          "The edit check has no rule set for " + TableName);
        }
        errors = std::move(result.Errors);
    });
    // The component is let go before anything is shown or stored; the findings live on in errors.
    validator.reset();
    if (!ran) return notRun();

    const bool hasFindings = errors->RecordCount() > 0;
    if (!quiet) {
        if (!hasFindings) {
            // The hourglass is taken away first, since the box waits for the user.
            forms::setScreenMousePointer(forms::vbDefault);
            msgBox("The data has passed the edit check process",
                   forms::vbInformation | forms::vbOKOnly);
        } else {
            proc.step([&] {
                // This order is for the reader of the list; the storing below sorts again by key.
                errors->setSort(
                    "Where_Clause, Res_County_ID, Res_School_District_ID,Line_Name2,"
                    "Column_No ");
            });
            forms::setScreenMousePointer(forms::vbDefault);
            proc.step([&] {
                // The findings are shown before they are stored, so a presenter has to take them
                // from the recordset it is given and not from Error_Log.
                if (reportPresenter()) {
                    reportPresenter()(errors, gp);
                } else {
                    showErrorLogList(errors, gp);
                }
            });
        }
    }

    int errorCount = 0;
    int warningCount = 0;
    if (hasFindings) {
        std::array<ado::ParameterPtr, 18> params;
        ado::CommandPtr insert;
        proc.step([&] { insert = SaveErrorLog(own, params); });
        proc.step([&] {
            // Sorts by the same eight fields as kKeyFields. The loop compares a finding with the
            // current group alone, so equal keys must be neighbours or one key would be stored
            // more than once.
            errors->setSort(
                "FiscalYear, PeriodID, CountyID, SchoolDistrictID, School_ID, Table_Name, "
                "FieldName, Where_Clause");
            errors->MoveFirst();
        });

        // Findings of one key follow each other after the sort: the group is stored once, by its
        // first error if it has one, else by its first finding. Each finding counts by its own
        // type, so that no error is lost from the counts.
        std::optional<FindingKey> groupKey;
        std::vector<vb::Variant> groupValues;
        bool groupHasError = false;
        // Fills all eighteen parameters before executing, so no value of the row stored before
        // remains in the command.
        auto store = [&](const std::vector<vb::Variant>& values) {
            proc.step([&] {
                if (!insert) throw vb::Err(vb::errnum::ObjectNotSet);
                for (size_t i = 0; i < params.size(); ++i) params[i]->setValue(values[i]);
                insert->Execute(nullptr, nullptr, ado::adExecuteNoRecords);
            });
        };
        while (!errors->IsEOF()) {
            std::string errorType;
            proc.step([&] {
                // A finding without a type is stored all the same and counts nowhere.
                errorType = vb::TextOf(errors->Value("Error_Type"));
                if (errorType == "E") {
                    ++errorCount;
                } else if (errorType == "W") {
                    ++warningCount;
                }
            });
            // Carries a completed group out of the step, so that its insert is a step of its own,
            // run when the next group has already been taken up.
            std::optional<std::vector<vb::Variant>> finished;
            proc.step([&] {
                const FindingKey key = keyOf(*errors);
                // Three findings of one key with the types W, E and E count as one warning and two
                // errors, but give a single stored row, that of the first E.
                if (!groupKey || key != *groupKey) {
                    if (groupKey) finished = std::move(groupValues);
                    groupKey = key;
                    groupValues = rowValues(*errors);
                    groupHasError = errorType == "E";
                } else if (!groupHasError && errorType == "E") {
                    groupValues = rowValues(*errors);
                    groupHasError = true;
                }
            });
            if (finished) store(*finished);
            // Without the move the same finding would be read again without end, so a failed move
            // leaves the loop.
            if (!proc.step([&] { errors->MoveNext(); })) break;
        }
        // A group is stored when the next key appears; the last group has none after it and is
        // stored here. groupKey is empty if no finding was read.
        if (groupKey) store(groupValues);
    }

    proc.step([&] { globalParam().FormNo = gp.FormNo; });
    // For these two tables several errors count as one: 5 becomes 1, while 0 stays 0, so whether
    // the check passed does not change. The stored rows are not affected.
    if ((TableName == "BRL_SD_NSES_ADA" || TableName == "BRL_SD_NSHS_ADA") && errorCount > 1) {
        errorCount = 1;
    }
    // The time is read once, so that both dates are exactly equal.
    const vb::Date now = vb::Now();
    gp.LastModifiedDate = now;
    gp.EditCheckDate = now;
    gp.NumError = toCount(errorCount);
    gp.NumWarning = toCount(warningCount);
    // Copied from gp after the counts were limited, so that the program-wide record shows the same
    // numbers and check date as the caller's.
    proc.step([&] {
        clsGlobalParam& global = globalParam();
        global.NumError = gp.NumError;
        global.NumWarning = gp.NumWarning;
        global.EditCheckDate = gp.EditCheckDate;
    });

    // Decided by errors alone: a check that found nothing but warnings is reported as Passed,
    // although its findings were shown and stored.
    tell(errorCount == 0 ? EditCheckOutcome::Passed : EditCheckOutcome::Findings);
    return errorCount == 0;
}

}  // namespace app
