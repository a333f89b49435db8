// The certified export run; the contract is in ExportRun.h.
#include "app/export/ExportRun.h"

#include <QDateTime>
#include <filesystem>
#include <optional>

#include "ado/Transaction.h"
#include "app/certify/CertificationQuestions.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/exchange/ExportCopy.h"
#include "app/exchange/Seal.h"
#include "app/exchange/WorkFiles.h"
#include "app/export/ExportFile.h"
#include "app/export/ExportName.h"
#include "app/export/ExportSelection.h"
#include "app/shell/frmStatus.h"
#include "forms/ErrorDialog.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app::exporting {

namespace {

constexpr char kModule[] = "frmExport";
constexpr char kProcedure[] = "ExportCertified";
constexpr char kCrLf[] = "\r\n";

void inform(const std::string& text) {
    forms::MsgBox(QString::fromStdString(text), forms::vbInformation, "Rollwerk");
}

int32_t number(const std::string& text) { return static_cast<int32_t>(vb::Val(std::string_view(text))); }

// One LEA line of the log, finished once the pair's fate is known.
struct LogLine {
    std::string heading;  // an "Export Group: " heading in front of the line, if any
    std::string lead;     // tabs, "LEA: ", ids and the tab before the message
    std::string message;
    std::optional<size_t> accepted;  // index into the accepted pairs
};

std::string leaLead(const std::vector<std::string>& lea, bool selpaLine) {
    std::string s = "\t\tLEA: " + lea[0];
    if (selpaLine) return s + "-" + lea[7] + "\t";
    if (number(lea[1]) < 1) return s + "\t\t";
    return s + "-" + lea[1] + "\t";
}

// A write the file system refused while the file was made: the folder and why, not the working
// database (which was only read).
std::string refusedWriteMessage(const exchange::SealError& e) {
    const bool temporary = e.folder() == exchange::TemporaryFolder();
    return "The certified export file could not be written in the " +
           std::string(temporary ? "temporary folder " : "folder ") + e.folder() + ": " +
           exchange::RefusedWriteReason(e.systemError()) + ". Nothing was exported.";
}

QDateTime toQt(const vb::Date& d) {
    int y, mo, da, h, mi, se;
    d.toParts(y, mo, da, h, mi, se);
    return QDateTime(QDate(y, mo, da), QTime(h, mi, se));
}

}  // namespace

