#include "ShellFixture.h"

#include <QByteArray>

#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "com/Registry.h"
#include "support/StagedComponents.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace shelltest {

namespace fs = std::filesystem;

void ShellTest::SetUp() {
    temp_ = rwtest::makeTempFolder("shell");
    fs::create_directories(temp_ / "settings");
    fs::create_directories(temp_ / "run");
    win::SetSettingsDir(settingsDir());
    qputenv("ROLLWERK_RUNTIME_DIR", QByteArray::fromStdString((temp_ / "run").string()));
    com::Registry::setPath(temp_ / "components.ini");
    app::appState() = app::AppState{};
}

void ShellTest::TearDown() {
    if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
    app::appState() = app::AppState{};
    app::EndApp();
    app::setProgramFolder({});
    vb::setErrorHandler({});
    com::Registry::setPath({});
    win::SetSettingsDir({});
    qunsetenv("ROLLWERK_RUNTIME_DIR");
    std::error_code ec;
    fs::remove_all(temp_, ec);
}

app::clsGlobalParam& ShellTest::makeGlobalParam() {
    app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    return *app::appState().gGlobalParam;
}

void ShellTest::openDatabase(const rwtest::TestDatabase& db) {
    win::SaveSetting("OSB-QVN", "Setting", "Database",
                     QString::fromStdString(db.databasePath().string()));
    makeGlobalParam().BasePath = db.folder().string();
    app::appState().gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
    app::appState().gAdoUtils->OpenConn();
}

void ShellTest::registerComponents() {
    rwtest::registerStagedComponents();
}

QString ShellTest::settingsDir() const {
    return QString::fromStdString((temp_ / "settings").string());
}

}  // namespace shelltest
