#pragma once
// Whether what lies beside a database file (a rollback journal "<file>-journal", a write-ahead log
// "<file>-wal") was written for that file, judged from the files' bytes before SQLite opens
// anything: SQLite plays any hot journal or log it finds at those names into the file, whoever
// wrote it. A journal of another copy of the database, or an earlier copy of the file's own log
// put back, would write pages of another state into this one.
//
// It is judged from what the files hold and from the program's record of what it wrote to the
// file (WriteRecord.h), never from the file's identity (a copy of the folder made at any moment
// holds the same file) nor from its change counter:
//   - a log is the file's own when the record names it (the log SQLite was writing, or the one
//     before while that lies wholly in the file), it reaches the last frame the record knows on
//     the disk with that frame's checksum, and the file is the one the record describes: its
//     digest, or, while the record says the program was taking that log into it, any state of
//     that checkpoint. While it says so, the log must reach, with their checksums, both the last
//     frame the record knows and the frame the checkpoint set out to take in, whichever is later:
//     reaching the checkpoint's frame completes the checkpoint, not the saves after it; and the
//     file must be a moment of that checkpoint (CheckpointMoment.h): each page the checkpoint may
//     write as it was when the checkpoint began or as the log has it, every other page as it was
//     then, else it is unsettled (an older file put back alone, a later one beside an older
//     record and log); where the record keeps no list of those pages whole, the file is unsettled
//     too unless it is the one the whole log makes, never taken in unseen. A copy of
//     the log taken before either frame was written cannot complete the file, and neither can no
//     log, unless the file is the one the whole log makes (WriteRecord::whole, brought up to date
//     at each commit after a checkpoint cut short: another program took the whole log in). Where
//     the record is whole and says so, the file is unsettled: SQLite would open a mix of pages of
//     two moments, which its integrity check passes all the same;
//   - a log the record names beside a file the record describes neither by its digest nor as the
//     file the whole log makes holds writes the record does not know of (the record and the log
//     are older ones put back, or another program wrote the file since): played, the log would
//     undo them, so the file is unsettled too;
//   - a file the record describes and says holds fewer of its log's frames than the record
//     knows were saved to the log (WriteRecord::heldThrough), beside no log that reaches the last
//     of them, would open without those saves: it is unsettled, its log needed;
//   - a journal is the file's own when the record names it by the nonce of its header.
// One the record contradicts is not the file's: the record describes the file as it lies (its
// digest), both its copies are whole, no process that keeps no record had the file beside the
// program, and the record names another log (or none), or names this one but knows a later frame
// of it than it holds (a copy of it taken before that frame was written). Where the record cannot
// tell (none yet, no whole copy, one copy damaged, another program beside it, the file written by
// the program itself), what lies there is taken in as SQLite takes it: the caller keeps the
// database and it byte for byte first. Whatever the record, a journal or log of pages of another
// size, a log beside a file in rollback-journal mode, a log of another version of SQLite, and a
// journal that is not SQLite's are not the file's; without a record, a journal whose page 1 is
// neither the file's nor the one before it is another state's (SQLite advances page 1's counter
// with every save in that mode).
//
// A link, a folder or anything but a plain file at the journal's, the log's or the log index's
// ("<file>-shm") name is not written for the file either: SQLite would open what it leads to.
//
// A journal SQLite would not play (its first byte zero: the write never touched the file) and a
// log without a frame SQLite reads are nothing to take in; a log whose frames hold no commit is a
// write cut off before its end, of which SQLite takes nothing, so it is not judged either (the file
// is read as after a crash all the same). A journal or log that the database is open with
// elsewhere (another process holds one of SQLite's locks of the file or of its log index) is that
// process's, for this file: it is not judged.
//
// Call it while this process has no connection to the file: reading a file below SQLite closes a
// descriptor of it, which ends every lock the process holds on it.

#include <memory>
#include <optional>
#include <string>

#include "upgrade/WriteRecord.h"

