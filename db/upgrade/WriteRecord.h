#pragma once
// The program's record of what it wrote to its working database, kept beside it as
// "<database>-record". What lies beside the database after a crash is judged from it
// (JournalCheck.h), never from the file's change counter, which SQLite does not advance per commit
// in write-ahead mode, nor from the file's identity, which a copy of the folder does not keep.
//
// It says what the file holds (its digest, with the identity and times the system gave the file
// after the program's last write to it, by which an unchanged file is known without reading it),
// and what the program may have left beside it:
//   - `log`: the write-ahead log SQLite is writing for the file, by the salts of its header (drawn
//     afresh for every log) and the last frame the record knows on the disk, with that frame's
//     cumulative checksum: an honest log reaches that frame with that checksum, a copy of it taken
//     before that frame was written does not (one taken later reaches it: it is that log, or
//     more of it). `previous`: the log before it, while that one lies wholly in the file.
//     Both go when SQLite deletes, empties or begins the log again; the salts of the last logs so
//     ended stay in `ended` and `earlier`, by which a copy of one put back is known for what it
//     is;
//   - `writing`: the program is writing the file itself, in between the file is neither the
//     digest's nor the next one's; `checkpoint` says the writing takes `log` into the file, and
//     `attempted` up to which frame of it (with that frame's cumulative checksum): the frame
//     SQLite's log index says the checkpoint sets out to take in, recorded before its first write
//     into the file. Every page the checkpoint may have written is in the log up to there, so a
//     log that reaches that frame (and `log`'s, the saves after it) completes whatever copy of
//     the file it lies beside, and one that ends before it (or none) cannot, unless the file is
//     already the one the whole log makes of it (`whole`). A checkpoint cut short (a reader held
//     an earlier moment) leaves the record so until a later one completes the file, and each
//     commit meanwhile brings `log`'s frame and `whole` up to date. As a checkpoint begins the
//     record also keeps what the file held then (`outside`, and the pages the checkpoint may
//     write with what each held, in the record file's page list), by which a start tells a file
//     that is a moment of that checkpoint from one that is not (CheckpointMoment.h);
//   - `journal`: a rollback journal of a save of the program's may be there, by the nonce of its
//     header;
//   - `others`: a process that keeps no record of its own writes had the file open beside the
//     program (another release, any SQLite program): what it left beside the file is not known;
//   - `boot`: the boot of the running system (the kernel's boot id) in which the program last
//     wrote the file, or in which a whole check of it last passed; `checkOwed`: a start began a
//     whole check of the file that has not passed yet. A record written while one is owed keeps
//     its boot: only the check's end takes the new one (wholeCheckPassed, RecordingVfs.h);
//   - `mark`: the program's mark of its last commit known on the disk (RecordingVfs.h,
//     markCommitting), by which a start tells which copy of the database holds the latest save.
// Each is written and synced before the bytes it vouches for can reach the disk (RecordingVfs.h).
//
// The file holds two copies of the record, each in a block of its own with its sequence number and
// checksum, the copy's block the parity of its sequence. A write never goes to the block of the
// last copy known on the disk (its sequence is raised past the other block's where it must be),
// so a write cut off, or one not synced that a power cut loses, leaves that copy whole: the record
// as it was before, which vouches for nothing that write was to allow. A copy of the block's
// first part is what an earlier release of the program reads and writes; the rest is in
// extensions, each with its own sequence number and checksum, which only count with the first
// part of the same write, but for the mark, which is the newest one either block holds.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "upgrade/FileDigest.h"

namespace rwdb {

// A write-ahead log by its header's salts, and the last frame known to be in it on the disk (0:
// none known) with the frame's cumulative checksum as its header stores it.
struct LogName {
    bool known = false;
    uint8_t salts[8] = {};
    uint32_t frame = 0;
    uint32_t checksum[2] = {0, 0};

