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
    state_.emplace(false);
}

void ShellTest::TearDown() {
    // The program's state goes before the single-instance lock, whose folder is the state's.
    if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
    app::appState() = app::AppState{};
    app::EndApp();
    state_.reset();
    vb::setErrorHandler({});
}

app::clsGlobalParam& ShellTest::makeGlobalParam() {
    app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    return *app::appState().gGlobalParam;
}

void ShellTest::openDatabase(const rwtest::TestDatabase& db) {
    makeGlobalParam().BasePath = db.folder().string();
    state_->useDatabase(db);
}

void ShellTest::registerComponents() {
    rwtest::registerStagedComponents();
}

}  // namespace shelltest
