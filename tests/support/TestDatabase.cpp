/*
 * Gives each test its own copy of a database that is built only once. The first TestDatabase makes
 * the template, marks it and keeps it in a function's static; later ones just copy that file into
 * a new folder. Template and copies alike get their folder from makeTempFolder and give it back
 * through RemovePrivateFolder, in the destructor or, when construction fails, in the catch block.
 */
#include "support/TestDatabase.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "ado/MarkTable.h"
#include "app/exchange/Seal.h"
#include "build/DatabaseBuilder.h"
#include "files/WorkRecord.h"

namespace fs = std::filesystem;

namespace rwtest {

namespace {

// The mark's table, as the program's first start makes it in every working database.
void markOnce(const fs::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Making the mark can fail with rc still SQLITE_OK; SQLITE_ERROR takes its place then, so that
    // the check below throws.
    if (rc == SQLITE_OK && !ado::makeMarkTable(db, &rc)) rc = rc == SQLITE_OK ? SQLITE_ERROR : rc;
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("the test database's mark could not be made: " +
                                 std::string(sqlite3_errstr(rc)));
}

// The database built once for the process, removed when the process ends.
class Template {
  public:
    static const fs::path& file() {
        // Built at the first call; if the constructor throws, the next call tries again.
        static Template instance;
        return instance.file_;
    }

  private:
    Template() : folder_(makeTempFolder("rwtest-db-")), file_(folder_ / "RADUZU.mdb") {
        // A constructor that throws gets no destructor call, so the folder is removed here.
        try {
            rwdb::buildDatabase(TestDatabase::sourceDir().string(), file_.string());
            markOnce(file_);
        } catch (...) {
            exchange::RemovePrivateFolder(folder_.string());
            throw;
        }
    }
    ~Template() { exchange::RemovePrivateFolder(folder_.string()); }

    // Must stay declared before file_, whose initializer reads it.
    fs::path folder_;
    fs::path file_;
};

}  // namespace

std::vector<std::string> removeEndedTestFolders() {
    return files::RemoveLeftovers().removed;
}

fs::path makeTempFolder(const std::string& prefix) {
    // The program's names take a kind of lower-case words between hyphens.
    std::string kind;
    // Any run of other characters becomes one hyphen, and none leads: "Ab3_c" gives "ab-c-", "9x"
    // gives "x-", and an empty prefix adds nothing.
    for (char c : prefix) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower >= 'a' && lower <= 'z') {
            kind += lower;
        } else if (!kind.empty() && kind.back() != '-') {
            kind += '-';
        }
    }
    if (!kind.empty() && kind.back() != '-') kind += '-';
    return fs::path(exchange::MakePrivateFolder("rollwerk-test-" + kind));
}

fs::path TestDatabase::sourceDir() {
    return fs::path(RW_DB_SOURCE_DIR);
}

TestDatabase::TestDatabase(Layout layout) {
    // Taken before the folder is made, so a failed build leaves no folder of this object behind.
    const fs::path& source = Template::file();  // builds on first use; a faulty db/ throws here
    folder_ = makeTempFolder("rwtest-");
    try {
        if (layout == ProgramFolder) {
            for (const char* sub : {"Data", "Import", "Export", "Help"})
                fs::create_directory(folder_ / sub);
            database_ = folder_ / "Data" / "RADUZU.mdb";
        } else {
            database_ = folder_ / "RADUZU.mdb";
        }
        fs::copy_file(source, database_);
    } catch (...) {
        exchange::RemovePrivateFolder(folder_.string());
        throw;
    }
}

TestDatabase::~TestDatabase() {
    exchange::RemovePrivateFolder(folder_.string());
}

std::string TestDatabase::connectionString() const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database_.string() +
           ";Persist Security Info=False";
}

}  // namespace rwtest
