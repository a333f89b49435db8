// The test fixture: a fresh copy of the built database per object, removed with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;

namespace rwtest {
namespace {

TEST(TestDatabase, EachObjectHasItsOwnCopyAndRemovesIt) {
    fs::path folder;
    {
        TestDatabase a;
        TestDatabase b;
        folder = a.folder();
        EXPECT_EQ(a.databasePath(), a.folder() / "RADUZU.mdb");
        EXPECT_NE(a.databasePath(), b.databasePath());
        query(a.databasePath(), "DELETE FROM CONTACTS");
        EXPECT_EQ(scalar(a.databasePath(), "SELECT count(*) FROM CONTACTS"), "0");
        EXPECT_EQ(scalar(b.databasePath(), "SELECT count(*) FROM CONTACTS"), "10");
        EXPECT_EQ(a.connectionString(),
                  "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + a.databasePath().string() +
                      ";Persist Security Info=False");
    }
    EXPECT_FALSE(fs::exists(folder));
    // A later copy starts from the shipped data again.
    TestDatabase c;
    EXPECT_EQ(scalar(c.databasePath(), "SELECT count(*) FROM CONTACTS"), "10");
}

TEST(TestDatabase, ProgramFolderHasTheStagedLayout) {
    fs::path folder;
    {
        TestDatabase app(TestDatabase::ProgramFolder);
        folder = app.folder();
        EXPECT_EQ(app.databasePath(), app.folder() / "Data" / "RADUZU.mdb");
        EXPECT_TRUE(fs::is_regular_file(app.databasePath()));
        for (const fs::path& dir : {app.dataDir(), app.importDir(), app.exportDir(), app.helpDir()})
            EXPECT_TRUE(fs::is_directory(dir)) << dir;
    }
    EXPECT_FALSE(fs::exists(folder));
}

// The process's temporary folder is its own (the test main's), so nothing but this test's sweep
// can take the dead child's folder: the sweep must name it among what it removed.
TEST(TestDatabase, TheSweepRemovesTheFoldersOfATestProcessThatDiedAndNoOther) {
    TestDatabase mine;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // Dies as a crashed test does: no destructor runs.
        TestDatabase left(TestDatabase::ProgramFolder);
        const std::string path = left.folder().string();
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], path.data(), path.size());
        ::_exit(1);
    }
    ::close(pipeFds[1]);
    std::string path;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) path.append(buf, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const fs::path left(path);
    ASSERT_TRUE(fs::exists(left / "Data" / "RADUZU.mdb")) << left;
    const fs::path foreign = fs::temp_directory_path() / ("rwtest-" + std::to_string(child));
    fs::create_directory(foreign);

    const std::vector<std::string> removed = removeEndedTestFolders();

    EXPECT_EQ(removed, std::vector<std::string>{left.string()});
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(mine.databasePath())) << "a running process's folder went";
    EXPECT_TRUE(fs::exists(foreign)) << "a folder of another name went";
    fs::remove_all(foreign);
}

}  // namespace
}  // namespace rwtest
