// The start's check of the working database (DatabaseUpgrade.h): what the file is, what lies
// beside it, the file at its last committed state, then the upgrade (DatabaseUpgrade.cpp) and the
// write-ahead mode.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/MarkTable.h"
#include "build/DatabaseBuilder.h"
#include "files/WorkFile.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/FileDigest.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/RawFile.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/UpgradeParts.h"
#include "upgrade/WholeCheck.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

namespace fs = std::filesystem;
using namespace upgradeparts;

namespace {

// The first 100 bytes of the file, SQLite's header; `error` the system's reason when it could not
// be read.
struct Header {
    std::string bytes;
    int64_t size = 0;
    int error = 0;
    bool sqlite() const {
        return bytes.size() == 100 &&
               bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0;
    }
    // Read through a write-ahead log (bytes 18 and 19 are 2).
    bool writeAhead() const { return sqlite() && (bytes[18] == 2 || bytes[19] == 2); }
    bool zeros() const { return bytes.find_first_not_of('\0') == std::string::npos; }
    uint32_t pageSize() const {
        const uint32_t size = (uint32_t(static_cast<unsigned char>(bytes[16])) << 8) |
                              static_cast<unsigned char>(bytes[17]);
        return size == 1 ? 65536 : size;
    }
    // The pages its header counts, where SQLite trusts the count (written with the change counter
    // it carries); 0 where it does not.
    uint32_t pages() const {
        const uint32_t count = bigEndian32(bytes, 28);
        return bigEndian32(bytes, 92) == bigEndian32(bytes, 24) ? count : 0;
    }
};

Header readHeader(const std::string& path) {
    Header h;
    RawFile file(path);
    if (file.open()) {
        h.size = file.size();
        h.bytes = file.read(0, 100);
    }
    h.error = file.error();
    return h;
}

// Whether the whole file holds zero bytes only.
bool onlyZeros(const std::string& path) {
    RawFile file(path);
    for (int64_t at = 0; file.open() && at < file.size(); at += 1 << 16) {
        if (file.read(at, 1 << 16).find_first_not_of('\0') != std::string::npos) return false;
    }
    return file.open();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool writable(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

std::string folderOf(const std::string& path) {
    std::error_code ec;
    const fs::path parent = fs::absolute(path, ec).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// A file refused as unsettled by what lies beside it: the log, and which of the causes.
void unsettledBy(const SideFiles& side, DatabaseCheck& r) {
    r.outcome = DatabaseCheck::Outcome::Unsettled;
    r.stray = side.file;
    r.reason = side.reason;
    r.detail = side.detail;
    r.needsLog = side.needsLog;
    r.olderRecord = side.olderRecord;
    r.otherMoment = side.otherMoment;
    r.brokenLog = side.brokenLog;
    r.leftPastBreak = side.leftPastBreak;
    r.logGone = side.logGone;
    r.checkpointCut = side.checkpointCut;
}

// The start's check of the working database (DatabaseUpgrade.h), one member per step. A step that
// refuses the file answers false with the outcome in `r_`.
class WorkingDatabaseCheck {
  public:
    using Outcome = DatabaseCheck::Outcome;

    WorkingDatabaseCheck(const std::string& database, const std::string& shipped, std::time_t now,
                         CheckChoice choice)
        : database_(database),
          beside_(resolvedPath(database)),
          shipped_(shipped),
          now_(now),
          choice_(choice) {}

    DatabaseCheck run() {
        if (choice_.way == CheckChoice::Way::KeptCopy &&
            !goBackToKeptCopy(
                database_, beside_, choice_.keptCopy, r_,
                [this](const std::string& file) { return keepFile(file); },
                [this](const std::string& file, std::string& keptAs) {
                    return renameAside(file, "damaged", keptAs);
                },
                choice_.holdAlso))
            return r_;
        if (!whatTheFileIs() || !recordIsAFile() || !whatLiesBesideIt() || !readAtLastCommit() ||
            !keepRecord({})) {
            dropRecordMadeHere();
            // Nothing was taken in (a log is left as it was found): the copies of the files as
            // found say nothing they do not. A journal rolled back changed the file; and the
            // copies a start asked to open the file as it lies keeps stay, as it promised.
            // Nor do those of a file gone back from: they alone hold it now.
            if (!side_.journal && !asItLies_ && r_.wentBackTo.empty()) dropKeptCopies();
            return r_;
        }
        // A whole check owed since a damaged page was met passed: none is owed any more.
        if (owedCheck_ && r_.checked == DatabaseCheck::Checked::WholeFile) wholeCheckPassed(database_);
        if (asItLies_) r_.openedAsItLay = asItLayWords();
        if (earlier_ && aloneOnTheFile()) upgradeInPlace(r_, database_, shipped_, now_);
        // A file the program does not go on with keeps nothing of this start beside it.
        if (r_.outcome != Outcome::Current && r_.outcome != Outcome::Upgraded) dropRecordMadeHere();
        if (r_.outcome == Outcome::Current) stayInWriteAheadMode();
        // Once, for a database made before the mark: the check's own reading said whether it has it.
        if (r_.outcome == Outcome::Current && !marked_ && writable(database_))
            r_.markMissing = giveTheMark(database_);
        return r_;
    }

  private:
    bool refuse(Outcome outcome, std::string reason, std::string detail) {
        r_.outcome = outcome;
        r_.reason = std::move(reason);
        r_.detail = std::move(detail);
        r_.version = r_.reached = 0;
        return false;
    }

    // A failure of SQLite while the file is read: in use, damaged, or unreadable.
    bool refuseRead(const SqliteError& e, bool takingIn) {
        if (e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED)
            return refuse(Outcome::InUse, "another program is using it", e.what());
        if (e.code() == SQLITE_NOTADB || e.code() == SQLITE_CORRUPT)
            return refuse(Outcome::Damaged, "some of it cannot be read", e.what());
        std::string reason = inWords(e.code());
        if (reason.empty()) reason = "it cannot be read";
        if (takingIn)
            reason = "what an interrupted write left beside it (" + leftBeside() +
                     ") cannot be taken in: " + reason;
        return refuse(Outcome::Unreadable, reason, e.what());
    }

    std::string leftBeside() const { return beside_ + (side_.journal ? "-journal" : "-wal"); }

    // 1. What the file is, told by its first bytes.
    bool whatTheFileIs() {
        header_ = readHeader(database_);
        if (header_.error == EACCES || header_.error == EPERM)
            return refuse(Outcome::Unreadable, "its permissions do not let this user read it",
                          std::strerror(header_.error));
        if (header_.error)
            return refuse(Outcome::Unreadable, "the disk could not be read",
                          std::strerror(header_.error));
        if (header_.size == 0)
            return refuse(Outcome::NotOurs, "it is empty", "the file has no bytes");
        if (header_.sqlite()) return true;
        // What a disk fault or a power cut on some file systems leaves of a file being written.
        if (header_.zeros())
            return refuse(Outcome::Damaged,
                          onlyZeros(database_) ? "it holds nothing but zero bytes"
                                               : "its first bytes, where a database begins, are "
                                                 "zero bytes",
                          "the file does not begin with SQLite's header");
        return refuse(Outcome::NotOurs, "it is not a database file",
                      "the file does not begin with SQLite's header");
    }

    // The record's name holds a plain file or nothing: a link, a folder or a pipe there is
    // refused at once, and nothing is opened through it.
    bool recordIsAFile() {
        const std::string kind = notARecordFile(database_);
        if (kind.empty()) return true;
        r_.stray = recordPath(database_);
        return refuse(Outcome::NoRecord, kind + " is at its name",
                      r_.stray + " is " + kind + ", not the program's record of the database");
    }

    // 2. A journal or a log beside it is taken in only when it was written for it, and only where
    // the file and its folder may be written; one that was not is set aside, and the rest judged
    // again (a journal and a log may both be there). The database and what lies beside it are kept
    // as found before a journal or log the record cannot vouch for is taken in or one is set aside.
    bool whatLiesBesideIt() {
        for (int found = 0;; ++found) {
            side_ = judgeSideFiles(database_, side_.digestRead);
            if (side_.verdict == SideFiles::Verdict::Unsettled && !openAsItLies()) return false;
            if (side_.verdict != SideFiles::Verdict::Foreign) break;
            int error = found < 4 ? 0 : EEXIST;
            if (error == 0 && holdsSaves(side_)) error = keepAsFound(nullptr);
            if (error == 0) error = setAside(side_);
            if (error != 0) {
                r_.stray = side_.file;
                r_.noRoom = error == ENOSPC;
                return refuse(
                    Outcome::StrayFile, side_.reason,
                    side_.detail + "; it could not be set aside: " + std::strerror(error));
            }
        }
        r_.logGone = side_.logGone;
        if (side_.verdict == SideFiles::Verdict::InUse) {
            r_.openIn = processName(side_.holder);
            KeepFrom others;
            others.others = true;
            return keepRecord(others);
        }
        if (side_.verdict != SideFiles::Verdict::TakeIn) return true;
        const std::string folder = folderOf(beside_);
        if (!writable(folder) || !writable(database_)) {
            const int error = errno;
            r_.stray = leftBeside();
            return refuse(Outcome::Unsettled,
                          writable(folder) ? "the file may not be written"
                                           : "its folder " + folder + " cannot be written",
                          std::strerror(error));
        }
        KeepFrom from;
        from.vouched = side_.vouched;
        if (side_.vouched) r_.halfWritten = side_.halfWritten;
        r_.leftPastBreak = side_.leftPastBreak;
        if (side_.vouched && side_.log && side_.logFound.known) from.judged = side_.logFound;
        from.digestRead = side_.digestRead;
        onlyTheLogsTables_ = mayCheckOnlyTheLogsTables(folder);
        from.wholeCheckOwed = !onlyTheLogsTables_;
        if (unsure()) {
            if (const int error = keepAsFound(&side_); error != 0) {
                r_.stray = leftBeside();
                r_.noRoom = error == ENOSPC;
                return refuse(Outcome::Unsettled,
                              "a copy of the database as it was found could not be kept: " +
                                  std::string(std::strerror(error)),
                              std::strerror(error));
            }
            if (!asItLies_) r_.takenIn = side_.unsure;
            if (side_.log && side_.logFound.known) from.takenIn = side_.logFound;
        }
        from.frames = side_.frames;
        return keepRecord(from);
    }

    // The record says a checkpoint was part way through and nothing beside the file completes it:
    // refused with every file as it lay, unless the clerk asked for the file as it lies. Then
    // every file at its name is kept byte for byte first, and the file is opened as SQLite
    // opens it (with the log there, if any), or in the way the clerk chose (OpenWays.h).
    bool openAsItLies() {
        const std::string log = side_.file, why = side_.reason, detail = side_.detail;
        auto refuseUnsettled = [&](std::string reason) {
            unsettledBy(side_, r_);
            return refuse(Outcome::Unsettled, std::move(reason), detail);
        };
        if (!choice_.asItLies) return refuseUnsettled(why);
        const bool logThere = side_.logFound.known;
        if (choice_.way == CheckChoice::Way::WithTheLog && !logThere)
            return refuseUnsettled(
                "it was to be opened with the log beside it, and no log SQLite "
                "takes in is there: " +
                why);
        SideFiles found;
        found.log = exists(log);
        int error = keepAsFound(&found);
        const std::string record = recordPath(database_);
        if (error == 0 && exists(record)) error = keepFile(record);
        if (error != 0) {
            r_.noRoom = error == ENOSPC;
            return refuseUnsettled("a copy of the files as they were found could not be kept: " +
                                   std::string(std::strerror(error)));
        }
        // Taken in as SQLite takes it; the record names the log from now on, so that a take-in
        // cut off is the file's own at the next start. Where the file with the log fails
        // SQLite's check and passes it without, the log is set aside, as at any start; but a way
        // the clerk chose is taken as chosen.
        const bool withLog = logThere && choice_.way != CheckChoice::Way::WithoutTheLog;
        if (logThere && !withLog) {
            std::string keptAs;
            if (const int e = renameAside(log, "not-taken-in", keptAs); e != 0)
                return refuseUnsettled("the log beside it could not be set aside: " +
                                       std::string(std::strerror(e)));
            r_.setAside.push_back(
                {log, keptAs, "the clerk chose to open the database without it", why});
            setAsideIndex();
        }
        side_.verdict = withLog ? SideFiles::Verdict::TakeIn : SideFiles::Verdict::Nothing;
        side_.log = withLog;
        side_.vouched = false;
        side_.midWrite = false;
        side_.unsure = withLog ? "it was opened as it lay, at the clerk's asking" : "";
        asItLies_ = true;
        asItLayWhy_ = why;
        return true;
    }

    // What opening the file as it lay did, once the log is taken in or set aside, in words.
    std::string asItLayWords() const {
        const bool takenIn = side_.verdict == SideFiles::Verdict::TakeIn && side_.log;
        std::string done = takenIn ? "with the log beside it taken in, as SQLite reads them"
                                   : "alone, its pages as they lay";
        bool logAside = false;
        for (const DatabaseCheck::SetAside& aside : r_.setAside) {
            if (takenIn || aside.file != beside_ + "-wal") continue;
            logAside = true;
            done += ", the log beside it set aside as " + aside.keptAs +
                    (choice_.way == CheckChoice::Way::WithoutTheLog
                         ? " at the clerk's choosing"
                         : " (with it, the database failed SQLite's check)");
        }
        const char* left = logAside && (side_.olderRecord || side_.otherMoment)
                               ? ": the saves the log holds are not in it"
                           : side_.olderRecord ? ": the log may have undone some of those writes"
                           : side_.otherMoment
                               ? ": some of its pages may be of another moment than the rest"
                               : ": some of its pages may be of a later moment than the rest";
        return done + ", though " + asItLayWhy_ + left;
    }

    // An upgrade waits while another program holds the file, for as long as the caller lets it.
    bool aloneOnTheFile() {
        for (long holder = heldElsewhere(database_); holder != 0;
             holder = heldElsewhere(database_)) {
            const std::string who = processName(holder);
            if (!choice_.whileHeld || !choice_.whileHeld(who)) {
                r_.outcome = Outcome::InUse;
                r_.reason = who +
                            " has it open (an earlier release of the program, or another "
                            "program), and its layout is brought to this program's only "
                            "once no other program has it";
                r_.detail = "layout version " + std::to_string(r_.version);
                return false;
            }
            ::usleep(100 * 1000);
        }
        return true;
    }

    // The record vouches for the file and the log it takes in, on the boot that last wrote the
    // file or checked it whole with no whole check owed, and the folder is on a local disk that
    // is not removable: SQLite's recovery and the tables the log writes are what a kill of the
    // program can have left to check (WholeCheck.h).
    bool mayCheckOnlyTheLogsTables(const std::string& folder) const {
        if (!side_.vouched || !side_.log || !side_.logFound.known || side_.journal || asItLies_)
            return false;
        const RecordRead read = readWriteRecord(database_);
        return read.record && !read.damaged && !read.record->others && read.record->ofThisBoot() &&
               onLocalFixedDisk(folder);
    }

    // A journal or log taken in that the record cannot vouch for.
    bool unsure() const {
        return side_.verdict == SideFiles::Verdict::TakeIn && !side_.vouched &&
               !side_.unsure.empty();
    }

    // What is set aside may hold saves: a journal or a log, not a link or a folder.
    static bool holdsSaves(const SideFiles& side) { return side.kind != "not-a-file"; }

    // Copies the database as it was found, byte for byte, once per start, and with it the journal
    // or log `side` names: "<name>-as-found-<time>" beside it. 0 or the system's error number.
    int keepAsFound(const SideFiles* side) {
        if (!keptDatabase_) {
            if (const int error = keepFile(beside_); error != 0) return error;
            keptDatabase_ = true;
        }
        if (side && side->journal)
            if (const int error = keepFile(beside_ + "-journal"); error != 0) return error;
        if (side && side->log)
            if (const int error = keepFile(beside_ + "-wal"); error != 0) return error;
        return 0;
    }

    // One file as found, "<its name>-as-found-<time>", once per start, and not at all where an
    // earlier start kept the same bytes.
    int keepFile(const std::string& file) {
        for (const DatabaseCheck::Kept& kept : r_.kept)
            if (kept.file == file) return 0;
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) return errno;
        if (const std::string same = keptBefore(file, st); !same.empty()) {
            r_.kept.push_back({file, same, int64_t(st.st_size), st.st_mtim.tv_sec});
            return 0;
        }
        const std::string stamp = stampOf(now_);
        for (int n = 1;; ++n) {
            const std::string keptAs =
                file + "-as-found-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
            try {
                copyBytes(file, keptAs, filePermissions(database_));
                r_.kept.push_back({file, keptAs, int64_t(st.st_size), st.st_mtim.tv_sec});
                return 0;
            } catch (const SqliteError& e) {
                if (e.code() == SQLITE_CANTOPEN && exists(keptAs)) continue;
                return e.code() == SQLITE_FULL       ? ENOSPC
                       : e.code() == SQLITE_READONLY ? EACCES
                                                     : EIO;
            }
        }
    }

    // A copy "<file>-as-found-..." beside it of the same bytes as `file` (of `st`), or empty.
    static std::string keptBefore(const std::string& file, const struct stat& st) {
        const fs::path path(file);
        const std::string prefix = path.filename().string() + "-as-found-";
        std::optional<FileDigest> digest;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(path.parent_path(), ec)) {
            const std::string name = e.path().filename().string();
            struct stat there {};
            if (name.rfind(prefix, 0) != 0 || ::lstat(e.path().c_str(), &there) != 0 ||
                !S_ISREG(there.st_mode) || there.st_size != st.st_size)
                continue;
            if (!digest) {
                FileDigest d;
                if (digestOfFile(file, d) != 0) return {};
                digest = d;
            }
            FileDigest d;
            if (digestOfFile(e.path().string(), d) == 0 && d == *digest) return e.path().string();
        }
        return {};
    }

    // Renames what was not written for the file beside it, "<name>-<what it is>-<time>", with the
    // index of a log: SQLite then finds nothing of it, and nothing of it is lost.
    int setAside(const SideFiles& side) {
        std::string keptAs;
        if (const int error = renameAside(side.file, side.kind, keptAs); error != 0) return error;
        r_.setAside.push_back({side.file, keptAs, side.reason, side.detail});
        if (side.file == beside_ + "-wal") {
            if (holdsSaves(side) && side.logFound.known)
                loggedAside_ = std::make_pair(r_.setAside.size() - 1, side.logFound);
            setAsideIndex();
        }
        return 0;
    }

    int renameAside(const std::string& file, const std::string& kind, std::string& keptAs) {
        const std::string stamp = stampOf(now_);
        for (int n = 1;; ++n) {
            keptAs =
                file + "-" + kind + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
            const int error = files::RenameToNew(file, keptAs);
            if (error != EEXIST) return error;
        }
    }

    // The log's index goes with it: it describes that log.
    void setAsideIndex() {
        const std::string index = beside_ + "-shm";
        struct stat st {};
        std::string indexKept;
        if (::lstat(index.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            renameAside(index, "index", indexKept) == 0)
            r_.setAside.push_back({index, indexKept, "it is the index of that log", {}});
    }

    // From here on every write of this process to the file keeps its record (RecordingVfs.h),
    // where the file may be written at all.
    bool keepRecord(const KeepFrom& from) {
        if (recordKept_ || !writable(database_) || !writable(folderOf(beside_))) return true;
        const std::string record = recordPath(database_);
        struct stat st {};
        recordMade_ = ::lstat(record.c_str(), &st) != 0;
        if (const int error = keepWriteRecord(database_, from); error != 0) {
            if (recordMade_) ::unlink(record.c_str());
            recordMade_ = false;
            std::string why = inWords(error == ENOSPC ? SQLITE_FULL : 0);
            if (why.empty())
                why = error == ELOOP ? "a link is at its name"
                      : error == EINVAL || error == EISDIR
                          ? "something other than a file is at its name"
                      : error == EACCES || error == EPERM ? "this user may not write it"
                                                          : std::strerror(error);
            r_.stray = record;
            return refuse(Outcome::NoRecord, why, std::strerror(error));
        }
        recordKept_ = true;
        if (recordMade_) {
            const RecordRead made = readWriteRecord(database_);
            recordWritten_ = made.record ? made.record->sequence : 0;
        }
        return true;
    }

    // What opening the file found: its layout version, whether it has the program's tables, and
    // what SQLite's check of its pages said ("ok" when it was not checked).
    struct Opened {
        int version = 0;
        std::string missing;
        std::string check = "ok";
        bool marked = false;  // it has the program's mark's table
    };
    enum class Open { TakeIn, Beside, AsItIs };

    // Opens the file at its last committed state and reads what step 3 needs; the connection
    // stays in `db`. With a journal or log taken in, nothing is written into the file while the
    // connection is open (the log stays beside it until the connection closes, and only then when
    // the caller lets it: takeInOnClose).
    Opened openAtLastCommit(std::unique_ptr<Database>& db, Open how, bool check, bool full) {
        Opened o;
        // As it is, the unchanging file it is: nothing is made beside it, nothing locked.
        const std::string name = how == Open::AsItIs ? fileUri(database_, kUnchanging) : database_;
        const int flags = how == Open::TakeIn   ? SQLITE_OPEN_READWRITE
                          : how == Open::Beside ? SQLITE_OPEN_READONLY
                                                : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        db = std::make_unique<Database>(name, flags);
        if (how == Open::TakeIn)
            sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db->handle(), 5000);
        o.version = userVersion(*db);
        o.missing = missingOwnTable(*db);
        o.marked = ado::hasMarkTable(db->handle());
        // Before an upgrade, before a step meets a damaged page half way.
        if ((check || o.version < kSchemaVersion) && o.missing.empty() && o.version > 0) {
            if (full && onlyTheLogsTables_ && how == Open::TakeIn) {
                // After a kill on the boot that wrote the file SQLite's quick check stands for
                // its integrity check: of the tables the log writes, or of every tree where the
                // walk cannot tell them (WholeCheck.h).
                const auto tables =
                    tablesTheLogWrites(db->handle(), beside_ + "-wal", side_.frames.get());
                r_.checked = tables ? DatabaseCheck::Checked::LogsTables
                                    : DatabaseCheck::Checked::WholeFile;
                o.check = integrityOf(db->handle(), name, flags,
                                      tables ? *tables : tablesOf(db->handle(), true), false,
                                      TableCheck::Quick);
                return o;
            }
            if (full) wholeCheckBegins();
            r_.checked = DatabaseCheck::Checked::WholeFile;
            if (full) {
                o.check = integrityOf(db->handle(), name, flags, tablesOf(db->handle()), true);
            } else {
                Statement st(db->handle(), "PRAGMA quick_check(1)");
                if (st.step()) o.check = st.text(0);
            }
        }
        return o;
    }

    // 3. The file at its last committed state: its layout version, the program's tables, and its
    // pages checked where a write was interrupted or an upgrade will write. Where a log was judged
    // (taken in or set aside) the whole file is checked, and a file the judgement left failing the
    // check, or cut short, gets the other choice.
    bool readAtLastCommit() {
        // The caller's hold of the file ends before this check's connections take SQLite's locks.
        if (choice_.beforeOpening) choice_.beforeOpening();
        const bool takeIn = side_.verdict == SideFiles::Verdict::TakeIn;
        const bool logJudged =
            (takeIn && side_.log && side_.logFound.known) || loggedAside_.has_value() || asItLies_;
        walBefore_ = exists(beside_ + "-wal");
        shmBefore_ = exists(beside_ + "-shm");
        std::unique_ptr<Database> db;
        Opened o;
        std::string damage;
        const Open how = takeIn                                       ? Open::TakeIn
                         : side_.verdict == SideFiles::Verdict::InUse ? Open::Beside
                                                                      : Open::AsItIs;
        // A damaged page met while the program ran (oweWholeCheck): the file is checked whole.
        const RecordRead record = readWriteRecord(database_);
        owedCheck_ = record.record && record.record->checkOwed;
        try {
            if (how == Open::AsItIs && cutShort()) {
                damage = "it was cut short";
            } else {
                // After an interrupted write, a page the disk did not keep (a power cut on a disk
                // that answers before it writes) is found now, before the screens meet it; before
                // an upgrade, before a step meets it half way. A clean start is not checked: it
                // would read the whole file on a large county (bench/bench_start), and a damaged
                // page is said at the first read that meets it (platform/ado).
                o = openAtLastCommit(db, how, takeIn || logJudged || owedCheck_,
                                     logJudged || owedCheck_);
                const bool checked =
                    takeIn || logJudged || owedCheck_ || o.version < kSchemaVersion;
                if (checked && o.check != "ok") damage = "some of it cannot be read";
            }
        } catch (const SqliteError& e) {
            closeRefused(db);
            if (!logJudged || (e.code() != SQLITE_NOTADB && e.code() != SQLITE_CORRUPT))
                return refuseRead(e, takeIn);
            damage = "some of it cannot be read";
            o.check = e.what();
        }
        if (!damage.empty()) {
            closeRefused(db);
            if (!logJudged || !otherChoice(db, o, damage)) return refuseDamaged(damage, o);
        }
        r_.reached = r_.version = o.version;
        marked_ = o.marked;
        if (o.version <= 0 || !o.missing.empty()) {
            closeRefused(db);
            r_.outcome = Outcome::NotOurs;
            r_.reason = o.version <= 0 ? "it carries no layout version of the program"
                                       : "it has no table " + o.missing;
            r_.detail = "layout version " + std::to_string(o.version) +
                        (o.missing.empty() ? std::string() : ", no table " + o.missing);
            return false;
        }
        if (o.version > kSchemaVersion) {
            closeRefused(db);
            r_.outcome = Outcome::Later;
            return false;
        }
        // The record owes no whole check once one passed (its end takes the running boot).
        if (r_.checked == DatabaseCheck::Checked::WholeFile && (takeIn || logJudged) && recordKept_)
            wholeCheckPassed(database_);
        // The program's own: what the crash left is taken in as the connection closes.
        takeInOnClose(db);
        earlier_ = o.version < kSchemaVersion;
        r_.outcome = earlier_ ? Outcome::Failed : Outcome::Current;
        return true;
    }

    void takeInOnClose(std::unique_ptr<Database>& db) {
        if (db && side_.verdict == SideFiles::Verdict::TakeIn)
            sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }

    bool refuseDamaged(const std::string& damage, const Opened& o) {
        return refuse(Outcome::Damaged, damage,
                      damage == "it was cut short"
                          ? "the file has " + std::to_string(header_.size) +
                                " bytes; its header counts " + std::to_string(header_.pages()) +
                                " pages of " + std::to_string(header_.pageSize())
                          : "SQLite's check of the file: " + o.check);
    }

    // The judgement of a log left the file failing SQLite's check: the log taken in is set aside
    // instead, or the log set aside is taken in, where that passes the check. False when the other
    // choice fails too: the log is then where SQLite finds it, as SQLite would have left it.
    bool otherChoice(std::unique_ptr<Database>& db, Opened& o, const std::string& damage) {
        // The way the clerk chose is taken as chosen.
        if (asItLies_ && choice_.way != CheckChoice::Way::SQLiteWould) return false;
        const std::string log = beside_ + "-wal";
        const std::string why = damage == "it was cut short" ? "the database was cut short"
                                                             : "SQLite's check found: " + o.check;
        if (side_.verdict == SideFiles::Verdict::TakeIn) {
            // The file alone is no saved state where the record says it was being written.
            if (side_.midWrite) return false;
            std::string keptAs;
            if (renameAside(log, "not-taken-in", keptAs) != 0) return false;
            try {
                Opened without;
                if (!cutShort()) without = openAtLastCommit(db, Open::AsItIs, true, true);
                if (!cutShort() && without.check == "ok") {
                    r_.setAside.push_back(
                        {log, keptAs,
                         "taken in, it left the database failing SQLite's integrity check, "
                         "which the database passes without it",
                         why});
                    setAsideIndex();
                    side_.verdict = SideFiles::Verdict::Nothing;
                    r_.takenIn.clear();
                    r_.halfWritten.clear();
                    recordKept_ = false;
                    stopKeepingWriteRecord(database_);
                    o = without;
                    return keepRecord({});
                }
            } catch (const SqliteError&) {
            }
            db.reset();
            files::RenameToNew(keptAs, log);
            return false;
        }
        // The log set aside is taken in after all; with none set aside there is no other choice
        // (a file opened as it lies without a log).
        if (!loggedAside_) return false;
        SideFiles::Verdict before = side_.verdict;
        const DatabaseCheck::SetAside aside = r_.setAside[loggedAside_->first];
        if (files::RenameToNew(aside.keptAs, log) != 0) return false;
        side_.verdict = SideFiles::Verdict::TakeIn;
        side_.log = true;
        try {
            KeepFrom from;
            from.takenIn = loggedAside_->second;
            if (keepWriteRecord(database_, from) == 0) {
                Opened with = openAtLastCommit(db, Open::TakeIn, true, true);
                if (with.check == "ok") {
                    // Its index, set aside with it, describes it no more than SQLite's rebuilt one.
                    const auto first =
                        r_.setAside.begin() + static_cast<std::ptrdiff_t>(loggedAside_->first);
                    auto last = first + 1;
                    if (last != r_.setAside.end() && last->file == beside_ + "-shm") {
                        ::unlink(last->keptAs.c_str());
                        ++last;
                    }
                    r_.setAside.erase(first, last);
                    r_.takenIn =
                        "it was taken in after all: without it, " + why + " (" + aside.reason + ")";
                    o = with;
                    return true;
                }
            }
        } catch (const SqliteError&) {
        }
        closeRefused(db);
        files::RenameToNew(log, aside.keptAs);
        side_.verdict = before;
        keepWriteRecord(database_, {});
        return false;
    }

    // A file shorter than its header counts (and no log to complete it): a copy or a disk that
    // stopped half way.
    bool cutShort() const {
        const int64_t page = header_.pageSize();
        return header_.size % page != 0 || header_.size < int64_t(header_.pages()) * page;
    }

    // Closes the connection of a refused file: what the connection made beside it for the check
    // (a log's index, an empty log) goes again, unless another process has the file open now.
    void closeRefused(std::unique_ptr<Database>& db) {
        const bool takeIn = side_.verdict == SideFiles::Verdict::TakeIn;
        if (!db) return;
        db.reset();
        if (!takeIn || openElsewhere(database_)) return;
        if (!shmBefore_) ::unlink((beside_ + "-shm").c_str());
        struct stat st {};
        const std::string log = beside_ + "-wal";
        if (!walBefore_ && ::lstat(log.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
            ::unlink(log.c_str());
    }

    void dropKeptCopies() {
        for (const DatabaseCheck::Kept& kept : r_.kept) ::unlink(kept.keptAs.c_str());
        r_.kept.clear();
    }

    // A file the check refuses keeps no record, and loses one the check began, unless another
    // process of the program wrote it since (it opened the file meanwhile and keeps the record
    // too): a program beside the file that keeps no record (the one an upgrade waited for) leaves
    // it as this start wrote it.
    void dropRecordMadeHere() {
        if (recordKept_) stopKeepingWriteRecord(database_);
        if (recordMade_) {
            const RecordRead now = readWriteRecord(database_);
            const bool ours = now.record && !now.damaged && now.record->sequence == recordWritten_;
            if (ours || !openElsewhere(database_)) ::unlink(recordPath(database_).c_str());
        }
        recordKept_ = recordMade_ = false;
    }

    // 5. The program's database is in write-ahead mode: one left in rollback-journal mode is
    // switched once. One that this user may not write keeps its mode, and so does one another
    // program has open now (a later start switches it).
    void stayInWriteAheadMode() {
        if (readHeader(database_).writeAhead()) return;
        if (!writable(database_) || !writable(folderOf(beside_)) || openElsewhere(database_))
            return;
        try {
            Database db(database_, SQLITE_OPEN_READWRITE);
            writeAhead(db);
        } catch (const SqliteError&) {
            // The file is used in the mode it has.
        }
    }

    const std::string database_;
    const std::string beside_;  // the name SQLite's files beside it begin with
    const std::string shipped_;
    const std::time_t now_;
    const CheckChoice choice_;
    bool asItLies_ = false;   // opened as it lay, at the clerk's asking
    std::string asItLayWhy_;  // why the file was refused before it was opened so
    // The log taken in is checked by the tables it writes, not the whole file.
    bool onlyTheLogsTables_ = false;
    bool owedCheck_ = false;  // the record owes a whole check (a damaged page met at work)
    bool marked_ = false;     // the file has the program's mark's table
    DatabaseCheck r_;
    Header header_;
    SideFiles side_;
    bool walBefore_ = false;
    bool shmBefore_ = false;
    bool earlier_ = false;
    bool recordKept_ = false;     // this process keeps the file's record from here on
    bool recordMade_ = false;     // the record file is this check's: a refused file loses it again
    uint64_t recordWritten_ = 0;  // the sequence of the record this check made, as it wrote it
    bool keptDatabase_ = false;   // the database as found is kept beside it (r_.kept)
    // The committed log set aside, by its place in r_.setAside and its name.
    std::optional<std::pair<size_t, LogName>> loggedAside_;
};

}  // namespace

DatabaseCheck checkWorkingDatabase(const std::string& database, const std::string& shipped,
                                   std::time_t now, CheckChoice choice) {
    return WorkingDatabaseCheck(database, shipped, now, choice).run();
}

DatabaseCheck refusalWithoutWriting(const std::string& database) {
    DatabaseCheck r;
    r.outcome = DatabaseCheck::Outcome::Current;
    const Header header = readHeader(database);
    if (header.error || header.size == 0 || !header.sqlite()) {
        // What the start tells by the first bytes: an empty file, another kind, zeros.
        if (!header.error && header.size > 0 && header.zeros()) {
            r.outcome = DatabaseCheck::Outcome::Damaged;
            r.reason = "its first bytes, where a database begins, are zero bytes";
        } else if (!header.error) {
            r.outcome = DatabaseCheck::Outcome::NotOurs;
        } else {
            r.outcome = DatabaseCheck::Outcome::Unreadable;
        }
        return r;
    }
    const SideFiles side = judgeSideFiles(database);
    if (side.verdict == SideFiles::Verdict::Unsettled) {
        unsettledBy(side, r);
        return r;
    }
    if (side.verdict == SideFiles::Verdict::Nothing) {
        try {
            Database db(fileUri(database, kUnchanging), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            r.version = userVersion(db);
            if (r.version > kSchemaVersion) r.outcome = DatabaseCheck::Outcome::Later;
        } catch (const SqliteError& e) {
            if (e.code() == SQLITE_CORRUPT || e.code() == SQLITE_NOTADB) {
                r.outcome = DatabaseCheck::Outcome::Damaged;
                r.reason = "some of it cannot be read";
                r.detail = e.what();
            }
        }
    }
    return r;
}

}  // namespace rwdb
