// The record of the program's work (files/WorkRecord.h): what a run that ended made and did not
// finish is removed by the next start wherever it lies, a folder the clerk chose among them, and
// nothing else is, however much it looks like work.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "files/WorkFile.h"
#include "files/WorkRecord.h"
#include "support/FileBytes.h"
#include "support/TestDatabase.h"

namespace {

namespace fs = std::filesystem;

// Runs `work` in a child process that then ends as a killed run does: no destructor, no
// clean-up. Its process id.
long endedRun(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every name below `folder`, relative to it.
std::set<std::string> tree(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out.insert(fs::relative(e.path(), folder).string());
    return out;
}

class WorkRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = rwtest::makeTempFolder("work-record");
        clerk_ = root_ / "Clerk's folder";  // one the clerk chose in a file dialog
        data_ = root_ / "Data";
        record_ = root_ / "settings" / "work";
        fs::create_directories(clerk_);
        fs::create_directories(data_);
        tmp_ = root_ / "tmp";
        fs::create_directories(tmp_);
        oldTmp_ = files::TemporaryFolder();
        ::setenv("TMPDIR", tmp_.c_str(), 1);
        oldRecord_ = files::RecordFolder();
        files::SetRecordFolder(record_.string());
    }
    void TearDown() override {
        files::SetRecordFolder(oldRecord_);
        ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        files::RemoveWork(root_.string());
    }

    // The records of the process `pid`.
    std::set<std::string> recordsOf(long pid) const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(record_, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(std::to_string(pid) + "-", 0) == 0) out.insert(name);
        }
        return out;
    }

    fs::path root_, clerk_, data_, record_, tmp_;
    std::string oldTmp_, oldRecord_;
};