namespace rwdb {

struct WrittenFrames;

struct SideFiles {
    enum class Verdict {
        Nothing,  // nothing beside the file that SQLite would take in
        TakeIn,   // a journal or a log to roll back or take in
        InUse,    // the file is open elsewhere: what lies beside it is that connection's
        Foreign,  // `file` was not written for the database (or is not a file at all)
        // The record says a checkpoint of its log was under way, and `file` cannot complete it
        // (it ends before the frame it needs, is another log, or is not there), or, where the
        // record says the log holds saves the file does not, `file` does not reach the last of
        // them; or `file` completes it
        // beside a file that is no moment of it (`otherMoment`); or `file` is a log the record
        // names beside a file that holds writes the record does not know of (`olderRecord`).
        Unsettled,
    };
    Verdict verdict = Verdict::Nothing;
    bool journal = false;  // TakeIn: a rollback journal is among it
    bool log = false;      // TakeIn: a write-ahead log is among it
    bool vouched = false;  // TakeIn: the program's record of the file vouches for all of it
    std::string unsure;    // TakeIn, not vouched: why the record cannot tell, in words
    LogName logFound;      // TakeIn of a log: its salts and its last committed frame
    long holder = 0;       // InUse: a process that holds the file, where the lock says (else 0)
    std::string file;      // Foreign, Unsettled: the journal or log
    std::string kind;      // Foreign: what it is, in a file name ("stale", "not-a-file", ...)
    std::string reason;    // Foreign, Unsettled: why, in words ("it is an earlier copy of ...")
    std::string detail;    // Foreign, Unsettled: what was compared
    // TakeIn: the record is whole and says the program was writing the file itself: the file
    // alone is no saved state the record knows.
    bool midWrite = false;
    // Unsettled: the record names `file`, and the file holds writes the record does not know of
    // (the record and the log older ones put back, or the file written since by another
    // program), which the log, taken in, would undo.
    bool olderRecord = false;
    // Unsettled: the record says a checkpoint was under way, `file` is the log that completes it,
    // and the file is not as that checkpoint leaves it at any of its instants
    // (CheckpointMoment.h): an older file put back alone, or a later one beside an older record
    // and log put back; or where the record keeps no list of the checkpoint's pages, whether it
    // is cannot be told.
    bool otherMoment = false;
    // TakeIn, vouched: the pages a power cut left half written inside that checkpoint, which the
    // log writes whole, in words; empty when none was.
    std::string halfWritten;
    // Unsettled: the record says a checkpoint was under way, or that the log holds saves the file
    // does not, and `file` does not reach the last frame it needs (or is not there).
    bool needsLog = false;
    // Unsettled: the log's checksums break before commit frames that still carry its salts
    // (LogRead::leftPastBreak), and the record names the running boot: no power cut since the
    // program last wrote (a kill leaves every frame written whole), so a byte of the log was
    // changed since, and SQLite would take it only up to the break. `logFound`: its last commit
    // before the break, if any.
    bool brokenLog = false;
    // Unsettled, brokenLog: the frames SQLite leaves past the break; TakeIn, after another boot
    // (where a power cut before the log was synced may leave a break so): the same, the log taken
    // in as SQLite takes it after the files are kept as found (`unsure` says so).
    uint32_t leftPastBreak = 0;
    // Unsettled, needsLog: the log is needed to complete a checkpoint the record says was under
    // way (else: to hold saves the record knows the file lacks).
    bool checkpointCut = false;
    // No log lies at the log's name, and the record, whole, names one it does not say ended,
    // beside a file it does not say is being written. Unsettled (with `needsLog`): the record
    // knows saves of that log the file lacks, which the record comes to know once the log is
    // synced past the frames the file holds (RecordingVfs.h). Nothing: the file is not the one
    // the record describes: a program that keeps no record wrote it since, and may have taken
    // the log in.
    bool logGone = false;
    // The database's digest where the judgement read the whole file (or was given it), with the
    // file's identity and times then (WriteRecord::freshFor): while the file is unchanged since, a
    // later judgement and the start's record take it instead of reading the file again.
    std::optional<WriteRecord> digestRead;
    // TakeIn of a log: its committed frames as the judgement read them (LogFrames.h), for the
    // take-in to ask instead of reading the log again; none where its pages are not the digest's
    // blocks.
    std::shared_ptr<const WrittenFrames> frames;
};

// Judges the journal and the log beside `database`, whose first bytes are SQLite's header.
// `digestRead`: the one an earlier judgement of the file read.
SideFiles judgeSideFiles(const std::string& database, std::optional<WriteRecord> digestRead = {});

// A process other than this one that holds one of SQLite's locks of the database file or of its
// log index ("-shm"): its id, -1 where the system names none (a process of another pid namespace,
// an open file description's lock), or 0 when none does. The hold of this process
// (DatabaseHold.h) is never counted. Asking never ends a lock this process's connections hold:
// the system's lock test is asked through a description of each file the process keeps open
// (KeptDescriptions.h), and only where the lock it finds is this process's own does the system's
// table of locks say whether another holds one too.
long heldElsewhere(const std::string& database);

// Whether a process other than this one holds the file (heldElsewhere).
inline bool openElsewhere(const std::string& database) {
    return heldElsewhere(database) != 0;
}

// The program a process runs, by its name and id ("sqlite3 (process 4242)"), for a message.
std::string processName(long pid);

// Reads the write-ahead log at `path` as SQLite's recovery reads it: whether it reaches `frame`
// with the cumulative checksum `checksum` (frame 0: whether it is readable at all).
bool logReaches(const std::string& path, const LogName& name);

}  // namespace rwdb
