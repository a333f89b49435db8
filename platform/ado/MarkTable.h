#pragma once
// The program's mark in its working database: one row of a table of its own (kMarkTable), updated
// in place by every commit the program makes, in that commit's transaction. It says which moment
// of the clerk's work a copy of the database holds, read from the copy itself: the number of the
// program's commits (rising by one with each), the number of the clerk's saves (a save is one of
// the clerk's actions, a click of Save or an import, which may commit more than once), the time
// of the last one, and its LEA and screen or kind of work. A database without the table (an
// export file, the shipped database) is written no mark.
//
// The table's rows are the program's bookkeeping, never the clerk's data: no export carries it,
// no import writes it, no count of the clerk's rows counts it (isBookkeeping).
//
// A header of its own, on SQLite alone, so that the start's check (db/upgrade), which does not
// link the data layer, reads and writes the mark as the data layer does (SaveMark.h: which save a
// commit is of).

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace ado {

inline constexpr const char* kMarkTable = "RW_SAVE_MARK";

struct SaveMark {
    int64_t commit = 0;   // the program's commits up to this one
    int64_t save = 0;     // the clerk's saves up to this one
    std::string savedAt;  // local time, "yyyy-mm-dd hh:mm:ss"
    std::time_t time = 0;  // the same, in seconds since 1970, where the mark was written here
    std::string lea;      // the LEA the save was for (empty where none)
    std::string work;     // the screen ("School District Attendance") or kind of work ("Import")
};

// The table, made where it is missing, with its one row (no commit yet): the start's step for a
// database made before the mark. Raises nothing: false with SQLite's code in `rc` where it could
// not be made (a file that may not be written keeps no mark).
inline bool makeMarkTable(sqlite3* db, int* rc = nullptr) {
    const int code = sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS main.RW_SAVE_MARK (MARK_ID LONG NOT NULL PRIMARY KEY, "
        "COMMIT_NO LONG NOT NULL, SAVE_NO LONG NOT NULL, SAVED_AT DATETIME, "
        "LEA TEXT(255) COLLATE NOCASE, WORK TEXT(255) COLLATE NOCASE);"
        "INSERT OR IGNORE INTO main.RW_SAVE_MARK (MARK_ID, COMMIT_NO, SAVE_NO) VALUES (1, 0, 0);",
        nullptr, nullptr, nullptr);
    if (rc) *rc = code;
    return code == SQLITE_OK;
}

// Whether `schema` ("main") of the connection has the mark's table.
inline bool hasMarkTable(sqlite3* db, const char* schema = "main") {
    return sqlite3_table_column_metadata(db, schema, kMarkTable, "COMMIT_NO", nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The mark `schema` of the connection holds; none where it has no mark's table (or its row
// cannot be read: a damaged page raises nothing here, the caller's check says so).
inline std::optional<SaveMark> readMark(sqlite3* db, const char* schema = "main") {
    if (!hasMarkTable(db, schema)) return std::nullopt;
    const std::string sql = std::string("SELECT COMMIT_NO, SAVE_NO, SAVED_AT, LEA, WORK FROM \"") +
                            schema + "\".RW_SAVE_MARK WHERE MARK_ID = 1";
    sqlite3_stmt* st = nullptr;
    std::optional<SaveMark> out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        auto text = [st](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        out = SaveMark{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), text(2), 0,
                       text(3), text(4)};
    }
    sqlite3_finalize(st);
    return out;
}

// The local time `when` as the mark keeps it.
inline std::string markTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Writes the next mark into the transaction under way on `db` (which must hold its write lock):
// one commit more, one save more where `newSave`. The mark written, or none where the database
// has no mark's table; SQLite's code in `rc` where the write failed. `kept`: the statement kept
// from one write to the next by a writer that commits often (prepared at the first, finalized by
// the writer); none: prepared for this write alone.
inline std::optional<SaveMark> writeMark(sqlite3* db, bool newSave, std::string_view lea,
                                         std::string_view work, int* rc = nullptr,
                                         std::time_t now = std::time(nullptr),
                                         sqlite3_stmt** kept = nullptr) {
    if (rc) *rc = SQLITE_OK;
    if (!hasMarkTable(db)) return std::nullopt;
    sqlite3_stmt* own = nullptr;
    sqlite3_stmt*& st = kept ? *kept : own;
    int code = SQLITE_OK;
    if (st) {
        sqlite3_reset(st);
    } else {
        code = sqlite3_prepare_v3(
            db,
            "UPDATE main.RW_SAVE_MARK SET COMMIT_NO = COMMIT_NO + 1, SAVE_NO = SAVE_NO + ?1, "
            "SAVED_AT = ?2, LEA = ?3, WORK = ?4 WHERE MARK_ID = 1 RETURNING COMMIT_NO, SAVE_NO",
            -1, kept ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr);
    }
    SaveMark mark{0, 0, markTime(now), now, std::string(lea), std::string(work)};
    if (code == SQLITE_OK) {
        sqlite3_bind_int(st, 1, newSave ? 1 : 0);
        sqlite3_bind_text(st, 2, mark.savedAt.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, mark.lea.data(), int(mark.lea.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, mark.work.data(), int(mark.work.size()), SQLITE_TRANSIENT);
        code = sqlite3_step(st);
        if (code == SQLITE_ROW) {
            mark.commit = sqlite3_column_int64(st, 0);
            mark.save = sqlite3_column_int64(st, 1);
            code = sqlite3_step(st);
        }
    }
    if (kept && st) sqlite3_reset(st);
    sqlite3_finalize(own);
    if (code != SQLITE_DONE) {
        if (rc) *rc = code == SQLITE_OK ? SQLITE_ERROR : code;
        return std::nullopt;
    }
    if (mark.commit == 0) {
        // The row went missing (another program removed it): it begins again from one.
        if (!makeMarkTable(db, rc)) return std::nullopt;
        return writeMark(db, newSave, lea, work, rc, now, kept);
    }
    return mark;
}

// A table of the program's own bookkeeping, never the clerk's data.
inline bool isBookkeeping(std::string_view table) {
    if (table.size() != std::char_traits<char>::length(kMarkTable)) return false;
    for (size_t i = 0; i < table.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(table[i])) != kMarkTable[i]) return false;
    return true;
}

}  // namespace ado
