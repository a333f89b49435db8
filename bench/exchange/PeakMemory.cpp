// The peak resident memory of the ASCII export and of a print run, at the county's size and five
// times it: each measured in a child process that does only that work (this program started
// again with the work's arguments). The child reports the high-water mark of its own image
// (VmHWM): its ru_maxrss would also count the parent it was started from, whose image it held
// until its exec.
//   ascii export: the charter block grant rows of every LEA of the county (three a charter
//                 school) written by the program's ASCII export, as the county office asks;
//   print run:    the county office's summaries of the district attendance (five reports, one row
//                 a district) and of the charter block grants (nine reports, three rows a charter
//                 school), each laid out over its shaped rows and written as a PDF file.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/certify/CertificationExceptions.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "build/DatabaseBuilder.h"
#include "report/DataReport.h"
#include "report/Layout.h"
#include "report/Printing.h"
#include "win/Settings.h"

namespace exchangebench {
namespace {

namespace fs = std::filesystem;

constexpr char kChild[] = "--peak";

// The county's summaries as the summary print asks for them: report, and the shaped rows.
struct Summary {
    const char* report;
    std::string command;
};

std::vector<Summary> countySummaries() {
    const std::string district =
        " SHAPE {SELECT * FROM `ATT_SD_Summary` where county_id = 98 and fiscal_year = 2004 and "
        "period_id = 2 order by county_id, school_district_id}   AS Command1 COMPUTE Command1 BY "
        "'COUNTY_ID','county_name','school_district_id','SCHOOL_DISTRICT_NAME'";
    auto charter = [](const char* source) {
        return " SHAPE {SELECT * FROM `" + std::string(source) +
               "` where county_id = 98 and fiscal_year = 2004 and period_id = 2 order by "
               "school_district_id, school_id}   AS Command1 COMPUTE Command1 BY "
               "'COUNTY_ID','county_name','school_district_id','school_district_name'";
    };
    std::vector<Summary> out;
    for (const char* r : {"rptATT_SDSUMMARY_11", "rptATT_SDSUMMARY_22", "rptATT_SDSUMMARY_33",
                          "rptATT_SDSUMMARY_55", "rptATT_SDSUMMARY_66"})
        out.push_back({r, district});
    const char* const grants[] = {"rptATT_CS_BG_USUMMARY_11", "rptATT_CS_BG_USUMMARY_22",
                                  "rptATT_CS_BG_USUMMARY_33", "rptATT_CS_BG_USUMMARY_44",
                                  "rptATT_CS_BG_USUMMARY_55", "rptATT_CS_BG_USUMMARY_66",
                                  "rptATT_CS_BG_USUMMARY_77", "rptATT_CS_BG_USUMMARY_88",
                                  "rptATT_CS_BG_USUMMARY_99"};
    for (size_t i = 0; i < std::size(grants); ++i)
        out.push_back({grants[i], charter(i < 5 ? "ATT_CS_BG_U_SUMM_1" : "ATT_CS_BG_U_SUMM_2")});
    return out;
}

// The child's work: the ASCII export of the county's charter block grant rows.
int asciiChild(const std::string& database, const std::string& file) {
    useDatabase(database);
    const app::ascii::ExportResult written = app::ascii::exportAsciiFile(
        app::adoUtils().Conn(), asciiRequest(database, "ATT_CS_BG_U", 45, file));
    app::adoUtils().CloseConn();
    return written.exported ? 0 : 1;
}

// The child's work: the county's summaries, one after the other, as PDF files in `folder`.
int printChild(const std::string& database, const std::string& folder) {
    report::setLayoutFolder(QStringLiteral(RW_LAYOUT_DIR));
    int n = 0;
    for (const Summary& s : countySummaries()) {
        auto conn = std::make_shared<ado::Connection>();
        conn->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
                   database);
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(s.command, conn);
        if (rs->RecordCount() < 1) return 1;
        auto r = report::New<report::DataReport>(QString::fromLatin1(s.report));
        r->setDataSource(rs);
        r->setOrientation(report::rptOrientLandscape);
        if (!r->ExportPdf(QDir(QString::fromStdString(folder))
                              .filePath(QString::fromLatin1(s.report) + ".pdf")))
            return 1;
        ++n;
        r.reset();
        rs->Close();
        conn->Close();
    }
    return n > 0 ? 0 : 1;
}

// The signers' answers of every LEA of the county (the county superintendent's of each, each
// district's and each charter school's own), as the certification questions store them, for the
// county's lists of them.
void fillAnswers(const std::string& database) {
    sqlite3* db = rawOpen(database);
    rawExec(db,
            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
            "INSERT OR IGNORE INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, TYPE, Qn1, Qn2, "
            "Qn3, Qn4, Qn1Comments, Qn2Comments) SELECT 2004, 2, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, t.type, 1, 0, 0, 1, 'Certified by "
            "the board after review.', '' FROM QVN_LEAS JOIN (SELECT 'COUNTY' AS type, 0 AS lea "
            "UNION ALL SELECT 'DISTRICT', 3 UNION ALL SELECT 'CHARTER', 4) t ON t.lea = 0 OR "
            "t.lea = LEA_TYPE WHERE FISCAL_YEAR = 2004 AND COUNTY_ID = 98 AND LEA_TYPE IN (3, 4);"
            "COMMIT");
    sqlite3_close(db);
}

// The child's work: the print run of the county office over its whole county, each report
// written as a PDF file as a print without a printer writes it: the lists of the signers'
// answers (the county superintendent's of every LEA, the districts', the charter schools'),
// every charter school's block grant report (its resident, non-resident and supplemental hours
// reports, as a report run prints the screen), and the summaries of the district attendance and
// of the charter block grants.
int countyPrintChild(const std::string& database, const std::string& folder) {
    report::setLayoutFolder(QStringLiteral(RW_LAYOUT_DIR));
    // Some thousands of PDF files, each written whole and synced: in memory where the system
    // has a folder there (its files are no part of the process's resident memory).
    std::optional<QTemporaryDir> shm;
    if (QDir(QStringLiteral("/dev/shm")).exists())
        shm.emplace(QStringLiteral("/dev/shm/rollwerk-bench-XXXXXX"));
    const std::string printouts = shm && shm->isValid() ? shm->path().toStdString() : folder;
    setenv("TMPDIR", printouts.c_str(), 1);
    report::setPrintoutFolder(QString::fromStdString(printouts + "/Printouts"));
    useDatabase(database);
    app::clsGlobalParam& g = app::globalParam();
    g.LogonUserGroup = g.UserGroup = 2;
    g.ReportYear = kYear;
    g.ReportPeriod = kPeriod;
    g.PeriodText = "P-2";
    g.FiscalYearText = "2004-05";
    g.CountyID = kCounty;
    g.CountyName = g.LogonCountyName = "Larchmere County";
    g.LogonDistrictID = kOffice;
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
               database);
    int printed = 0;
    auto print = [&](report::DataReport& r) {
        r.setQuietPrintFailures(true);
        r.PrintReport();
        if (r.LastPrint().result == report::PrintOutcome::Result::Saved) ++printed;
    };
    const std::pair<const char*, const char*> lists[] = {{"COUNTY", "rptVemoLeaNotes"},
                                                         {"DISTRICT", "rptVemoLeaNotesDistrict"},
                                                         {"CHARTER", "rptVemoLeaNotesCharter"}};
    for (const auto& [type, layout] : lists) {
        auto r = report::New<report::DataReport>(QString::fromLatin1(layout));
        r->setDataSource(report::DataReport::ForwardSource{
            conn, app::ExceptionCommand(kCounty, 0, kYear, kPeriod, type)});
        print(*r);
    }
    {
        app::PrintRunScope run;
        app::printState().PrintRunActive = -1;
        sqlite3* db = rawOpen(database, SQLITE_OPEN_READONLY);
        const std::vector<std::string> charters = rawColumn(
            db,
            "SELECT SCHOOL_DISTRICT_ID || ',' || SCHOOL_ID FROM QVN_LEAS WHERE FISCAL_YEAR = "
            "2004 AND COUNTY_ID = 98 AND LEA_TYPE = 4 ORDER BY SCHOOL_DISTRICT_ID, SCHOOL_ID");
        sqlite3_close(db);
        for (const std::string& c : charters) {
            g.DistrictID = std::stoi(c.substr(0, c.find(',')));
            g.SchoolId = std::stoi(c.substr(c.find(',') + 1));
            g.DistrictName = "District " + std::to_string(g.DistrictID);
            g.SchoolName = "Charter " + std::to_string(g.SchoolId);
            g.FormNo = 45;
            g.formname = "ATT_CS_BG_U";
            g.FormDisplayName = "Charter School Block Grant Attendance";
            g.FormDisplayTitle = "Charter School Block Grant Average Daily Attendance";
            app::clsGlobalParam own;
            g.CopyTo(own);
            std::string form = g.formname;
            app::mPrintForm(own, form, false);
            app::printState().PrintRunLog.clear();
        }
        app::printState().PrintRunActive = 0;
    }
    for (const Summary& s : countySummaries()) {
        auto r = report::New<report::DataReport>(QString::fromLatin1(s.report));
        r->setDataSource(report::DataReport::ForwardSource{conn, s.command});
        r->setOrientation(report::rptOrientLandscape);
        print(*r);
    }
    conn->Close();
    app::adoUtils().CloseConn();
    return printed == 3 + 14 ? 0 : 1;
}