ExportRunResult ExportCertified(ExportSelection& screen, const ExportRunArgs& args) {
    ExportRunResult result;
    const clsGlobalParam& gp = screen.gparam();
    const clsGlobalParam& prog = globalParam();
    const int32_t C = gp.CountyID, D = gp.DistrictID;
    const int32_t G = prog.LogonUserGroup, Y = prog.ReportYear, P = prog.ReportPeriod;
    screen.selectedProgramCount = 0;
    const vb::Date stamp = vb::Now();
    const std::string header = "Export Date & Time: " + vb::Format(vb::Variant(stamp), "mmm-dd-yyyy") +
                               "  " + vb::Format(vb::Variant(stamp), "hh:mm:ss") + kCrLf + kCrLf;

    ShowWaitMsg("Exporting Certified Data...");
    const TextRows leas = screen.getSelectedALL();
    bool corrected = false;
    for (const auto& l : leas) corrected = corrected || vb::UCase(l[5]) == "YES";

    // Corrected LEAs export only in correction mode, or with county tax or revenue-limit
    // programs alone while the county's taxes carry no correction.
    if (corrected && !args.priorYearCorrection) {
        bool refuse = true;
        if (args.programExportType == 2 || args.programExportType == 4) {
            auto rs = paramquery::query(
                "SELECT py_forms_corrected FROM LEA_FORMS_STATUS WHERE FORM_NO = 29 AND "
                "FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = 0",
                {gp.ReportYear, gp.ReportPeriod, C, D});
            refuse = !rs->IsEOF() && vb::UCase(vb::TextOf(rs->Fields().Item(0).Value())) == "YES";
        }
        if (refuse) {
            ShowWaitMsg("");
            inform("LEA(s) have corrected programs. Cannot export in this mode");
            result.refused = true;
            return result;
        }
    }
    const TextRows programs = screen.getSelectedProgramALL(args.formNos);

    ExportNameParts parts;
    parts.selpa = args.selpaExport;
    parts.period = P;
    parts.corrected = args.priorYearCorrection && corrected;
    parts.county = C;
    parts.logonGroup = G;
    parts.district = D;
    parts.school = prog.SchoolId;
    parts.stamp = toQt(stamp);
    const std::string fileName = ExportFileName(parts);

    // The pairs, decided on the working database as it stands.
    ExportFileInput in;
    std::vector<LogLine> lines;
    std::string currentGroup;
    const bool pyMenu = args.priorYearCorrection;
    for (size_t j = 0; j < programs.size(); ++j) {
        const auto& pr = programs[j];
        if (pr.size() < 5) continue;  // no program found
        const int32_t f = number(pr[1]);
        const std::string& t = pr[4];
        std::string heading;
        if (j == 0)
            heading = "Export Group: " + pr[0] + kCrLf;
        else if (pr[0] != currentGroup)
            heading = std::string(kCrLf) + kCrLf + "Export Group: " + pr[0] + kCrLf;
        if (!heading.empty()) lines.push_back({heading, "", "", {}});
        for (const auto& lea : leas) {
            const std::string& l = lea[6];
            const int32_t c = number(lea[4]), d = number(lea[0]), s = number(lea[1]);
            const bool selpaLine = vb::Val(std::string_view(t)) == 5 && lea[7].size() == 4;
            const bool countyForm = (f == 27 || f == 28 || f == 212 || f == 95 || f == 96 ||
                                     f == 94) &&
                                    number(t) == 3 && number(l) == 2;
            if (l != t && !(selpaLine && lea[8] == std::to_string(C)) &&
                !(prog.bDifferentSelpaLocation && args.partialSelection) && !countyForm)
                continue;
            const int32_t tn = number(t);
            if ((tn == 2 || tn == 3 || tn == 4) && c != C) continue;
            if (G == 3 && (tn == 3 || tn == 4) && d != D) continue;
            if (screen.invalidLeaSharedProgram(static_cast<int16_t>(f),
                                               static_cast<int16_t>(number(l))))
                continue;
            if (f == 96) {
                lines.push_back({"", leaLead(lea, false), "-- Not applicable for Export.", {}});
                continue;
            }
            const ExportPair pair{f, d, s, c};
            auto rs = paramquery::query(
                "SELECT NUM_RECORD, NUM_ERROR, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, "
                "PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS WHERE PERIOD_ID = ? AND FISCAL_YEAR = ? "
                "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FORM_NO = ?",
                {P, Y, c, d, s, f});
            LogLine line{"", leaLead(lea, selpaLine), "", {}};
            if (rs->IsEOF()) {
                line.message = "-- No Records to Export.";
            } else {
                const vb::Variant records = rs->Value("NUM_RECORD");
                const bool exportable = IsExportable(records, rs->Value("NUM_ERROR"),
                                                     rs->Value("LAST_MODIFIED_DATE"),
                                                     rs->Value("LAST_EDIT_CHECK_DATE"));
                if (exportable && pyMenu &&
                    vb::UCase(vb::TextOf(rs->Value("PY_FORMS_CORRECTED"))) == "NO") {
                    line.message = "-- No Corrections Reported.";
                    in.turnedDown.push_back(pair);
                } else if (exportable) {
                    line.accepted = in.pairs.size();
                    in.pairs.push_back(pair);
                } else {
                    line.message = records.isNull() ? "-- No Records to Export."
                                                    : "-- Export Failed due to Error(s) in Edit Check.";
                    in.turnedDown.push_back(pair);
                }
            }
            lines.push_back(line);
        }
        currentGroup = pr[0];
    }

    // The signers answer once per LEA that exports; their answers go into the file.
    if (!in.pairs.empty()) {
        std::vector<CertificationPair> asked;
        for (const ExportPair& p : in.pairs) {
            std::string group;
            for (const auto& pr : programs)
                if (pr.size() >= 5 && number(pr[1]) == p.formNo) group = pr[2];
            asked.push_back({p.countyId, p.districtId, p.schoolId, group});
        }
        const CertificationContext context{Y, P, G == 5 ? gp.AuName : gp.DistrictName,
                                           G == 4 ? gp.EditSchoolName : std::string()};
        ShowWaitMsg("");
        if (!RunCertificationQuestions(asked, context)) {
            result.refused = true;
            return result;
        }
        ShowWaitMsg("Exporting Certified Data...");
    }

    in.stamp = stamp;
    in.selpaExport = args.selpaExport;
    in.partialSelection = args.partialSelection;
    in.priorYearCorrection = args.priorYearCorrection;
    in.countyId = C;
    in.districtId = D;
    in.schoolId = gp.SchoolId;
    in.districtName = gp.DistrictName;
    in.schoolName = gp.SchoolName;
    in.logonGroup = G;
    in.year = Y;
    in.period = P;
    in.logonSchoolId = prog.SchoolId;
    in.logonDistrictId = prog.LogonDistrictID;
    in.selpaAu = prog.bSelpaAu;
    in.username = prog.Username;
    in.phone = prog.UserPhone;
    in.fax = prog.UserFax;
    in.email = prog.UserEMail;

    // The file: built, sealed under its name. Retry starts the file over.
    const std::string target = prog.ExportPath() + fileName;
    PreparedExport prepared;
    bool written = false;
    // Held from before the file gets its name until the run ends: only a run that never gets
    // there leaves it, and the next start then removes the file unless its stamps are in.
    exchange::UnrecordedMark unrecorded;
    if (!in.pairs.empty()) {
        vb::Procedure proc(kModule, kProcedure);
        std::optional<std::string> refused;
        const bool built = proc.step([&] {
            written = false;
            prepared = PreparedExport();
            try {
                exchange::ExportCopy file(prog.RegMDBFile());
                try {
                    prepared = PrepareExportCopy(file, in);
                } catch (const vb::Err&) {
                    file.throwIfWriteRefused();
                    throw;
                }
                if (prepared.exported.empty()) return;
                unrecorded = exchange::UnrecordedMark(target, stamp.toIso());
                file.seal(target, exchange::ExportPassword());
                written = true;
            } catch (const exchange::SealError& e) {
                if (e.kind() == exchange::SealError::Locked)
                    refused = e.what();
                else if (!e.folder().empty())
                    refused = refusedWriteMessage(e);
                else
                    throw;
            }
        });
        if (refused || !built) {
            // A failed build has said so, through the error dialog or the message; nothing was
            // written.
            ShowWaitMsg("");
            if (refused) inform(*refused);
            return result;
        }
    }

    // Only now that the file exists does the working database record the export, all at once.
    if (written) {
        vb::Procedure proc(kModule, kProcedure);
        const bool stamped = proc.step([&] {
            ado::Transaction tx(adoUtils().Conn());
            const auto& conn = tx.connection();
            const std::string key =
                " FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = ?";
            for (const ContentsRow& r : prepared.contents) {
                paramquery::execute(conn,
                                    "DELETE FROM EXPORT_FILE_INFO WHERE form_group_name = ? AND" + key,
                                    {r[0], r[1], r[2], r[3], r[4], r[5]});
                paramquery::execute(conn,
                                    "INSERT INTO EXPORT_FILE_INFO VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?)",
                                    r);
            }
            for (const auto& e : prepared.exported) {
                const long n = paramquery::execute(
                    conn, "UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = ? WHERE FORM_NO = ? AND" + key,
                    {vb::Variant(stamp), e.pair.formNo, Y, P, e.pair.countyId, e.pair.districtId,
                     e.pair.schoolId});
                if (n != 1)
                    throw vb::Err(vb::errnum::InvalidProcedureCall,
                                  "The status row of an exported form is gone");
            }
            tx.commit();
        });
        if (!stamped) {
            std::error_code ec;
            std::filesystem::remove(target, ec);
            written = false;
            ShowWaitMsg("");
            const forms::FailureText why =
                proc.lastError() ? forms::describeFailure(*proc.lastError()) : forms::FailureText{};
            QString told = QString::fromStdString(
                "The export could not be recorded in the database, so the file " + fileName +
                " was removed. Nothing was exported.");
            if (!why.reason.isEmpty()) told += "\r\n" + why.sentence();
            forms::MsgBox(told, forms::vbInformation, "Rollwerk", why.detail);
            return result;
        }
    }

    // The log: each accepted pair says whether it is in the file.
    std::string body;
    for (const LogLine& l : lines) {
        body += l.heading;
        if (l.lead.empty()) continue;
        std::string message = l.message;
        if (l.accepted) {
            message = "-- No Records to Export.";
            if (written)
                for (const auto& e : prepared.exported)
                    if (e.pair == in.pairs[*l.accepted])
                        message = "-- Number of Records Exported = " + std::to_string(e.numRecord);
        }
        body += l.lead + message + kCrLf;
    }
    ShowWaitMsg("");
    result.log = header;
    if (written) {
        result.fileName = fileName;
        result.log += "Certified Data FileName: " + prog.ExportPath() + fileName + kCrLf + kCrLf;
    }
    result.log += body;
    TransferStatus(result.log);
    return result;
}

std::string SettleUnrecordedExports(const std::vector<exchange::Leftovers::Unrecorded>& marks) {
    std::string log;
    for (const auto& m : marks) {
        std::error_code ec;
        vb::Date stamp;
        const bool known = vb::Date::fromIso(m.stamp, stamp);
        bool recorded = false;
        if (known) {
            auto rs = paramquery::query(
                "SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE = ?",
                {vb::Variant(stamp)});
            recorded = vb::CLng(rs->Fields().Item(0).Value()) > 0;
        }
        if (!recorded && std::filesystem::is_regular_file(m.file, ec)) {
            std::filesystem::remove(m.file, ec);
            if (!ec) {
                log += "The certified export file " + m.file +
                       " was written, but the program ended before the export was recorded in "
                       "the database. The file was removed: export the data again." +
                       kCrLf + kCrLf;
            } else {
                log += "The certified export file " + m.file +
                       " was written, but the program ended before the export was recorded in "
                       "the database, and the file could not be removed (" +
                       ec.message() + "). Do not send it: remove it and export the data again." +
                       kCrLf + kCrLf;
            }
        }
        std::filesystem::remove(m.mark, ec);
    }
    return log;
}

}  // namespace app::exporting
