// The build and the working database: a rebuild after a seed or schema change (and a clean) makes
// the shipped database anew and leaves the staged working database, with the rows a clerk
// entered, and its RADUZUOLD copies as they were. The database folder is built as a project of its
// own from a copy of db/ in the test's folder (rebuild/project.cmake).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <fstream>
#include <sstream>

#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"

extern char** environ;

namespace fs = std::filesystem;

namespace rwtest {
namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program to its end with its output appended to `log`; its exit status.
int run(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Rebuild, ASeedOrSchemaChangeRebuildsTheShippedDatabaseAndKeepsTheWorkingOne) {
    const fs::path root = makeTempFolder("rwtest-rebuild-");
    struct Cleanup {
        fs::path root;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    } cleanup{root};
    const fs::path db = root / "db";
    const fs::path build = root / "build";
    const fs::path log = root / "build.log";
    fs::copy(fs::path(RW_SOURCE_DIR) / "db", db, fs::copy_options::recursive);
    fs::create_directories(root / "project");
    fs::copy_file(fs::path(RW_SOURCE_DIR) / "tests/db/rebuild/project.cmake",
                  root / "project" / "CMakeLists.txt");

    auto buildIt = [&](const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {RW_CMAKE_COMMAND, "--build", build.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args, log);
    };
    ASSERT_EQ(
        run({RW_CMAKE_COMMAND, "-S", (root / "project").string(), "-B", build.string(), "-G",
             "Ninja", "-DCMAKE_MAKE_PROGRAM=" RW_MAKE_PROGRAM, "-DRW_DB_SOURCE=" + db.string(),
             "-DRW_FILES_SOURCE=" RW_SOURCE_DIR "/platform/files"},
            log),
        0)
        << readAll(log);
    ASSERT_EQ(buildIt(), 0) << readAll(log);

    const fs::path shipped = build / "db" / "RADUZU.mdb";
    const fs::path working = build / "stage" / "Data" / "RADUZU.mdb";
    const fs::path staged = build / "stage" / "Template" / "RADUZU.mdb";
    ASSERT_TRUE(fs::exists(working));
    EXPECT_EQ(readAll(staged), readAll(shipped));
    EXPECT_EQ(readAll(working), readAll(shipped))
        << "the first working database is the shipped one";

    // The clerk's work: a contact and a status row, in the log mode the program leaves; the copies
    // that making a database permanent keeps beside it.
    query(working, "PRAGMA journal_mode = WAL");
    query(working,
          "INSERT INTO CONTACTS (id, CONTACT, USER_GROUP, COUNTY_ID, "
          "SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES (901, 'Clerk Entered', 3, 98, 98765, 0)");
    query(working,
          "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
          "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER) VALUES "
          "(2004, 2, 98, 98765, 0, 21, 305419896)");
    const fs::path old = working.parent_path() / "RADUZUOLD.mdb";
    const fs::path older = working.parent_path() / "RADUZUOLD-20050105-140322.mdb";
    std::ofstream(old) << "the database before the last reconciliation";
    std::ofstream(older) << "the one before that";

    // An update of the program: a new demo contact and a new table.
    std::ofstream(db / "seed" / "CONTACTS.csv", std::ios::app)
        << "902,Seed Added,3,98,98765,0,,,,2004\n";
    std::ofstream(db / "schema" / "01_core.sql", std::ios::app)
        << "\nCREATE TABLE RebuildCheck (K LONG NOT NULL PRIMARY KEY);\n";

    auto kept = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(scalar(shipped, "SELECT count(*) FROM CONTACTS WHERE CONTACT = 'Seed Added'"),
                  "1")
            << "not rebuilt";
        EXPECT_EQ(scalar(shipped, "SELECT count(*) FROM sqlite_master WHERE name = 'RebuildCheck'"),
                  "1");
        EXPECT_EQ(readAll(staged), readAll(shipped));
        EXPECT_EQ(scalar(working,
                         "SELECT CONTACT FROM CONTACTS WHERE id = 901 AND COUNTY_ID = 98 "
                         "AND SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0"),
                  "Clerk Entered");
        EXPECT_EQ(scalar(working, "SELECT count(*) FROM CONTACTS WHERE id = 902"), "0");
        EXPECT_EQ(scalar(working,
                         "SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE "
                         "FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND "
                         "SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0 AND FORM_NO = 21"),
                  "305419896");
        EXPECT_EQ(scalar(working, "SELECT count(*) FROM sqlite_master WHERE name = 'RebuildCheck'"),
                  "0");
        EXPECT_EQ(readAll(old), "the database before the last reconciliation");
        EXPECT_EQ(readAll(older), "the one before that");
    };
    ASSERT_EQ(buildIt(), 0) << readAll(log);
    kept("rebuild");
    ASSERT_EQ(buildIt({"--target", "clean"}), 0) << readAll(log);
    ASSERT_EQ(buildIt(), 0) << readAll(log);
    kept("clean and build");
}

}  // namespace
}  // namespace rwtest
