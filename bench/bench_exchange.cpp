// The certified export and import, the ASCII import and the county office's whole-county export
// against their limits, and the peak memory of the ASCII export and of print runs; each part in
// bench/exchange/ (Common.h lists them). Not a test: the numbers depend on the machine. Run:
//   bench_exchange                 everything
//   bench_exchange PART...         the parts named: district, ascii, county, memory
//   bench_exchange county R S...   the county office's lines in R rounds at the scales S
//                                  (medians on stderr only)

#include <sodium.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "exchange/Common.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

using namespace exchangebench;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    // A child measuring its peak memory does that work alone.
    if (PeakMemoryChild(argc, argv, status)) return status;
    QApplication qt(argc, argv);
    if (sodium_init() < 0) die("libsodium cannot start");
    makeRawKey();
    QTemporaryDir dir;
    if (!dir.isValid()) die("no temporary folder");
    setenv("TMPDIR", dir.path().toUtf8().constData(), 1);
    win::SetSettingsDir(dir.filePath("settings"));
    vb::ScopedErrorHandler handler{
        [](const vb::Err& e, std::string_view module, std::string_view procedure) -> vb::ErrAction {
            die(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        }};
    const std::string self = "/proc/self/exe";
    std::vector<std::string> parts;
    for (int i = 1; i < argc; ++i) parts.push_back(argv[i]);
    const bool all = parts.empty();
    auto wanted = [&](const char* part) {
        return all || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    for (const std::string& p : parts)
        if (p != "district" && p != "ascii" && p != "county" && p != "memory" &&
            !(parts.front() == "county" && parts.size() > 2))
            die("no part " + p + " (district, ascii, county, memory)");

    try {
        app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
        if (parts.size() > 2 && parts.front() == "county") {
            std::vector<int> scales;
            for (int i = 3; i < argc; ++i) scales.push_back(std::atoi(argv[i]));
            countyExportLines(dir, scales, std::atoi(argv[2]));
            return 0;
        }
        if (wanted("district")) districtLines(dir);
        if (wanted("ascii")) {
            // The ASCII import: the charter block grant rows, and the district attendance rows.
            asciiImportLine(dir.path().toStdString(), useDatabase, "ascii import", "ATT_CS_BG_U",
                            45);
            asciiImportLine(dir.path().toStdString(), useDatabase,
                            "ascii import of district attendance", "ATT_SD", 21);
        }
        if (app::appState().gAdoUtils) app::adoUtils().CloseConn();
        if (wanted("county")) countyExportLines(dir);
        if (wanted("memory")) peakMemoryLines(dir, self);
    } catch (const vb::Err& e) {
        die(e.Description);
    } catch (const std::exception& e) {
        die(e.what());
    }
    return 0;
}