    bool named(const uint8_t* headerSalts) const;
    void set(const uint8_t* headerSalts, uint32_t lastFrame = 0, const uint32_t* sum = nullptr);
};

// A page a checkpoint may write, with what it held in the file as the checkpoint began: the hash
// of each of its sectors (hashOfSector; of zero bytes where it lay past the file's end then), by
// which a page a power cut left half written is told from one of another moment; and the sum of
// its blocks' hashes (hashOfBlock; 0 past the file's end), which the digest of the rest leaves
// out. A list the release before wrote keeps no sectors: pages of 4 KB, by their block's hash.
struct PageBefore {
    uint32_t page = 0;
    uint64_t hash[2] = {0, 0};
    std::vector<uint64_t> sectors;
};

// The program's mark of a commit: a number that rises by one with each commit the program makes,
// and the commit's time.
struct CommitMark {
    int64_t mark = 0;
    int64_t savedAt = 0;  // seconds since 1970

    bool operator==(const CommitMark&) const = default;
};

struct WriteRecord {
    uint64_t sequence = 0;
    uint64_t device = 0, inode = 0;
    bool digestKnown = false;
    FileDigest digest;
    int64_t modifiedNs = 0, statusChangedNs = 0;  // st_mtim and st_ctim when the digest was taken
    bool writing = false;
    bool checkpoint = false;  // while writing: the write takes `log` into the file
    LogName log, previous;
    LogName attempted;  // while a checkpoint writes: the frame it sets out to take in
    // While the file is not being written: how many of `log`'s frames the file the digest
    // describes holds (`heldKnown`: the record says). A start that finds no log reaching
    // `log`'s frame beside a file holding fewer finds saves lost with the log (another program
    // held the file as the program or a start ended, so the log stayed, and a copy of the
    // folder was made without it).
    bool heldKnown = false;
    uint32_t heldThrough = 0;
    // While a checkpoint writes: the digest the file has once the whole log as it last stood is
    // taken in (by this checkpoint or any later one), by which a file a checkpoint of another
    // program completed, its log since deleted, is known for whole.
    bool wholeKnown = false;
    FileDigest whole;
    // While a checkpoint writes: what the file held as the first checkpoint of the write began.
    // `outside`: the digest of the file then without the blocks of the pages that checkpoint (or
    // one after it before the file was synced) may write, its size the file's then; those pages
    // are the record file's page list (`pageCount` of them, `pagesSum` their checksum), counted
    // from the log's frames 1 to `through`.
    bool momentKnown = false;
    FileDigest outside;
    uint32_t through = 0;
    uint32_t pageCount = 0;
    // The size of the pages whose sectors the list keeps; 0: a list of the release before.
    uint32_t listPageSize = 0;
    uint8_t pagesSum[16] = {};
    bool hasEnded = false;
    uint8_t ended[8] = {};
    // The logs ended before `ended`, newest first (kEndedKept of them): a copy of any of them put
    // back is a stale copy of the file's own.
    static constexpr int kEndedKept = 15;
    int endedBefore = 0;
    uint8_t earlier[kEndedKept][8] = {};
    bool journal = false;
    bool hasJournalNonce = false;
    uint32_t journalNonce = 0;
    bool others = false;
    bool bootKnown = false;
    uint8_t boot[16] = {};
    bool checkOwed = false;
    // The mark of the program's last commit known on the disk; none where no commit of the
    // program's was marked yet (or the record is of a release before the mark).
    std::optional<CommitMark> mark;

