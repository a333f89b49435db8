#pragma once
// The program's state for a test that runs the program's code in its own process, made fresh
// and put back whole when the object goes:
//   - settings in a folder of its own, with the record of the program's work in it as the
//     program keeps it (win::WorkRecordFolder), a lock folder of its own, a component registry
//     of its own (empty until the test registers components);
//   - a new application state (AppState) with its parameter record (or, for a test of the
//     program's start, which makes it itself, without);
//   - with useDatabase, a test database as the program's database (the "Database" setting, a
//     connection holder open on it), with useProgramFolder its program folder as the program's.
// A test fixture holds one as a member (before anything that uses the program's state) and adds
// what its tests need beside it.
//
// Needs rwapp.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "com/Registry.h"
#include "files/WorkFile.h"
#include "files/WorkRecord.h"
#include "support/TestDatabase.h"
#include "win/Settings.h"

namespace rwtest {

class ProgramState {
  public:
    explicit ProgramState(bool withRecord = true)
        : folder_(makeTempFolder("program-state")),
          runtime_(shortFolder()),
          record_(files::RecordFolder()) {
        std::filesystem::create_directories(folder_ / "settings");
        win::SetSettingsDir(settingsDir());
        files::SetRecordFolder(QFile::encodeName(win::WorkRecordFolder()).toStdString());
        qputenv("ROLLWERK_RUNTIME_DIR", QByteArray::fromStdString(runtime_.string()));
        com::Registry::setPath(folder_ / "components.ini");
        app::appState() = app::AppState{};
        if (withRecord) app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    }
    ~ProgramState() {
        if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
        app::appState() = app::AppState{};
        app::setProgramFolder(QString());
        com::Registry::setPath({});
        win::SetSettingsDir(QString());
        files::SetRecordFolder(record_);
        qunsetenv("ROLLWERK_RUNTIME_DIR");
        files::RemoveWork(folder_.string());
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // The test database as the program's: the "Database" setting, and a connection holder made
    // for it, its connection open unless `open` is false.
    void useDatabase(const TestDatabase& db, bool open = true) {
        win::SaveSetting("OSB-QVN", "Setting", "Database",
                         QString::fromStdString(db.databasePath().string()));
        app::appState().gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
        if (open) app::adoUtils().OpenConn();
    }
    // The program folder the test database lies in (its ProgramFolder layout) as the program's.
    void useProgramFolder(const TestDatabase& db) {
        app::setProgramFolder(QString::fromStdString(db.folder().string()));
    }

    // The state's own folder, and its settings folder in it.
    const std::filesystem::path& folder() const { return folder_; }
    QString settingsDir() const { return QString::fromStdString((folder_ / "settings").string()); }
    // The lock folder (ROLLWERK_RUNTIME_DIR), a folder of its own with a short path: the
    // single-instance socket is made in it, and a socket's path holds at most 107 bytes.
    const std::filesystem::path& runtimeDir() const { return runtime_; }

  private:
    // A folder in the process's temporary folder with as short a name as it takes.
    static std::filesystem::path shortFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "run-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp " + name);
        return name;
    }

    std::filesystem::path folder_;
    std::filesystem::path runtime_;
    std::string record_;  // the record folder before, put back
};

}  // namespace rwtest
