#pragma once
// The write-ahead log as SQLite's recovery reads it (its file format: "the write-ahead log"), and
// the log of a database whose record is kept as the file layer (RecordingVfs.h) sees it: SQLite's
// log index header and checkpoint information, the frames this process wrote with the hashes
// their pages get in the file, and from them the digest the whole log gives the file
// (WriteRecord::whole) with what the file held of its pages as a checkpoint began. Not for use
// outside db/upgrade.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "upgrade/FileDigest.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

class RawFile;

// The version of the log's format this SQLite writes, in its header.
constexpr uint32_t kWalVersion = 3007000;

// Whether `n` is a power of two from `low` to `high` (a page's or a sector's size).
inline bool powerOfTwo(uint32_t n, uint32_t low, uint32_t high) {
    return n >= low && n <= high && (n & (n - 1)) == 0;
}

// What the committed part of a log holds, read as SQLite's recovery reads it: frames whose salts
// are the header's and whose running checksum holds, up to the last commit frame among them.
struct LogRead {
    bool readable = false;   // a header SQLite takes
    bool ourVersion = true;  // of the log format this SQLite writes
    uint32_t pageSize = 0;
    std::string salts;           // the header's, which SQLite draws afresh for every log it begins
    bool frames = false;         // a frame is there: a write was going on when the log was left
    uint32_t lastCommit = 0;     // the last commit frame SQLite reads (0: none)
    uint32_t commitSum[2] = {};  // its cumulative checksum
    uint32_t pagesAtCommit = 0;  // the database's size in pages after that commit
    uint32_t commits = 0;        // the commit frames it reads: the saves SQLite takes of it
    uint32_t wantedCommits = 0;  // those up to the frame asked
    bool reachesWanted = false;  // the frame asked
    uint32_t wantedSum[2] = {};  // its cumulative checksum
    uint32_t alsoSum[2] = {};    // that of an earlier frame asked too
    // The log's checksums break (at its header or at a frame) before a commit frame that still
    // carries its salts and whose checksum holds counted from the frame before it: SQLite takes
    // nothing from the break on. No write of SQLite's leaves that while the machine runs (a frame
    // it writes again, or one of a transaction rolled back, is in no commit since); a byte changed
    // there since does, and so may a power cut before the log was synced. The frames SQLite
    // leaves, from the one after its last commit to the last such commit frame; 0: no such break.
    uint32_t leftPastBreak = 0;
};

// Called with each frame the read takes, committed or not: its number (from 1), the page its
// header names and the page's bytes (LogRead::pageSize of them).
using LogFrameVisitor =
    std::function<void(uint32_t frame, uint32_t page, const unsigned char* bytes)>;

struct WrittenFrames;

// Reads the log `file`: `wanted` and `also` are frames whose cumulative checksums are asked.
// `frames`: each frame the read takes, committed or not, with its header and, where its pages are
// the digest's blocks (only then `known`), its page's hash, so that the rest of a start asks them
// of it instead of reading the log again.
LogRead readLog(RawFile& file, uint32_t wanted = 0, uint32_t also = 0,
                const LogFrameVisitor& eachFrame = {}, WrittenFrames* frames = nullptr);

// SQLite's log index header as its first page holds it (the write-ahead log's file format: "the
// WAL-index header"), in the byte order of the machine that wrote it.
struct LogIndexHeader {
    uint32_t frame = 0;     // the last committed frame of the log
    uint32_t sum[2] = {};   // its cumulative checksum
    uint8_t salts[8] = {};  // the log header's, as its bytes stand
};

// Reads the log index header from the index's first region, as two copies that agree.
bool readLogIndexHeader(volatile void* region, LogIndexHeader& out);

// The log as the file layer reads it: through a handle SQLite holds open, so that a commit opens
// and closes no descriptor of it (`read` as FileReader reads, `size` its bytes now).
struct LogFile {
    FileReader read;
    int64_t size = 0;
};

