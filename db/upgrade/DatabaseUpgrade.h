#pragma once
// The working database at start: a file that is the program's database of this layout is used as
// it is, one of an earlier layout is upgraded in place, and anything else is refused without a
// byte of it written and without a file left beside it.
//
// The steps of the check (checkWorkingDatabase):
//   1. What the file is, told by its first bytes: empty, zeros (a database whose contents were
//      lost), another kind of file, or SQLite's.
//   2. What lies beside it (JournalCheck.h): a rollback journal or a write-ahead log that a kill or
//      a power cut left is taken in when the program's record of the file vouches for it. Where
//      the record cannot tell (none yet, no whole copy, another program beside it, a journal or
//      a log it does not name beside a file it does not describe), it is taken in as SQLite takes
//      it, after the database and it
//      are kept byte for byte beside it ("<name>-as-found-<yyyymmdd-hhmmss>", named in `kept`,
//      and why in `takenIn`; the same bytes an earlier start kept are not kept again). One the
//      record contradicts (an earlier copy of the file's own log, another copy's), or a link or
//      a folder at such a name, is set aside: renamed beside the
//      file to "<its name>-<what it is>-<yyyymmdd-hhmmss>" (a log with its index), never played,
//      never removed, and named in `setAside`, the database kept as found first; the check goes
//      on with the file as it is. One that cannot be set aside refuses the file. One that cannot
//      be taken in because the file or its folder may not be written refuses it too. A file
//      another process holds (SQLite's locks of it or of its log index) is not judged: the
//      record says another program has it, and the start goes on beside that program.
//      Where the record says a checkpoint was part way through taking its log into the file and
//      the log beside it cannot complete it (a copy that ends before the frame the checkpoint set
//      out to take in or before the last frame the record knows, another log, or none), the file
//      is refused as Unsettled with every file as it lay, the log it needs named in `reason`
//      (`needsLog`); so is a file beside a log the record names that holds writes the record does
//      not know of (`olderRecord`), and a file beside the log that completes the checkpoint that
//      is no moment of it (`otherMoment`, CheckpointMoment.h). Asked (CheckChoice::asItLies) it
//      is opened as it lies after every file (the database, its log, the record) is kept, which
//      stay kept whatever follows, and `openedAsItLay` says so.
//      From then on the process keeps the file's record (RecordingVfs.h): before the take-in when
//      there is one, else once the file is found the program's own. A link, a folder or a pipe at
//      the record's name refuses the file at once, and nothing is opened through it.
//   3. The file at its last committed state: after an interrupted write it is opened by a
//      connection that may write, so that SQLite rolls the journal back or reads through the log;
//      otherwise it is only read (as the unchanging file it is, so that nothing is made beside it),
//      and a file shorter than its header says is damaged. Then: the layout version (its
//      user_version, kSchemaVersion in build/DatabaseBuilder.h), the program's own tables, and
//      SQLite's check of the pages after an interrupted write or before an upgrade (only then:
//      a clean start reads the header and what it opens): its whole integrity check where a log
//      was judged, but for a log the record vouches for with the file, on the boot that last
//      wrote or checked the file with no whole check owed, in a folder on a local disk that is
//      not removable (WholeCheck.h): then SQLite's recovery and the tables the log writes are
//      checked (`checked`). The record owes the whole check from before it begins until it
//      passes, so that a start killed in the middle of it leaves it owed. A log is taken into the
//      file only once the file with it passes; where the
//      judgement left the file failing the check (or cut short), the other choice is made (the
//      log taken in is set aside, the one set aside taken in) where the record does not say the
//      file alone is half written, and the file is refused as damaged only when that fails too,
//      the log left where SQLite finds it.
//   4. An earlier layout is upgraded (below).
//   5. A database that is the program's is in write-ahead mode from then on: one that an earlier
//      program left in rollback-journal mode (or a copy put in its place) is switched once, here;
//      nothing switches it back. A file the user may not write keeps its mode.
// A file refused after what a crash left was read keeps the log as it was (and no -shm made for
// the check); a rolled-back journal is SQLite's own settling of the file's last write.
//
// An upgrade is one transaction (rwdb::Transaction), under the database's write lock from its first
// step to its end:
//   1. a copy of the file as it is is kept beside it, "<name>-version<N>-<yyyymmdd-hhmmss>.mdb"
//      with the database's own mode (written under a work name and renamed when complete, never
//      into a file found there: DatabaseCopy.h; never removed by the program once complete);
//   2. one step per version (Steps.cpp), each setting the new version;
//   3. the views and indexes of the shipped database replace the database's own, and every
//      table, index and view of the shipped database is compared with the upgraded one.
// A failure anywhere rolls all of it back: the file is as it was, and the copy goes again. Rows
// are never dropped: a step renames, adds, creates and rebuilds. A new table or column holds what
// the step copies from the shipped database (reference data) or Null or its declared default.
// Another start that upgraded the file first (another user's, or this user's other session) leaves
// it current; one still upgrading it, or any other writer holding it, makes the file in use.
//
// The shipped database is the program's template (Template/RADUZU.mdb): the upgrade reads it
// (attached as "shipped", as the unchanging file it is) and never writes it.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace rwdb {