    // Of the file `st` describes (the same device and inode).
    bool isFor(const struct stat& st) const;
    // Of that file, which no write changed since the digest was taken (the same size and times:
    // the system sets the change time on every write, and nothing can set it back).
    bool unchangedSince(const struct stat& st) const;
    // Of the file `st` describes, with nothing known of its bytes nor of what lies beside it.
    static WriteRecord of(const struct stat& st);
    // What a file of its own starts with: who it is, and nothing beside it.
    static WriteRecord freshFor(const struct stat& st, const FileDigest& digest);
    // The file's digest (`known`: whether it is that of its bytes), with the times `st` gives it.
    void setDigest(const FileDigest& d, bool known, const struct stat& st);
    // The log is gone (deleted, emptied, or begun again with other salts): nothing of it stays.
    void logEnded();
    // The log of `salts` lies wholly in the file and is no more: named among the ended ones.
    void endLog(const uint8_t* salts);
    // Whether the log of `salts` is one the record knows ended.
    bool wasEnded(const uint8_t* salts) const;
    // The record names the running system's boot (`boot`, as the record last took it).
    bool namesRunningBoot() const;
    // The record says the file was last written, or checked whole, in the running system's boot,
    // and no whole check of it is owed.
    bool ofThisBoot() const;
    // The record takes the running system's boot, unless a whole check is owed.
    void stampBoot();
};

// The running system's boot id (/proc/sys/kernel/random/boot_id) as 16 bytes; false where the
// system does not say.
bool runningBoot(uint8_t out[16]);

// "<database>-record", beside the file a link at the database's name leads to.
std::string recordPath(const std::string& database);

// What the record file holds: the newer of its whole copies, and whether the other copy is
// damaged (its bytes are there but do not pass the checksum: the newest write was cut off, or
// the disk changed it), so that the whole copy may be behind the writes made since it was synced.
struct RecordRead {
    std::optional<WriteRecord> record;
    bool damaged = false;
};

// What stands at the record's name when it is not a plain file (or nothing): "a link", "a
// folder", "a named pipe", ...; empty for a plain file or none.
std::string notARecordFile(const std::string& database);

// The record beside `database`. A link, a folder or a pipe at its name is not opened.
RecordRead readWriteRecord(const std::string& database);

// The record file of one database, held open by the process that writes the database.
class RecordFile {
  public:
    explicit RecordFile(std::string database);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // The database it is the record of, by the path it was made with.
    const std::string& database() const { return database_; }

    // Opens the record file, or makes it with the database's own permission bits (a link, a folder
    // or anything but a plain file at its name is refused, never opened). 0 or the system's error
    // number.
    int open();
    void close();

    // Held while a record is read, changed and written: no other process changes it meanwhile.
    // The caller serialises the threads of its own process.
    class Lock {
      public:
        explicit Lock(RecordFile& file);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool held() const { return held_; }

      private:
        RecordFile& file_;
        bool held_ = false;
    };

    RecordRead read() const;

    // Writes `r` with a sequence number past the newest copy there (and its own); synced unless
    // `sync` is false (a record that only brings the digest up to date after the file was synced:
    // the copy before it still holds for the file). It goes into the block that does not hold the
    // last copy known on the disk: where the newest copy there is not the one this file's last
    // write or sync left (the first write since the file was opened, or another process wrote
    // since), the file is synced first, so that the newest copy is that one. `pages`: the page
    // list `r` counts, written before it (`pageCount` and `pagesSum` are set from it), the same
    // sync putting both on the disk. 0 or the system's error number.
    int write(WriteRecord& r, bool sync = true, const std::vector<PageBefore>* pages = nullptr);
    // Brings what was written unsynced onto the disk. 0 or the system's error number.
    int sync();

  private:
    std::string path_;
    std::string database_;
    int fd_ = -1;
    // The copy this file's last write left (its sequence, its block), while nothing else wrote
    // since; and the block of the last copy known on the disk (-1: none).
    bool lastKnown_ = false;
    uint64_t lastSequence_ = 0;
    int lastBlock_ = -1;
    int onDiskBlock_ = -1;
};

// The page list `r` counts (WriteRecord::pageCount), from the record file beside `database`; none
// where it is not there whole (another write's list since written over it, or a power cut cut it
// off).
std::optional<std::vector<PageBefore>> readPagesBefore(const std::string& database,
                                                       const WriteRecord& r);

// Called at each write of a record: before it, once half of it is written, and once it is synced
// (or written, where it is not synced); and once a sync has put every record written so far on
// the disk (for the tests that stop a writer at each instant, or keep the record a power cut
// leaves). None in the program.
enum class RecordWriteStage { Before, Half, Synced, OnTheDisk };
using RecordWriteHook = void (*)(RecordWriteStage);
void setRecordWriteHook(RecordWriteHook hook);

}  // namespace rwdb