// The frame a checkpoint sets out to take in, as SQLite's log index holds it once the checkpoint
// has begun (its checkpoint information after the two headers: "nBackfillAttempted"), of the log
// the index describes; with the frame's cumulative checksum from the log itself. SQLite syncs the
// log up to there before it asks the file layer to begin (SQLITE_FCNTL_CKPT_START).
bool checkpointAttempt(volatile void* region, const LogFile& log, LogName& out);

// The big-endian 32-bit number at byte `at` of `data`.
uint32_t bigEndianAt(const void* data, int at);

// A frame header whose salts and checksum are zero: SQLite writes those of a transaction that
// wrote a page over its own frame so, and writes them again with both before the commit (its
// checksums brought up to date). It names no log.
bool awaitsItsChecksum(const uint8_t* header);

// The frames this process wrote into the log it began (of `salts`), or that the start read of
// the log it takes in (readLog), while its pages are the digest's blocks: each one's header as
// written and the hash its page's block gets in the file, taken from the bytes as they were
// written or read. The prediction of the whole log's digest counts the pages by them instead of
// reading the log again, where they cover every committed frame and the log on the disk ends with
// the header written here: its cumulative checksum covers every frame's bytes before it, and any
// write but a frame's header or page forgets the frames it touches.
struct WrittenFrames {
    static constexpr int kSectors = int(kDigestBlock / kSector);
    struct Frame {
        uint32_t page = 0;    // from its header; 0: none written since the frame was last touched
        uint32_t commit = 0;  // the database's size in pages after a commit, else 0
        uint32_t sum[2] = {};
        uint32_t hashedPage = 0;  // the page `hash` is of (0: none)
        uint64_t hash[2] = {};
        // Its page's sectors are hashed at their place in the file (hashOfSector, `sectors`):
        // this process wrote the page.
        bool sectorsKnown = false;
    };
    bool known = false;
    uint8_t salts[8] = {};
    std::vector<Frame> frames;  // frame n at n - 1
    // kSectors a frame, of those whose sectors are known: a checkpoint that takes the page into
    // the file keeps them (SectorHashes), so that the next one's list of what its pages hold
    // reads no page. Only the frames this process writes have them.
    std::vector<uint64_t> sectors;

    void clear() {
        known = false;
        frames.clear();
        sectors.clear();
    }
    // Frame n's sectors, where they are known.
    const uint64_t* sectorsOf(uint32_t n) const {
        return n >= 1 && n <= frames.size() && frames[n - 1].sectorsKnown &&
                       sectors.size() >= size_t(n) * kSectors
                   ? sectors.data() + size_t(n - 1) * kSectors
                   : nullptr;
    }
    void begin(const uint8_t* headerSalts) {
        clear();
        known = true;
        std::memcpy(salts, headerSalts, 8);
    }
    Frame& at(uint32_t n) {
        if (frames.size() < n) frames.resize(n);
        return frames[n - 1];
    }
    // The frames with a byte from `from` to the one before `to` are no longer known.
    void forget(int64_t from, int64_t to, int64_t frameSize) {
        const int64_t first = std::max<int64_t>(from - 32, 0) / frameSize;
        for (int64_t i = first; i < int64_t(frames.size()) && 32 + i * frameSize < to; ++i)
            frames[size_t(i)] = Frame();
    }
    // What `data`, written at `offset` (`ok`: the write succeeded), leaves known.
    void wrote(const uint8_t* data, int count, int64_t offset, bool ok, uint32_t pageSize);
    // Every frame from 1 to `last` of the log of `logSalts` holds the page its header names,
    // hashed.
    bool cover(const uint8_t* logSalts, uint32_t last) const {
        if (!known || std::memcmp(salts, logSalts, 8) != 0 || frames.size() < last) return false;
        for (uint32_t n = 0; n < last; ++n)
            if (frames[n].page == 0 || frames[n].hashedPage != frames[n].page) return false;
        return true;
    }
};