struct DatabaseCheck {
    enum class Outcome {
        Current,     // of this layout: nothing was written
        Upgraded,    // brought from `version` to kSchemaVersion; `copy` is the file as it was
        Later,       // of a later layout than this program knows: nothing was written
        NotOurs,     // empty, no database, or a database of another program: nothing was written
        Damaged,     // the program's database, or SQLite's, with pages SQLite cannot read
        Unreadable,  // could not be read (no access, locked, a disk fault): nothing was written
        Failed,      // of an earlier layout, the upgrade failed: the file is as it was
        InUse,       // another start or program is writing it: nothing was written
        StrayFile,   // `stray`, beside it, was not written for it and could not be set aside
        Unsettled,   // an interrupted write cannot be taken in here: nothing was written
        NoRecord,    // the record beside it (`stray`) cannot be kept: nothing was written
    };
    Outcome outcome = Outcome::NotOurs;
    int version = 0;    // the layout version the file had (0 when it had none)
    int reached = 0;    // the version it has now
    std::string copy;   // the kept copy (Upgraded), else empty
    std::string stray;  // StrayFile, Unsettled: the journal or log beside it; NoRecord: the record
    // Unsettled: a checkpoint was part way through, and `stray` (its log) cannot complete it; or
    // the log holds saves the file does not, and `stray` does not reach the last of them.
    bool needsLog = false;
    // StrayFile, Unsettled, Damaged: the copies the start keeps of what it found found no room
    // on the disk.
    bool noRoom = false;
    // Unsettled: `stray` is a log the record names, and the file holds writes the record does
    // not know of, which the log would undo (the record and log older ones put back, or the file
    // written since by another program).
    bool olderRecord = false;
    // Unsettled: `stray` is the log that completes a checkpoint the record says was under way,
    // and the file is not as that checkpoint leaves it (an older file put back alone, or a later
    // one beside an older record and log put back), or cannot be told to be (the record keeps no
    // list of the checkpoint's pages).
    bool otherMoment = false;
    // Unsettled: `stray` is a log whose checksums break before commits that still carry its
    // salts, on the boot the record names (no power cut since the program last wrote): a byte of
    // it changed since, and SQLite would open the database without the saves past the break.
    bool brokenLog = false;
    // Unsettled, brokenLog: the frames SQLite leaves past the break; Current, Upgraded: the same
    // of a log taken in as SQLite takes it after another boot (the files kept as found first, a
    // power cut before the log was synced may leave a break so); 0 where the log had none.
    uint32_t leftPastBreak = 0;
    // No log lies beside the file, and the record names one it does not say ended. Unsettled
    // (with `needsLog`): the record knows saves of that log the file lacks (a log removed or lost
    // after a kill). Current, Upgraded: the file was written since by a program that keeps no
    // record, which may have taken the log in; opened as it lay.
    bool logGone = false;
    // Unsettled, needsLog: the log is needed to complete a checkpoint the record says was under
    // way (SideFiles::checkpointCut).
    bool checkpointCut = false;
    // Current, Upgraded: what the start checked of the file's pages: nothing (a clean start), the
    // tables the log it took in writes (with their indexes), or the whole file.
    enum class Checked { Nothing, LogsTables, WholeFile };
    Checked checked = Checked::Nothing;
    std::string reason;  // all but Current, Upgraded and Later: what is wrong, in words
    std::string detail;  // the database's own message, the statement or the object that differs

    // Current, Upgraded, Damaged: what was set aside beside it (its name before and after, and
    // why).
    struct SetAside {
        std::string file, keptAs, reason, detail;
    };
    std::vector<SetAside> setAside;
    // Current, Upgraded, Damaged: the copies kept byte for byte of the database and of what lay
    // beside it, as the start found them, before a journal or log was judged.
    // `size` and `modified` (seconds since 1970) are the file's as found. A start that finds
    // the same bytes kept already by an earlier one (a crash loop at the start) names that copy.
    struct Kept {
        std::string file, keptAs;
        int64_t size = 0;
        std::time_t modified = 0;
    };
    std::vector<Kept> kept;
    // Current, Upgraded: a journal or log taken in that the record could not vouch for, and why
    // (the copies are in `kept`); empty when none was.
    std::string takenIn;
    // Current, Upgraded: the program that had the file open beside this start ("sqlite3 (process
    // 4242)"); empty when none had.
    std::string openIn;
    // Current, Upgraded: the file was opened as it lay, at the clerk's asking, though the record
    // says a checkpoint was part way through taking a log into it: what was opened, in words (the
    // log taken in, or set aside and under which name), and why the start had refused it (the
    // files as found are in `kept`); empty otherwise.
    std::string openedAsItLay;
    // Current, Upgraded: the pages a power cut left half written inside a checkpoint, which the
    // log it took in wrote whole, in words (for the program's log); empty when none was.
    std::string halfWritten;
    // Current: why the program's mark could not be given to a database made before it (its
    // saves then carry none); empty when it has it.
    std::string markMissing;
    // The kept copy the clerk chose to go back to (CheckChoice::KeptCopy), a copy of which took
    // the damaged database's place; empty where none did. The damaged files are in `kept`.
    std::string wentBackTo;
};