TEST_F(WorkRecord, AStartRemovesTheWorkOfRunsThatEndedWhereverItLiesAndNothingElse) {
    write(clerk_ / "notes.txt", "the clerk's own");
    const std::string database = (data_ / "RADUZU.mdb").string();
    write(database, "the working database");
    const std::string exportFile =
        (data_ / "RollwerkV4_05_2_98_98765_Jan_05_2005_14_03_22").string();
    write(exportFile, "sealed");
    const long dead = endedRun([&] {
        std::string p;
        ::close(files::CreateWorkFile((clerk_ / "attendance.txt").string(), 0600, p));
        files::CreateWorkFolder(database, p);
        write(fs::path(p) / "settings.ini", "half");
        files::CreatePrivateFolder("rollwerk-export-", p);
        write(fs::path(p) / "export.mdb", "county data");
        const std::string reconciled = files::DatabaseWorkName(database, "reconciled");
        ::close(files::CreateDatabaseWork(reconciled, 0600));
        ::close(files::CreateNew(reconciled + "-journal", 0600));
        // Killed between the export file's name and its stamps.
        (new files::UnrecordedMark)->make(exportFile, "2005-01-05 14:03:22");
    });
    // Names like the program's work, with the process id of a run that ended: not recorded.
    const std::string d = std::to_string(endedRun([] {}));
    const std::set<std::string> lookAlikes = {
        "Clerk's folder/.attendance.txt.rollwerk-" + d + "-AbC123",
        "Data/RADUZU.mdb.reconciled-" + d,
        "Data/RADUZU.mdb.making-" + d + "-journal",
        "Data/RADUZU_Forecast05.mdb.copy-" + d + "-0a1b2c3d",
        "Data/.OSB-QVN.ini.rollwerk-" + d + "-SeT1n9",
        "Data/.notes.rollwerk-" + d + ".unrecorded",
        "tmp/rollwerk-import-" + d + "-xYz789",
    };
    for (const std::string& name : lookAlikes) write(root_ / name, "kept");
    // The work of a run that still runs: this one's.
    std::string live;
    ::close(files::CreateWorkFile((clerk_ / "attendance.txt").string(), 0600, live));
    const std::set<std::string> before = tree(root_);

    const files::Leftovers left = files::RemoveLeftovers();

    std::set<std::string> after = tree(root_);
    std::set<std::string> gone;
    for (const std::string& name : before)
        if (!after.count(name) && name.rfind("settings", 0) != 0) gone.insert(name);
    const std::string tag = ".rollwerk-" + std::to_string(dead) + "-";
    ASSERT_EQ(gone.size(), 7u);  // a file, two folders with a file each, a copy and its journal
    for (const std::string& name : gone)
        EXPECT_NE(name.find(std::to_string(dead)), std::string::npos) << name;
    EXPECT_EQ(left.removed.size(), 5u);
    for (const std::string& name : lookAlikes)
        EXPECT_EQ(rwtest::bytesOf(root_ / name), "kept") << name;
    EXPECT_EQ(rwtest::bytesOf(clerk_ / "notes.txt"), "the clerk's own");
    EXPECT_TRUE(fs::exists(live)) << "the work of a run that still runs went";
    EXPECT_EQ(rwtest::bytesOf(database), "the working database");

    // The mark is handed back for the caller to settle; its record goes with it.
    ASSERT_EQ(left.unrecorded.size(), 1u);
    const files::Leftovers::Unrecorded& mark = left.unrecorded[0];
    EXPECT_EQ(mark.file, exportFile);
    EXPECT_EQ(mark.stamp, "2005-01-05 14:03:22");
    EXPECT_EQ(mark.mark, files::FolderOf(exportFile) +
                             "/.RollwerkV4_05_2_98_98765_Jan_05_2005_14_03_22" + ".rollwerk-" +
                             std::to_string(dead) + ".unrecorded");
    EXPECT_EQ(recordsOf(dead).size(), 1u);
    files::Settle(mark);
    EXPECT_FALSE(fs::exists(mark.mark));
    EXPECT_EQ(recordsOf(dead), std::set<std::string>{});
    EXPECT_EQ(recordsOf(::getpid()).size(), 1u) << "the record of this run's own work";

    // Nothing more to do at the next start.
    EXPECT_TRUE(files::RemoveLeftovers().removed.empty());
    EXPECT_EQ(files::RemoveWork(live), 0);
    EXPECT_EQ(recordsOf(::getpid()), std::set<std::string>{});
}

// A start that never reaches the sweep (a database it refuses) makes a private folder of a kind
// only once the folders of that kind that ended runs left are gone, wherever their records say
// they lie (under the temporary folder a run had then); a live run's folder, a folder of another
// kind and a look-alike that no record names stay.
TEST_F(WorkRecord, AFolderOfAKindIsMadeOnceThoseOfEndedRunsAreRemoved) {
    // A run that still runs: its folder, told through a pipe.
    int said[2], ends[2];
    ASSERT_EQ(::pipe(said), 0);
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t live = ::fork();
    if (live == 0) {
        ::close(ends[1]);
        std::string p;
        files::CreatePrivateFolder("rollwerk-ways-", p);
        p += "\n";
        char c;
        if (::write(said[1], p.data(), p.size()) != ssize_t(p.size()) || ::read(ends[0], &c, 1))
            ::_exit(1);
        ::_exit(0);
    }
    ::close(said[1]);
    ::close(ends[0]);
    std::string running;
    for (char c = 0; ::read(said[0], &c, 1) == 1 && c != '\n';) running += c;
    ASSERT_TRUE(fs::is_directory(running));
    // A run that ended, with a folder of the kind under the temporary folder it had at first and
    // one under another, and one of another kind.
    const fs::path then = root_ / "tmp-then";
    fs::create_directories(then);
    const long dead = endedRun([&] {
        std::string p;
        for (const fs::path& tmp : {then, tmp_}) {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            files::CreatePrivateFolder("rollwerk-ways-", p);
            write(fs::path(p) / "RADUZU.mdb", "a copy of the clerk's database");
        }
        files::CreatePrivateFolder("rollwerk-export-", p);
        write(fs::path(p) / "export.mdb", "county data");
    });
    const std::string lookAlike =
        (tmp_ / ("rollwerk-ways-" + std::to_string(dead) + "-xYz789")).string();
    fs::create_directory(lookAlike);
    const std::set<std::string> was = tree(root_);

    std::string made;
    ASSERT_EQ(files::CreatePrivateFolder("rollwerk-ways-", made), 0);

    std::set<std::string> gone, came;
    const std::set<std::string> now = tree(root_);
    for (const std::string& name : was)
        if (!now.count(name) && name.rfind("settings", 0) != 0) gone.insert(name);
    for (const std::string& name : now)
        if (!was.count(name) && name.rfind("settings", 0) != 0) came.insert(name);
    // The ended run's two folders of the kind, each with its copy.
    ASSERT_EQ(gone.size(), 4u);
    for (const std::string& name : gone)
        EXPECT_NE(name.find("rollwerk-ways-"), std::string::npos) << name;
    EXPECT_TRUE(fs::is_directory(running)) << "a live run's folder went";
    EXPECT_TRUE(fs::is_directory(lookAlike));
    EXPECT_EQ(came, std::set<std::string>{fs::relative(made, root_).string()});
    ::close(ends[1]);
    ::waitpid(live, nullptr, 0);
    ::close(said[0]);
    EXPECT_EQ(files::RemoveWork(made), 0);
}

