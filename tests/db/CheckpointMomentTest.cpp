// Whether a file is a moment of the checkpoint its record names, judged on a record and a log laid
// out by hand where a real checkpoint would cost too much: a file that grows past 1 GiB in a
// checkpoint keeps the page of SQLite's lock bytes, which SQLite never writes, as a hole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestDatabase.h"
#include "upgrade/CheckpointMoment.h"
#include "upgrade/FileDigest.h"
#include "upgrade/WriteRecord.h"

namespace fs = std::filesystem;

namespace rwtest {
namespace {

constexpr int64_t kPage = 4096;
constexpr int64_t kLockBytes = int64_t(1) << 30;  // SQLite's pending byte, where its locks begin
constexpr uint32_t kLockPage = uint32_t(kLockBytes / kPage) + 1;

void putBig(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(v >> (24 - 8 * i));
}

uint32_t bigAt(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
}

// The log's checksum over `count` bytes of big-endian words (its header's magic number ends in 1).
void walSum(const std::string& bytes, size_t from, size_t count, uint32_t sum[2]) {
    for (size_t i = from; i < from + count; i += 8) {
        sum[0] += bigAt(bytes, i) + sum[1];
        sum[1] += bigAt(bytes, i + 4) + sum[0];
    }
}

// A log of one commit frame holding `page` with `bytes`, the database `pages` long after it.
std::string logOf(uint32_t page, const std::string& bytes, uint32_t pages) {
    std::string log(32, '\0');
    putBig(log, 0, 0x377f0683);
    putBig(log, 4, 3007000);
    putBig(log, 8, uint32_t(kPage));
    putBig(log, 16, 0x11223344);
    putBig(log, 20, 0x55667788);
    uint32_t sum[2] = {0, 0};
    walSum(log, 0, 24, sum);
    putBig(log, 24, sum[0]);
    putBig(log, 28, sum[1]);
    std::string frame(24, '\0');
    putBig(frame, 0, page);
    putBig(frame, 4, pages);
    frame.replace(8, 8, log, 16, 8);
    frame += bytes;
    walSum(frame, 0, 8, sum);
    walSum(frame, 24, size_t(kPage), sum);
    putBig(frame, 16, sum[0]);
    putBig(frame, 20, sum[1]);
    return log + frame;
}

void writeAt(const fs::path& file, int64_t at, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
    ::close(fd);
}

// A file of 1 GiB (a hole, all zeros) as a checkpoint began, whose log writes the page just past
// SQLite's lock-byte page: the file grows past that page, which stays a hole, or holds bytes (a
// write of another moment's). The lock-byte page is no page of the checkpoint's, and is judged as
// one past the end the file had then; a message names one page more in the singular.
TEST(CheckpointMoment, TheLockBytePageAFileGrowsPastInACheckpointIsAHole) {
    const fs::path folder = makeTempFolder("rwtest-moment-");
    const fs::path database = folder / "big.mdb", log = folder / "big.mdb-wal";
    const std::string image(size_t(kPage), 'r');
    const uint32_t written = kLockPage + 1;
    std::ofstream(log, std::ios::binary) << logOf(written, image, written + 1);
    std::ofstream(database, std::ios::binary).close();
    fs::resize_file(database, kLockBytes);
    rwdb::WriteRecord r;
    r.momentKnown = true;
    r.through = 1;
    {
        const int fd = ::open(database.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(rwdb::digestOfFile(fd, r.outside));
        ::close(fd);
    }
    // The page past the end then: zeros, sector by sector.
    rwdb::PageBefore then;
    then.page = written;
    const std::string zeros(size_t(rwdb::kSector), '\0');
    const int64_t at = int64_t(written - 1) * kPage;
    for (int64_t s = 0; s < kPage / rwdb::kSector; ++s)
        then.sectors.push_back(rwdb::hashOfSector(at / rwdb::kSector + s, zeros.data()));
    const std::vector<rwdb::PageBefore> pages{then};
    {
        rwdb::RecordFile record(database.string());
        ASSERT_EQ(record.open(), 0);
        ASSERT_EQ(record.write(r, true, &pages), 0);
    }
    fs::resize_file(database, at + kPage);
    writeAt(database, at, image);

    struct Case {
        const char* name;
        bool lockPageWritten;
        bool anotherPastIt;  // a page after the checkpoint's, which it does not write
        const char* detail;
    };
    const Case cases[] = {
        {"the lock-byte page a hole", false, false, ""},
        {"the lock-byte page and the one after the checkpoint's holding bytes", true, true,
         "its page 262145 (and 1 page more) lies past the end the file had as the checkpoint "
         "began"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAt(database, kLockBytes, std::string(size_t(kPage), c.lockPageWritten ? 'x' : '\0'));
        fs::resize_file(database, at + kPage);
        if (c.anotherPastIt) writeAt(database, at + kPage, std::string(size_t(kPage), 'y'));

        const rwdb::Moment m = rwdb::judgeMoment(database.string(), r, log.string());

        if (std::string(c.detail).empty()) {
            EXPECT_EQ(m.verdict, rwdb::Moment::Verdict::Holds) << m.detail;
            continue;
        }
        EXPECT_EQ(m.verdict, rwdb::Moment::Verdict::Differs) << m.detail;
        EXPECT_NE(m.detail.find(c.detail), std::string::npos) << m.detail;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rwtest
