// The test fixture: a fresh copy of the built database per object, removed with it.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rwtest
