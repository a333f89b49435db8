#pragma once
// What a certified export file holds, carried table by table into the export's new file
// (exchange::ExportBuild) from the working database: the status rows of the exported (form, LEA)
// pairs and nothing else, the table of contents EXPORT_FILE_INFO, one table per exported form
// with the listed LEAs' rows, the signers' answers and the contact rows of the period, the notes
// of the exported pairs only. Each table is carried once, by one statement over all the LEAs in
// question, with only the rows that the logon group's rules let through (StayBehind.h); the
// file's own statements afterwards only change a few rows (a charter's basic aid under its county
// office, the exporting LEA's contact).
//
// The working database is not written here: the contents rows and the exported pairs are set
// aside beside the file (ExportBuild's "aside"), and the export run records them (and the export
// stamps) only once the sealed file exists under its name.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "app/exchange/ExportBuild.h"
#include "vb/Date.h"
#include "vb/Variant.h"

namespace app::exporting {

// One exported (form, LEA) pair.
struct ExportPair {
    int32_t formNo = 0;
    int32_t districtId = 0;
    int32_t schoolId = 0;
    int32_t countyId = 0;
    friend bool operator==(const ExportPair&, const ExportPair&) = default;
};
// For tables keyed by pairs.
struct ExportPairHash {
    size_t operator()(const ExportPair& p) const;
};

struct ExportFileInput {
    // The pairs the run accepted, in order, and the evaluated pairs it turned down (their status
    // rows stay out of the file).
    std::vector<ExportPair> pairs;
    std::vector<ExportPair> turnedDown;
    // The working database's row id of each one's status row as the run read it, one for each
    // of `pairs` and of `turnedDown` in order (both empty where the caller did not read them):
    // the build finds the status rows by them, and by the pairs' keys should any have moved.
    std::vector<int64_t> pairRows, turnedDownRows;
    vb::Date stamp;  // whole seconds
    bool selpaExport = false;
    bool partialSelection = false;
    bool priorYearCorrection = false;
    // The export screen's LEA (C, D, S) and its names.
    int32_t countyId = 0, districtId = 0, schoolId = 0;
    std::string districtName, schoolName;
    // The logon: group G, year Y, period P, the program-wide school T and logon district L.
    int32_t logonGroup = 0, year = 0, period = 0, logonSchoolId = 0, logonDistrictId = 0;
    bool selpaAu = false;
    // The contact who exports.
    std::string username, phone, fax, email;
};

// One row of EXPORT_FILE_INFO: the fifteen values in column order.
using ContentsRow = vb::VariantArray;

struct PreparedExport {
    // The pairs the file carries, each with its NUM_RECORD, in the order of the input.
    struct Exported {
        ExportPair pair;
        int32_t numRecord = 0;
    };
    std::vector<Exported> exported;
    // The database set aside beside the file (it goes with the ExportBuild): the file's
    // EXPORT_FILE_INFO rows under the working database's keys, in file order, of two with the
    // same key the later alone; and the exported pairs' keys, each once, with the working
    // database's row id of each one's status row as the build read it (export_stamped: r,
    // COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO).
    std::string record;
};

// Fills the file for the input, in the steps of ExportFile.cpp. Raises vb::Err when a statement
// is refused (the charter basic aid re-keying excepted, whose failures leave it out).
// `recordKnown`, where given, takes a copy of the database set aside (PreparedExport::record) as
// soon as all of it is known, while the build goes on with the rest of the file.
PreparedExport FillExportFile(
    exchange::ExportBuild& file, const ExportFileInput& in,
    const std::function<void(exchange::DatabaseImage)>& recordKnown = {});

// "(nnn)nnn-nnnn * nnnn" from the digits of a phone number and its extension.
std::string ContactPhone(const std::string& digits);
// "(nnn)nnn-nnnn"; empty text for a blank number.
std::string ContactFax(const std::string& digits);

}  // namespace app::exporting