// How the start goes on with a file it would refuse as unsettled (a checkpoint part way through
// without the log that completes it, a record and log of an earlier moment than the file, a file
// no moment of the checkpoint its record and log describe): `asItLies` opens the file as SQLite
// would, after every file at its name (the database, its log, the record) is kept byte for byte
// beside it; a log that leaves the file failing SQLite's check is set aside where the file passes
// without it.
// `whileHeld`: an upgrade does not begin while another process holds the file (SQLite's locks:
// an earlier release still running on it, any SQLite program), since a step may rebuild a table
// under it. It is called with that program ("sqlite3 (process 4242)") as the wait begins and then
// every tenth of a second while it lasts; false ends the wait, and the file is InUse, unchanged.
// None: the file is InUse at once.
// `way`, with `asItLies`: the way the clerk chose of those workOutWays (OpenWays.h) gave: the log
// taken in, or set aside ("<log>-not-taken-in-<time>", with its index, named in `setAside`), after
// every file is kept as found; `SQLiteWould` is the choice above. A chosen way is taken as chosen:
// where it leaves the file failing SQLite's check, the file is refused as Damaged, no other choice
// made (a log it was to take in left where it lay); WithTheLog without a log beside the file is
// refused as Unsettled before anything is kept.
// `way` KeptCopy, for a file refused as Damaged: the copy `keptCopy` the clerk chose of those
// workOutWays gave (one of keptCopies, DatabaseCopy.h) takes the database's place, `asItLies` or
// not. First it is judged as workOutWays judged it (keptCopyWay, read where it lies, never
// written): one not kept beside the database, failing SQLite's check, of a later layout or no
// database of the program's refuses the file as Damaged, and so does another process holding
// the file (InUse), each with nothing kept or moved. Then every file at the database's name (the
// database, its -journal and -wal, the record) is kept byte for byte as found (`kept`); a copy of
// the kept copy's bytes is written beside it under a work name and synced; the -journal, the -wal
// with its index and the record are renamed out of the way ("<file>-damaged-<time>"); the copy is
// renamed to the database's name in the damaged file's place, so that the name holds one or the
// other, never neither; and the files renamed go, their copies in `kept` holding them. The start
// then goes on with that file as with any (one of an earlier layout upgraded), and `wentBackTo`
// names the copy. A failure before the copy has the database's name leaves the damaged files
// where they lay (those renamed are renamed back) and refuses the file as Damaged, saying why;
// the copies kept as found stay, whatever follows. A start cut off in between (a kill, a power
// cut) may leave the copy beside it under its work name ("<name>.making-<process id>"), and the
// damaged file's -journal, -wal and record under the "-damaged-" names, each kept as found too.
// `beforeOpening`: called once, before the check's first SQLite connection to the database: the
// caller's hold of it against other programs (DatabaseHold.h) ends there, as it would refuse the
// check's own connections. `holdAlso`: called with the copy about to take a damaged file's name
// (KeptCopy), before the rename, so that the name stays held.
struct CheckChoice {
    enum class Way { SQLiteWould, WithTheLog, WithoutTheLog, KeptCopy };
    bool asItLies = false;
    Way way = Way::SQLiteWould;
    std::string keptCopy;  // KeptCopy: the copy chosen (OpenWay::copy)
    std::function<bool(const std::string& holder)> whileHeld;
    std::function<void()> beforeOpening;
    std::function<void(const std::string& file)> holdAlso;
};

// Checks the working database `database` and upgrades it when it is of an earlier layout, with
// the shipped database `shipped` as the layout to reach; `now` is the time the kept copy is named
// by. The file must exist, and this process must have no connection to it yet.
DatabaseCheck checkWorkingDatabase(const std::string& database, const std::string& shipped,
                                   std::time_t now = std::time(nullptr), CheckChoice choice = {});

// What checkWorkingDatabase would refuse `database` as, judged from the files alone with nothing
// written, kept or made (a start with no display): Unsettled by what lies beside it, Later by its
// layout version, Damaged where its first bytes or its schema cannot be read; else Current (or
// NotOurs, Unreadable by its first bytes), where only the start's own check can tell more.
DatabaseCheck refusalWithoutWriting(const std::string& database);

// The name of the copy an upgrade at the time `when` keeps of `database` of layout `version`,
// before it is renamed from its work name "<name>.making-<process id>".
std::string upgradeCopyName(const std::string& database, int version, std::time_t when);

// The layout of a database file as SQL: the CREATE statement of each table, index, view and
// trigger in the order they were made, each followed by ";\n" (what tests/db/layouts/ records).
std::string layoutSql(const std::string& database);

// How the layout of `database` differs from that of `shipped`: every table, index, view and
// trigger of `shipped` must be in `database` with the same columns in the same order (names,
// declared types, NOT NULL, defaults, key, collation) and the same definition. Objects that only
// `database` has do not count. Empty when there is no difference; else the first one, named.
std::string layoutDifference(const std::string& database, const std::string& shipped);

}  // namespace rwdb
