/*
 * Builds the in-memory error recordset and writes its rows from two sources, the arguments of the
 * call and the per-thread state of the check in progress. AddErrorRecord starts a row and fills
 * part of it. CopyKeyFields and direct setValue calls then complete that same row, so they must
 * come after the addition they belong to and before the next one. AddUnexpectedErrorRecord goes
 * through AddErrorRecord too and then sets the fields that describe the failure.
 */
#include "validate/front/GeneralRoutines.h"

#include <iterator>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "vb/Strings.h"

namespace validate {

namespace {

struct ErrorField {
    const char* Name;
    int Type;
    long Size;  // characters of a text field
};

// The fields of the error recordset, in their order.
constexpr ErrorField kErrorFields[] = {
    {"FiscalYear", ado::adInteger, 0},    {"PeriodID", ado::adInteger, 0},
    {"CountyID", ado::adInteger, 0},      {"SchoolDistrictID", ado::adInteger, 0},
    {"School_ID", ado::adInteger, 0},     {"Table_Name", ado::adVarChar, 30},
    {"FieldName", ado::adVarChar, 255},   {"Where_Clause", ado::adVarChar, 255},
    {"Error_Check", ado::adVarChar, 70},  {"Form_No", ado::adInteger, 0},
    {"Line_Name", ado::adVarChar, 50},    {"Error_Msg", ado::adVarChar, 255},
    {"Error_Type", ado::adVarChar, 10},   {"Where_Clause_Description", ado::adVarChar, 255},
    {"Res_County_ID", ado::adInteger, 0}, {"Res_School_District_ID", ado::adInteger, 0},
    {"Line_Name2", ado::adVarChar, 50},   {"Caption", ado::adVarChar, 512},
    {"Column_No", ado::adVarChar, 10},    {"Caption2", ado::adVarChar, 255},
};

// The error row's names of the key columns, in key order.
constexpr const char* kErrorKeyFields[] = {"FiscalYear", "PeriodID", "CountyID", "SchoolDistrictID",
                                           "School_ID"};

vb::Variant text(std::string_view s) {
    return vb::Variant(std::string(s));
}

}  // namespace

CheckState& CurrentCheck() {
    // Each thread gets its own object on first use, so checks on two threads do not mix; the
    // reference must not outlive its thread.
    thread_local CheckState state;
    return state;
}

std::shared_ptr<ado::Connection> OpenOwnConnection() {
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(com::ReadConnectionString(), "", "");
    return connection;
}

std::shared_ptr<ado::Recordset> CreateErrorRecordset() {
    auto errors = std::make_shared<ado::Recordset>();
    // ADO accepts appended fields only while the recordset is closed, so the whole table goes in
    // before Open.
    for (const ErrorField& f : kErrorFields) errors->Fields().Append(f.Name, f.Type, f.Size);
    errors->Open();
    return errors;
}

void AddErrorRecord(ado::Recordset& Errors, std::string_view Section, std::string_view LineNo,
                    std::string_view Column, std::string_view ErrorType, std::string_view FieldName,
                    std::string_view Caption) {
    const CheckState& check = CurrentCheck();
    const std::string section = vb::Trim(Section);
    Errors.AddNew();
    // Section "D" with line "1" gives Line_Name "D-1" and Line_Name2 "D-001"; line "11" gives
    // "D-011", which sorts after "D-002" as text.
    Errors.setValue("Line_Name", text(section + "-" + vb::Trim(LineNo)));
    // Padded to three characters for sorting; the number is not trimmed here.
    Errors.setValue("Line_Name2", text(section + "-" + vb::Right("00" + std::string(LineNo), 3)));
    Errors.setValue("Column_No", text(Column));
    Errors.setValue("Caption", text(Caption));
    Errors.setValue("Error_Type", text(ErrorType));
    Errors.setValue("Error_Check", text("."));
    Errors.setValue("Where_Clause", text(check.WhereClause));
    Errors.setValue("Where_Clause_Description", text(check.WhereClause));
    Errors.setValue("Form_No", vb::Variant::Long(check.FormNo));
    Errors.setValue("FieldName", text(FieldName));
    Errors.setValue("Table_Name", text(check.TableName));
}

void CopyKeyFields(ado::Recordset& CurrentValues, ado::Recordset& Errors) {
    // The two key arrays are paired by index (Fiscal_Year fills FiscalYear), so a change to the
    // order or length of one needs the same change in the other.
    for (size_t i = 0; i < std::size(kKeyColumns); ++i)
        Errors.setValue(kErrorKeyFields[i], CurrentValues.Value(kKeyColumns[i]));
}

void AddUnexpectedErrorRecord(ado::Recordset& Errors, std::string_view label,
                              std::string_view description, std::string_view line) {
    const size_t dash = line.find('-');
    AddErrorRecord(Errors, line.substr(0, dash), line.substr(dash + 1), "A", kError, label, "");
    // Replaces the clause that AddErrorRecord took from the check; Where_Clause_Description still
    // holds that one.
    Errors.setValue("Where_Clause", text(vb::Left(description, 50)));
    Errors.setValue("Error_Msg", text(kUnexpectedError));
}

}  // namespace validate
