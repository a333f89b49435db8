// The opening of every entry window of the opener's window table (ScreenWindows.cpp), on the
// offscreen platform, against the opening of the district screen in the same run: each window
// opens in pairs with the district screen, the order alternating, through the opener as the
// program calls it (the window made, loaded over the demo database, shown and drawn once), and
// the medians are compared. Prints one line per window: both medians, their ratio and whether the
// window opens within the goal (50 ms). Then the memory the openings keep: the charter block grant
// screen opened and closed kMemoryOpenings times, and the growth of the resident set after the
// first kMemoryWarmup openings, per opening. Not a test: the numbers depend on the machine.
// Run: bench_screens [rounds] [code ...] [memory] (every window and the memory by default)

#include <malloc.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RawSqlite.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/common/ScreenContext.h"
#include "build/DatabaseBuilder.h"
#include "com/Registry.h"
#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/DesignFont.h"
#include "forms/Form.h"
#include "forms/ScriptedPresenter.h"
#include "win/Settings.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGoalMs = 50;  // a window a clerk opens should be there at once
constexpr const char* kBaseline = "ATT_SD";
constexpr const char* kMemoryWindow = "ATT_CS_BG_U";
constexpr int kMemoryOpenings = 1000;
constexpr int kMemoryWarmup = 100;   // openings before the first reading: fonts, caches, statements
constexpr double kMemoryGoalKb = 1;  // per opening

// The LEA and period each window opens for, as the demo data and README's contacts have them.
struct Opening {
    const char* code;  // the window table's code
    int formNo;
    const char* formName;
    const char* displayName;
    int userGroup;
    int district;
    int school;
    int period;
};

const std::vector<Opening>& openings() {
    static const std::vector<Opening> table = {
        {"ATT_SD", 21, "ATT_SD", "School District Attendance", 3, 98765, 0, 2},
        {"CS_BA", 50, "CS_BA", "Basic Aid Supplement Charter School", 4, 98765, 9801001, 2},
        {"ATT_SD_BS", 22, "ATT_SD_BS", "Basic Aid Choice Attendance", 3, 98711, 0, 2},
        {"ATT_SD_SUPP", 25, "ATT_SD_SUPP", "Supplemental Attendance", 3, 98765, 0, 2},
        {"ATTCOECCSE", 88, "AttCoeCcSe", "County Community School and Special Education ADA", 2,
         10980, 0, 2},
        {"ATTCOECHCCSE", 47, "AttCoeCHCcSe", "County-Operated Charter Community School ADA", 4,
         10980, 9801003, 2},
        {"SECOSTPOOL", 100, "SeCostPool", "Extraordinary Cost Pool", 2, 10980, 9809001, 1},
        {"ATT_CS_BG_U", 45, "ATT_CS_BG_U", "Charter School Block Grant Attendance", 4, 98765,
         9801001, 2},
        {"ATTCSBGCOE", 49, "AttCsBgCoe", "County Office Charter School Block Grant Attendance", 4,
         10980, 9801003, 2},
        {"ROCPSCHOOL", 95, "RocpSchool", "ROC/P Small High School Allocation", 3, 98765, 0, 1},
        {"SE_SDCOE_ROCPH", 130, "SE_SDCOE_ROCPH", "ROC/P Special Education", 3, 98765, 0, 2},
        {"EDS_CS", 48, "EDS_CS", "Charter School Additional Funding", 4, 98765, 9801001, 2},
        {"INFANTFUNDING", 102, "InfantFunding", "Infant Funding", 2, 10980, 9809001, 1},
        {"BRL_SD_CSP_NEW", 24, "BRL_SD_CSP_NEW", "Class Size Penalties", 3, 98765, 0, 1},
        {"BRL_SD_NSCHS_ADA", 110, "BRL_SD_NSCHS_ADA",
         "New Necessary Small Continuation High School - ADA", 3, 98765, 0, 1},
        {"BRL_SD_NSES_ADA", 111, "BRL_SD_NSES_ADA", "Necessary Small Elementary School - ADA", 3,
         98765, 0, 1},
        {"BRL_SD_NSHS_ADA", 112, "BRL_SD_NSHS_ADA", "Necessary Small High School - ADA", 3, 98765,
         0, 1},
        {"ATT_CS_RL", 41, "ATT_CS_RL", "Charter School Revenue Limit Attendance", 4, 98711,
         9801002, 2},
        {"SCICS", 55, "SciCs", "Charter School County Program Attendance", 4, 10980, 9801003, 2},
        {"GATE", 131, "Gate", "Gifted and Talented Education", 3, 98765, 0, 2},
        {"HIGHRISKYOUTH", 132, "HighRiskYouth", "High-Risk Youth", 2, 10980, 0, 2},
        {"SMALL SCHOOL FUNDING MODEL", 140, "SMALL SCHOOL FUNDING MODEL",
         "Small School Funding Model", 3, 98765, 0, 1},
    };
    return table;
}

// Shows each window as the program's presenter does and times it once it has been drawn; the
// bench closes it afterwards. Every box on the way gets the harmless answer (it is counted, not
// waited on).
class OpeningPresenter : public forms::ScriptedPresenter {
  public:
    OpeningPresenter() {
        onFailure = [this](const QString& what) {
            if (boxes++ == 0) std::fprintf(stderr, "  %s\n", qPrintable(what));
        };
    }
    void showModal(forms::Form& form) override {
        form.Load();
        if (!form.Loaded()) return;
        forms::applyPendingTabOrder();
        form.show();
        QApplication::processEvents();
        shownMs = clock.nsecsElapsed() / 1e6;
        shown = &form;
    }
    QElapsedTimer clock;
    double shownMs = -1;
    // The window shown, while its opener keeps it (a dialog of the opener's own goes with it).
    QPointer<forms::Form> shown;
    int boxes = 0;
};

