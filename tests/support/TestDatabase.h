#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rwtest {

// A working database built from the db/ sources, in a temporary folder of its own that is removed
// when the object goes. The database is built once per test process and copied for every
// TestDatabase, so each test starts from the same, untouched demo data.
//
//   TestDatabase db;                               // <tmp>/RADUZU.mdb
//   TestDatabase app(TestDatabase::ProgramFolder); // <tmp>/Data/RADUZU.mdb, Import/, Export/,
//   Help/
class TestDatabase {
  public:
    enum Layout {
        DatabaseOnly,   // the database file alone
        ProgramFolder,  // a program folder as the staged build lays it out
    };

    explicit TestDatabase(Layout layout = DatabaseOnly);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The temporary folder (the program folder in the ProgramFolder layout).
    const std::filesystem::path& folder() const { return folder_; }
    // The database file.
    const std::filesystem::path& databasePath() const { return database_; }
    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<databasePath>;Persist Security Info=False"
    std::string connectionString() const;

    // Folders of the ProgramFolder layout (they exist only in that layout).
    std::filesystem::path dataDir() const { return folder_ / "Data"; }
    std::filesystem::path importDir() const { return folder_ / "Import"; }
    std::filesystem::path exportDir() const { return folder_ / "Export"; }
    std::filesystem::path helpDir() const { return folder_ / "Help"; }

    // The db/ source folder the database is built from.
    static std::filesystem::path sourceDir();

  private:
    std::filesystem::path folder_;
    std::filesystem::path database_;
};

// A new empty temporary folder (removed by the caller) in the process's temporary folder (the
// test main's own), made and recorded as the program makes the private folders of its work
// ("rollwerk-test-<prefix>-<pid>-XXXXXX", files/WorkFile.h), so that the program's removal of
// ended runs' work knows it for the test process's.
std::filesystem::path makeTempFolder(const std::string& prefix);

// The program's removal of ended runs' work (files::RemoveLeftovers) over the process's record
// folder: removes what ended processes recorded there, the folders of ended test processes (a
// child of a fork) among it; what it removed.
std::vector<std::string> removeEndedTestFolders();

}  // namespace rwtest
