/*
 * Sets a parameter record's start values, copies one record into another and works out which files
 * the program uses. MDBFile chooses between RegMDBFile, which reads the settings, and ReconFile or
 * ReconMDBFile, which depend on the record itself; the export path and the reconciliation file
 * both start from BasePath. Nothing is cached, so a change of mode, ReconFile or BasePath shows at
 * the next call. The methods run their work in steps of a vb::Procedure, and a getter whose step
 * fails returns an empty string.
 */
#include "app/data/clsGlobalParam.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

#include "app/data/ProgramFolder.h"
#include "vb/Procedure.h"
#include "win/Settings.h"

namespace app {

namespace {

constexpr const char* kModule = "clsGlobalParam";

// The folder of the running program (not BasePath), without a trailing separator.
std::string programFolder() {
    // Without an application object the folder is taken from the link /proc/self/exe. If that
    // cannot be read the result is empty, and RegMDBFile's fallback becomes /Data/RADUZU.mdb.
    if (QCoreApplication::instance()) return ProgramFolder().toStdString();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

clsGlobalParam::clsGlobalParam() {
    vb::Procedure proc(kModule, "Class_Initialize");
    proc.step([&] {
        ReportYear = 2004;
        // substr(2) drops the century: 2005 gives 05 and the text is FY 2004-05. The text is
        // stored, not derived from ReportYear, so a later change of year does not alter it.
        FiscalYearText = "FY " + std::to_string(2004) + "-" + std::to_string(2005).substr(2);
        ReconciliationMode = false;
        ForecastingMode = false;
    });
}

void clsGlobalParam::CopyTo(clsGlobalParam& target) const {
    vb::Procedure proc(kModule, "CopyTo");
    // One step per field: a field that fails to copy is skipped when the user ignores it.
#define RW_COPY(field) proc.step([&] { target.field = field; })
    // The list is kept by hand: a field added to the class is not copied until it gets a line
    // here. ReconFile, ReconciliationMode and BasePath must stay in it, or the target's MDBFile
    // could pick another file than the source's.
    RW_COPY(CSPSequence);
    RW_COPY(ReconFile);
    RW_COPY(ResCountyName);
    RW_COPY(ResDistName);
    RW_COPY(CountyID);
    RW_COPY(CountyName);
    RW_COPY(DistrictID);
    RW_COPY(DistrictName);
    RW_COPY(SchoolName);
    RW_COPY(DistrictType);
    RW_COPY(ResDistrictType);
    RW_COPY(FiscalYearText);
    RW_COPY(formname);
    RW_COPY(FormDisplayName);
    RW_COPY(FormGroupName);
    RW_COPY(LogonCountyID);
    RW_COPY(LogonCountyName);
    RW_COPY(LogonDistrictID);
    RW_COPY(LogonDistrictName);
    RW_COPY(LogonSchoolName);
    RW_COPY(PeriodText);
    RW_COPY(ReportPeriod);
    RW_COPY(ReportYear);
    RW_COPY(UserCountyName);
    RW_COPY(UserGroup);
    RW_COPY(LogonUserGroup);
    RW_COPY(Username);
    RW_COPY(UserPhone);
    RW_COPY(UserFax);
    RW_COPY(UserEMail);
    RW_COPY(SchoolId);
    RW_COPY(ReschdistId);
    RW_COPY(RescountyId);
    RW_COPY(UserDistrictName);
    RW_COPY(FormNo);
    RW_COPY(NumRecord);
    RW_COPY(NumError);
    RW_COPY(NumWarning);
    RW_COPY(EditCheckDate);
    RW_COPY(LastModifiedDate);
    RW_COPY(FormTitle);
    RW_COPY(FormDisplayTitle);
    RW_COPY(BasePath);
    RW_COPY(LocCountyID);
    RW_COPY(EditCounty);
    RW_COPY(EditDistrict);
    RW_COPY(EditSchool);
    RW_COPY(EditContact);
    RW_COPY(logonUserid);
    RW_COPY(EditSchoolName);
    RW_COPY(EditDistrictName);
    RW_COPY(GradeEditLow);
    RW_COPY(GradeEditHigh);
    RW_COPY(SmallDistrict);
    RW_COPY(SplRLAdj);
    RW_COPY(LastExportDate);
    RW_COPY(LastImportDate);
    RW_COPY(PyReasonCode);
    RW_COPY(PyCorrectionNote);
    RW_COPY(PyFormsCorrected);
    RW_COPY(AURegion);
    RW_COPY(ReconciliationMode);
    RW_COPY(ForecastingMode);
    RW_COPY(AllCharterDistrict);
    RW_COPY(RocpId);
    RW_COPY(RocpType);
    RW_COPY(SmallRocp);
    RW_COPY(AttSdBlockRocp);
    RW_COPY(AttCoeBlockRocp);
    RW_COPY(AuName);
    RW_COPY(lnglogonCounty);
    RW_COPY(lnglogonDistrict);
    RW_COPY(lnglogonSchool);
#undef RW_COPY
}

std::string clsGlobalParam::MDBFile() const {
    std::string result;
    vb::Procedure proc(kModule, "MDBFile[Get]");
    proc.step([&] {
        result = !ReconciliationMode ? RegMDBFile() : ReconFile.empty() ? ReconMDBFile() : ReconFile;
    });
    return result;
}

std::string clsGlobalParam::RegMDBFile() const {
    std::string result;
    vb::Procedure proc(kModule, "RegMDBFile[Get]");
    proc.step([&] {
        // The fallback starts from the program's folder, so it does not need BasePath to be set.
        const QString fallback = QString::fromStdString(programFolder() + "/Data/RADUZU.mdb");
        result = win::GetSetting("OSB-QVN", "Setting", "Database", fallback).toStdString();
    });
    return result;
}

std::string clsGlobalParam::ReconMDBFile() const {
    std::string result;
    vb::Procedure proc(kModule, "ReconMDBFile[Get]");
    // The separator is added here: BasePath /opt/app gives /opt/app/Data/RADUZU_Recon.mdb.
    proc.step([&] { result = BasePath + "/Data/RADUZU_Recon.mdb"; });
    return result;
}

std::string clsGlobalParam::ExportPath() const {
    std::string result;
    vb::Procedure proc(kModule, "ExportPath[Get]");
    // The trailing separator lets a caller append a bare file name.
    proc.step([&] { result = BasePath + "/Export/"; });
    return result;
}

}  // namespace app