// The opening itself, as the program's click on the screen's row runs it (a function of its own,
// so that a profiler can be told to look at it alone: --toggle-collect='*measuredOpening*').
[[gnu::noinline]] void measuredOpening(const app::ScreenOpener& open) {
    open(app::currentScreenContext(), nullptr);
}

// One opening of a window through its opener; its milliseconds up to the first drawing, or -1
// when the window did not show.
double openOnce(const Opening& o, OpeningPresenter& presenter) {
    app::clsGlobalParam& gp = app::globalParam();
    gp.ReportYear = 2004;
    gp.ReportPeriod = o.period;
    gp.PeriodText = o.period == 3 ? "Annual" : "P-" + std::to_string(o.period);
    gp.FiscalYearText = "2004-05";
    gp.UserGroup = o.userGroup;
    gp.LogonUserGroup = o.userGroup;
    gp.CountyID = 98;
    gp.CountyName = "Larchmere County";
    gp.DistrictID = o.district;
    gp.SchoolId = o.school;
    gp.DistrictName = "District";
    gp.SchoolName = o.school ? "School" : "";
    gp.DistrictType = "UNIFIED";
    gp.GradeEditLow = 0;
    gp.GradeEditHigh = 12;
    gp.FormNo = o.formNo;
    gp.formname = o.formName;
    gp.FormDisplayName = o.displayName;
    const app::ScreenOpener* open = app::findScreenWindow(o.code);
    if (!open) return -1;
    presenter.shown = nullptr;
    presenter.shownMs = -1;
    presenter.clock.start();
    measuredOpening(*open);
    // Closed the quick way: the bench measures the opening, not the closing question.
    if (presenter.shown) {
        presenter.shown->hide();
        delete presenter.shown.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return presenter.shownMs;
}

// The resident set of this process, in KB (0 when it cannot be read), once the allocator has
// given back the pages it holds free: what the process keeps, not where the allocator's heap
// happens to end.
long residentKb() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The memory that openings of one window keep: opened and closed `openings` times, the resident
// set read after the first kMemoryWarmup and after the last.
void screenMemory(const Opening& o, OpeningPresenter& presenter, int openings) {
    std::fprintf(stderr, "memory: %s opened %d times...\n", o.code, openings);
    long before = 0;
    for (int i = 0; i < openings; ++i) {
        if (i == kMemoryWarmup) before = residentKb();
        if (openOnce(o, presenter) < 0) {
            std::printf("screen memory: %s did not open\n", o.code);
            return;
        }
    }
    const double perOpening =
        static_cast<double>(residentKb() - before) / (openings - kMemoryWarmup);
    std::printf("screen memory: %d openings, %.2f KB per opening (goal %.0f)%s\n", openings,
                perOpening, kMemoryGoalKb, perOpening <= kMemoryGoalKb ? "" : "  (over)");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application qt(argc, argv);  // the program's, with its settings
    forms::useDesignFont();             // as the program does

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<std::string> picked;
    bool memory = argc <= 2;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "memory")
            memory = true;
        else
            picked.emplace_back(argv[i]);
    }

    std::string dir = (fs::temp_directory_path() / "bench-screens-XXXXXX").string();
    if (!mkdtemp(dir.data())) bench::die("cannot make a folder for the database");
    const std::string database = dir + "/RADUZU.mdb";
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, database);
    win::SetSettingsDir(QString::fromStdString(dir));
    win::SaveSetting("OSB-QVN", "Setting", "Database", QString::fromStdString(database));
    com::Registry::setPath(fs::path(dir) / "components.ini");
    app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    app::appState().gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
    app::adoUtils().OpenConn();

    OpeningPresenter presenter;
    forms::PresenterScope scope(presenter);
    const Opening* baseline = nullptr;
    for (const Opening& o : openings()) {
        if (std::string(o.code) == kBaseline) baseline = &o;
    }

    const bool windows = argc <= 2 || !picked.empty();
    if (windows)
        std::printf("%-28s %10s %10s %7s %6s\n", "window", "ms", "district", "ratio", "goal");
    for (const Opening& o : openings()) {
        if (!windows ||
            (!picked.empty() && std::find(picked.begin(), picked.end(), o.code) == picked.end()))
            continue;
        std::fprintf(stderr, "%s...\n", o.code);
        // Once each, unmeasured: the fonts and statements the first opening prepares.
        openOnce(o, presenter);
        openOnce(*baseline, presenter);
        std::vector<double> ours, base;
        presenter.boxes = 0;
        bool shown = true;
        for (int r = 0; r < rounds && shown; ++r) {
            const bool first = r % 2 == 0;
            if (first) base.push_back(openOnce(*baseline, presenter));
            ours.push_back(openOnce(o, presenter));
            if (!first) base.push_back(openOnce(*baseline, presenter));
            shown = ours.back() >= 0;
        }
        if (!shown) {
            std::printf("%-28s did not open\n", o.code);
            continue;
        }
        const double ms = bench::median(ours), district = bench::median(base);
        std::printf("%-28s %10.1f %10.1f %7.2f %6.0f%s\n", o.code, ms, district, ms / district,
                    kGoalMs, ms < kGoalMs ? "" : "  (over)");
    }
    if (memory) {
        for (const Opening& o : openings())
            if (std::string(o.code) == kMemoryWindow) screenMemory(o, presenter, kMemoryOpenings);
    }
    app::appState() = app::AppState{};
    win::SetSettingsDir(QString());
    fs::remove_all(dir);
    return 0;
}