// The hashes of the sectors of the file's blocks (hashOfSector) as a checkpoint of this process
// wrote them from the frames this process wrote (WrittenFrames::Frame::sectors), each block's kept
// with the block's own hash: they count while the file's hashes (BlockHashes) give the block that
// hash still, so that the next checkpoint's list of what its pages hold (wholeAfterLog) reads no
// page a checkpoint of this process wrote since it last counted the file.
class SectorHashes {
  public:
    static constexpr int64_t kPerBlock = kDigestBlock / kSector;
    // Block `block` holds the sectors `sectors`, the block's hash `hash`.
    void keep(int64_t block, const uint64_t* sectors, const uint64_t hash[2]);
    // The blocks with a byte from `offset` to `offset + count` are no longer known.
    void forget(int64_t offset, int64_t count);
    // The sectors' hashes of block `block`, where they are of the hash `hashes` gives it; else
    // none. `hash`: that hash.
    const uint64_t* find(int64_t block, const BlockHashes& hashes, uint64_t hash[2]) const;
    // Blocks from `block` on are no longer the file's (it was cut).
    void dropFrom(int64_t block);
    void clear() {
        lanes_.clear();
        known_.clear();
    }

  private:
    std::vector<uint64_t> lanes_;  // kPerBlock + 2 a block: its hash, then its sectors'
    std::vector<bool> known_;
};

// The digest the file has once the whole log, as SQLite's log index (its first region at
// `indexRegion`) now describes it, is taken in, from `now`, its digest as it is (`read` reads the
// file, `hashes` its blocks as this process counted them): each page's last committed frame
// written (pages past the database's size at the last commit left out) and the file cut to that
// size, as a checkpoint that runs to its end leaves it. False when it cannot be told (a page size
// other than the digest's blocks, a log the index does not describe). The pages are counted by
// the hashes this process took as it wrote them (`written`) where those are the log's, so that
// the checkpoint that follows is the only one to hash them again; else, where `mayRead`, the
// committed frames are read at once. The file's blocks it reads are kept in `hashes`. `through`:
// the log's last frame the prediction counts. `before`: each page counted, with what the file
// holds of it now (PageBefore: its sectors' hashes and its blocks'), in the order of the pages;
// each page is read for it, but where `sectors` knows each of its blocks.
bool wholeAfterLog(volatile void* indexRegion, const FileReader& read, const LogFile& log,
                   const FileDigest& now, BlockHashes& hashes, const WrittenFrames& written,
                   FileDigest& out, uint32_t& through, bool mayRead = true,
                   std::vector<PageBefore>* before = nullptr,
                   const SectorHashes* sectors = nullptr);

// The digest the whole log gives the file, brought forward commit by commit from the frames this
// process wrote (WrittenFrames) while a checkpoint cut short waits: each commit counts only the
// frames appended since the last, so that its cost is that of what it wrote, not of the log. It
// counts from `base`, the file's digest, while the file stays as it is; a log whose database
// shrinks below the file or below a page it wrote is counted whole again (wholeAfterLog).
class RunningWhole {
  public:
    // Brings the prediction to the log's last commit as SQLite's log index (its first region at
    // `indexRegion`) describes it; false where it cannot be told so (the caller counts it whole).
    bool advance(volatile void* indexRegion, const FileReader& read, const LogFile& log,
                 const FileDigest& now, BlockHashes& hashes, const WrittenFrames& written,
                 FileDigest& out, uint32_t& through);
    void clear() {
        known_ = false;
        image_.clear();
    }

  private:
    bool known_ = false;
    uint8_t salts_[8] = {};
    FileDigest base_;
    uint32_t through_ = 0;
    BlockHashes image_;        // each block the log writes: its last committed frame's hash
    uint64_t change_[2] = {};  // what those blocks change of the base's sum
    int64_t highest_ = -1;     // the last block they reach
    int64_t zerosTo_ = 0;      // the file grown with zero blocks up to here: their sum
    uint64_t zeros_[2] = {};
};

}  // namespace rwdb
