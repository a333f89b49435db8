#include "support/TestDatabase.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "build/DatabaseBuilder.h"

namespace fs = std::filesystem;

namespace rwtest {

namespace {

// The database built once for the process, removed when the process ends.
class Template {
  public:
    static const fs::path& file() {
        static Template instance;
        return instance.file_;
    }

  private:
    Template() : folder_(makeTempFolder("rwtest-db-")), file_(folder_ / "RADUZU.mdb") {
        try {
            rwdb::buildDatabase(TestDatabase::sourceDir().string(), file_.string());
        } catch (...) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
            throw;
        }
    }
    ~Template() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    fs::path file_;
};

}  // namespace

fs::path makeTempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    return fs::path(buffer.data());
}

fs::path TestDatabase::sourceDir() {
    return fs::path(RW_DB_SOURCE_DIR);
}

TestDatabase::TestDatabase(Layout layout) {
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
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        throw;
    }
}

TestDatabase::~TestDatabase() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string TestDatabase::connectionString() const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database_.string() +
           ";Persist Security Info=False";
}

}  // namespace rwtest
