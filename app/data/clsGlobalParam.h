#pragma once
// clsGlobalParam: the parameter record of the program. One flat record of public fields that says
// who is logged on, which LEA, period and entry screen are current, what the current screen's
// status row holds, which mode the program is in and where its database lies. The program-wide
// record lives in AppState; every window that needs a stable context makes its own record and
// fills it from the program-wide one with CopyTo.

#include <cstdint>
#include <string>

#include "vb/Date.h"

namespace app {

class clsGlobalParam {
  public:
    clsGlobalParam();

    int32_t logonUserid = 0;
    int32_t UserGroup = 0;
    int32_t LogonUserGroup = 0;
    std::string Username;
    std::string CountyName;
    std::string UserCountyName;
    std::string DistrictName;
    std::string DistrictType;
    std::string ResDistrictType;
    std::string formname;
    std::string FormDisplayName;
    std::string FormGroupName;
    int32_t ReportYear = 0;
    int32_t ReportPeriod = 0;
    std::string PeriodText;
    int32_t CountyID = 0;
    int32_t DistrictID = 0;
    std::string FiscalYearText;
    int32_t LogonCountyID = 0;
    int32_t LogonDistrictID = 0;
    std::string LogonCountyName;
    std::string LogonDistrictName;
    std::string LogonSchoolName;
    int32_t SchoolId = 0;
    int32_t RescountyId = 0;
    std::string ResCountyName;
    int32_t ReschdistId = 0;
    std::string ResDistName;
    std::string UserDistrictName;
    int32_t FormNo = 0;
    int16_t NumRecord = 0;
    int16_t NumError = 0;
    int16_t NumWarning = 0;
    vb::Date EditCheckDate;
    vb::Date LastModifiedDate;
    int32_t CertKey = 0;
    std::string UserPhone;
    std::string UserFax;
    std::string UserEMail;
    std::string FormTitle;
    std::string FormDisplayTitle;
    int32_t LocCountyID = 0;
    int32_t EditCounty = 0;
    int32_t EditDistrict = 0;
    int32_t EditSchool = 0;
    std::string EditSchoolName;
    std::string EditDistrictName;
    std::string SchoolName;
    std::string EditContact;
    int16_t GradeEditLow = 0;
    int16_t GradeEditHigh = 0;
    std::string BasePath;
    int16_t SplRLAdj = 0;
    bool SmallDistrict = false;
    vb::Date LastExportDate;
    vb::Date LastImportDate;
    std::string PyReasonCode;
    std::string PyCorrectionNote;
    std::string PyFormsCorrected;
    bool AllCharterDistrict = false;
    int32_t RocpId = 0;
    int32_t RocpType = 0;
    bool SmallRocp = false;
    bool AttSdBlockRocp = false;
    bool AttCoeBlockRocp = false;
    int32_t CSPSequence = 0;
    std::string AURegion;
    bool ReconciliationMode = false;
    // The reconciled file chosen in the reconciliation window: the database in use while the mode
    // is on (empty: ReconMDBFile).
    std::string ReconFile;
    bool ForecastingMode = false;
    bool bSelpaAu = false;
    bool bDifferentSelpaLocation = false;
    int32_t AuCountyId = 0;
    std::string AuName;
    int32_t lnglogonCounty = 0;
    int32_t lnglogonDistrict = 0;
    int32_t lnglogonSchool = 0;

    // Copies every field but CertKey, bSelpaAu, bDifferentSelpaLocation and AuCountyId into
    // `target`, which keeps its own values of those four.
    void CopyTo(clsGlobalParam& target) const;

    // The database file in use: in reconciliation mode ReconFile (ReconMDBFile while it is
    // empty), else RegMDBFile.
    std::string MDBFile() const;
    // The configured database: the setting "Database", read anew at every call; without it the
    // program's own folder followed by "/Data/RADUZU.mdb" (the system's path separator).
    std::string RegMDBFile() const;
    // BasePath followed by "/Data/RADUZU_Recon.mdb".
    std::string ReconMDBFile() const;
    // BasePath followed by "/Export/".
    std::string ExportPath() const;
};

}  // namespace app