// A record whose work is no longer what it made is dropped, and what stands at the name is left:
// a record cut short by the end of its run (its work was not made yet), work renamed into place
// before its record went, a name that holds a link now.
TEST_F(WorkRecord, ARecordThatNoLongerNamesItsOwnWorkIsDroppedAndTheNameLeftAlone) {
    write(clerk_ / "notes.txt", "the clerk's own");
    struct Case {
        const char* name;
        std::function<void(const std::string& work)> after;  // in the run, once the work is made
        bool cutRecord;                                      // the record is cut short
    };
    const Case cases[] = {
        {"a record cut short", [](const std::string&) {}, true},
        {"renamed into place before its record went",
         [&](const std::string& work) { ::rename(work.c_str(), (clerk_ / "final.txt").c_str()); },
         false},
        {"a link at the work's name",
         [&](const std::string& work) {
             ::unlink(work.c_str());
             fs::create_symlink(clerk_ / "notes.txt", work);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(clerk_ / "final.txt", "the clerk's final file");
        const long dead = endedRun([&] {
            std::string work;
            ::close(files::CreateWorkFile((clerk_ / "final.txt").string(), 0600, work));
            write(work, "complete");
            c.after(work);
        });
        ASSERT_EQ(recordsOf(dead).size(), 1u);
        if (c.cutRecord) {
            const fs::path rec = record_ / *recordsOf(dead).begin();
            fs::resize_file(rec, fs::file_size(rec) / 2);
        }
        const std::set<std::string> before = tree(clerk_);

        EXPECT_TRUE(files::RemoveLeftovers().removed.empty());

        EXPECT_EQ(recordsOf(dead), std::set<std::string>{});
        EXPECT_EQ(tree(clerk_), before);
        EXPECT_EQ(rwtest::bytesOf(clerk_ / "notes.txt"), "the clerk's own");
        for (const auto& e : fs::directory_iterator(clerk_))
            if (e.path().filename().string()[0] == '.') fs::remove(e.path());
    }
}

// A run killed at any byte of the record of its work, or of the work itself, leaves nothing after
// the next start: no work file, and no record.
TEST_F(WorkRecord, ARunKilledAtAnyByteOfItsRecordOrItsWorkLeavesNothingAfterTheNextStart) {
    const std::string data(1000, 'd');
    for (rlim_t limit = 0; limit <= 400; limit += 7) {
        SCOPED_TRACE(limit);
        const long dead = endedRun([&] {
            const rlimit noCore{0, 0}, size{limit, limit};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &size);
            std::string work;
            const int fd = files::CreateWorkFile((clerk_ / "final.txt").string(), 0600, work);
            files::WriteAll(fd, data.data(), data.size());
            ::fsync(fd);
            ::close(fd);
            files::RenameIntoPlace(work, (clerk_ / "final.txt").string());
        });
        files::RemoveLeftovers();
        EXPECT_TRUE(fs::is_empty(clerk_));
        EXPECT_EQ(recordsOf(dead), std::set<std::string>{});
    }
}

// A name the program makes its work under is never one found taken: something at the name (here
// a link to a file of the clerk's, or one that leads nowhere) refuses the work, nothing is written
// through it, and no record of it is left.
TEST_F(WorkRecord, WorkIsNeverMadeAtANameFoundTaken) {
    const fs::path file = data_ / "RollwerkV4_05_2_98_98765_Jan_05_2005_14_03_22";
    write(clerk_ / "notes.txt", "the clerk's own");
    const std::string mark = files::UnrecordedMarkName(file.string());
    fs::create_symlink(clerk_ / "notes.txt", mark);
    files::UnrecordedMark m;
    EXPECT_EQ(m.make(file.string(), "2005-01-05 14:03:22"), EEXIST);
    EXPECT_EQ(m.path(), "");

    const std::string copy = files::DatabaseWorkName((data_ / "RADUZU.mdb").string(), "making");
    fs::create_symlink(data_ / "nowhere.mdb", copy);
    EXPECT_EQ(files::CreateDatabaseWork(copy, 0600), -1);
    EXPECT_EQ(errno, EEXIST);

    EXPECT_EQ(rwtest::bytesOf(clerk_ / "notes.txt"), "the clerk's own");
    EXPECT_FALSE(fs::exists(data_ / "nowhere.mdb"));
    EXPECT_EQ(recordsOf(::getpid()), std::set<std::string>{});
}

// Each kind of work is named for the process that makes it; a mark holds its export's stamp and
// lasts as long as its object, and so does its record.
TEST_F(WorkRecord, WorkCarriesTheProcessIdAndAMarkLastsAsLongAsItsObject) {
    const std::string pid = std::to_string(::getpid());
    std::string folder, work;
    ASSERT_EQ(files::CreatePrivateFolder("rollwerk-export-", folder), 0);
    EXPECT_EQ(folder.rfind(tmp_.string() + "/rollwerk-export-" + pid + "-", 0), 0u) << folder;
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    const int fd = files::CreateWorkFile((clerk_ / "a.txt").string(), 0600, work);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(work.rfind((clerk_ / (".a.txt.rollwerk-" + pid + "-")).string(), 0), 0u) << work;
    EXPECT_EQ(files::DatabaseWorkName("/d/RADUZU.mdb", "reconciled"),
              "/d/RADUZU.mdb.reconciled-" + pid);
    EXPECT_EQ(recordsOf(::getpid()).size(), 2u);
    EXPECT_EQ(files::RemoveWork(folder), 0);
    EXPECT_EQ(files::RenameIntoPlace(work, (clerk_ / "a.txt").string()), 0);
    EXPECT_EQ(recordsOf(::getpid()), std::set<std::string>{});

    const std::string mark = (data_ / (".name.rollwerk-" + pid + ".unrecorded")).string();
    {
        files::UnrecordedMark m;
        ASSERT_EQ(m.make((data_ / "name").string(), "2005-01-05 14:03:22"), 0);
        EXPECT_EQ(m.path(), mark);
        EXPECT_EQ(rwtest::bytesOf(mark), "2005-01-05 14:03:22\n");
        EXPECT_EQ(recordsOf(::getpid()).size(), 1u);
    }
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_EQ(recordsOf(::getpid()), std::set<std::string>{});
}

}  // namespace
