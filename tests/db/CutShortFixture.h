#pragma once
// The checkpoint cut short that the tests of the start share: through the program's record, saves
// into the log while another program, in a process of its own, holds its moment of the file, and a
// checkpoint that stops at that moment, so that the file holds some pages of the log and not the
// rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "AnotherProgram.h"
#include "build/Sqlite.h"
#include "upgrade/RecordingVfs.h"

namespace rwtest::upgradetest {

// One save of `count` rows of 3000 bytes (a page of the log each) of district `district`, from
// school `first` on.
inline std::string rowsSave(int district, int first, int count) {
    return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
           " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
           ") INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
           "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, " + std::to_string(district) +
           ", i, 2004, 2, printf('%03000d', i) FROM n";
}

// What a test does at the fixture's moments, where it copies the files; each may be left empty.
struct CutShortMoments {
    std::function<void()> taken;       // the 50 rows taken into the file
    std::function<void()> first;       // the first 100 rows in the log
    std::function<void()> between;     // 100 rows more in the log past the reader's moment
    std::function<void()> checkpoint;  // the checkpoint about to begin
    std::function<void()> done;        // the checkpoint returned, before it is judged
    std::function<void()> cut;         // the checkpoint cut short, the reader still holding
};

// Through the program's record of `source` (a database in write-ahead mode): 50 rows of district
// 98713 saved and taken into the file, then saves of 100, 60, 100 and 100 rows of district 98712
// into the log, another program holding its moment after the second, and a checkpoint that takes
// the log in up to that moment only. The record of `source` is no longer kept once it returns.
inline void cutShortCheckpoint(const std::filesystem::path& source, const CutShortMoments& at) {
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    ASSERT_EQ(rwdb::keepWriteRecord(source.string()), 0);
    {
        rwdb::Database writer(source.string(), SQLITE_OPEN_READWRITE);
        writer.exec(rowsSave(98713, 1, 50) + "; PRAGMA wal_checkpoint(TRUNCATE)");
        call(at.taken);
        writer.exec("PRAGMA wal_autocheckpoint = 0; " + rowsSave(98712, 1, 100));
        call(at.first);
        writer.exec(rowsSave(98712, 101, 60));
        AnotherProgram reader(source);
        ASSERT_TRUE(reader.run("BEGIN; SELECT count(*) FROM ImportContactInfo;"))
            << reader.said();
        writer.exec(rowsSave(98712, 161, 100));
        call(at.between);
        writer.exec(rowsSave(98712, 261, 100));
        call(at.checkpoint);
        int log = 0, done = 0;
        const int rc = sqlite3_wal_checkpoint_v2(writer.handle(), "main",
                                                 SQLITE_CHECKPOINT_PASSIVE, &log, &done);
        call(at.done);
        ASSERT_EQ(rc, SQLITE_OK);
        ASSERT_GT(done, 0) << "the checkpoint took nothing in";
        ASSERT_LT(done, log) << "the checkpoint was not cut short";
        call(at.cut);
        reader.kill();
    }
    rwdb::stopKeepingWriteRecord(source.string());
}

}  // namespace rwtest::upgradetest