// This program started again, doing only `work` (its last argument the folder it reports in).
pid_t startChild(const std::string& program, const std::vector<std::string>& work) {
    std::vector<std::string> args{program, kChild};
    args.insert(args.end(), work.begin(), work.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) die("cannot start a child");
    if (child == 0) {
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    return child;
}

// The peak resident memory of a child started for `work`, in MiB, once it has ended.
double childPeakOf(pid_t child, const std::vector<std::string>& work) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("the child measuring " + work.front() + " failed");
    std::ifstream peak(work.back() + "/peak-kib");
    double kib = 0;
    if (!(peak >> kib)) die("the child measuring " + work.front() + " told no peak");
    return kib / 1024.0;
}

// This program again, doing only `work`; its peak resident memory in MiB.
double childPeak(const std::string& program, const std::vector<std::string>& work) {
    return childPeakOf(startChild(program, work), work);
}

// This process's peak resident memory since its exec, KiB.
long ownPeak() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace

bool PeakMemoryChild(int argc, char** argv, int& status) {
    if (argc < 5 || std::string(argv[1]) != kChild) return false;
    QApplication qt(argc, argv);
    win::SetSettingsDir(QString::fromLocal8Bit(argv[4]) + "/settings");
    app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    const std::string work = argv[2], database = argv[3], out = argv[4];
    try {
        status = work == "ascii"    ? asciiChild(database, out + "/peak-ascii.txt")
                 : work == "county" ? countyPrintChild(database, out)
                                    : printChild(database, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    std::ofstream(out + "/peak-kib") << ownPeak() << "\n";
    return true;
}

void peakMemoryLines(const QTemporaryDir& dir, const std::string& program) {
    struct Line {
        const char* what;
        double peak[2];
    } lines[] = {{"ascii export", {}}, {"print run", {}}};
    const int scales[] = {1, 5};
    for (int k = 0; k < 2; ++k) {
        const std::string database =
            dir.filePath("ascii-" + QString::number(scales[k]) + "x.mdb").toStdString();
        if (!fs::exists(database)) {
            rwdb::buildDatabase(RW_DB_SOURCE_DIR, database);
            fillAsciiCounty(database, scales[k]);
        }
        const std::string out =
            dir.filePath("peak-" + QString::number(scales[k]) + "x").toStdString();
        fs::create_directories(out);
        lines[0].peak[k] = childPeak(program, {"ascii", database, out});
        lines[1].peak[k] = childPeak(program, {"print", database, out});
        std::fprintf(stderr, "  %dx: ascii export %.1f MiB, print run %.1f MiB\n", scales[k],
                     lines[0].peak[k], lines[1].peak[k]);
    }
    for (const Line& l : lines)
        std::printf("%s: 1x peak %.1f MiB, 5x peak %.1f MiB, growth %.2f\n", l.what, l.peak[0],
                    l.peak[1], l.peak[0] > 0 ? l.peak[1] / l.peak[0] : 0);
    std::fflush(stdout);

    // The county office's whole print run, in one process, at 1x, 5x and 10x. Each peak is its
    // own process's, so the three run side by side: the run takes the time of the largest.
    double county[3] = {};
    const int whole[] = {1, 5, 10};
    std::vector<std::string> works[3];
    for (int k = 0; k < 3; ++k) {
        const std::string database =
            dir.filePath("print-" + QString::number(whole[k]) + "x.mdb").toStdString();
        if (!fs::exists(database)) {
            std::fprintf(stderr, "making the county at %dx for its print run...\n", whole[k]);
            rwdb::buildDatabase(RW_DB_SOURCE_DIR, database);
            fillAsciiCounty(database, whole[k]);
            fillAnswers(database);
        }
        const std::string out =
            dir.filePath("print-" + QString::number(whole[k]) + "x").toStdString();
        fs::create_directories(out);
        works[k] = {"county", database, out};
    }
    pid_t children[3];
    for (int k = 0; k < 3; ++k) children[k] = startChild(program, works[k]);
    for (int k = 0; k < 3; ++k) {
        county[k] = childPeakOf(children[k], works[k]);
        std::fprintf(stderr, "  %dx: the whole county's print run %.1f MiB\n", whole[k], county[k]);
    }
    std::printf(
        "print run (whole county): 1x peak %.1f MiB, 5x peak %.1f MiB, 10x peak %.1f MiB, "
        "growth %.2f\n",
        county[0], county[1], county[2], county[0] > 0 ? county[2] / county[0] : 0);
}

}  // namespace exchangebench
