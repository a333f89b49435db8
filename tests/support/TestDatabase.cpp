#include "support/TestDatabase.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <regex>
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

// "<prefix>-pid<id>-XXXXXX": the test process that made the folder.
const std::regex& testFolderName() {
    static const std::regex name(".+-pid([0-9]+)-[A-Za-z0-9]{6}");
    return name;
}

}  // namespace

void removeEndedTestFolders() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, testFolderName()) || m[1].str().size() > 9) continue;
        const long id = std::stol(m[1].str());
        if (id <= 0 || ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

fs::path makeTempFolder(const std::string& prefix) {
    // A test process that crashed or was killed removed nothing: the next one does.
    static std::once_flag swept;
    std::call_once(swept, removeEndedTestFolders);
    std::string name = prefix;
    if (name.empty() || name.back() != '-') name += '-';
    name += "pid" + std::to_string(::getpid()) + "-XXXXXX";
    std::string pattern = (fs::temp_directory_path() / name).string();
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
