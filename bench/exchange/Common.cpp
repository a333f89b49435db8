// What the parts of bench_exchange share (Common.h).
#include "Common.h"

#include <sodium.h>
#include <unistd.h>

#include <strings.h>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/status/CertKeys.h"
#include "win/Settings.h"

namespace exchangebench {

namespace fs = std::filesystem;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- raw SQLite

std::vector<std::string> rawColumn(sqlite3* db, const std::string& sql) {
    // Reads only the first column of each row, which is why callers that need several values join
    // them with commas in the SQL and split the text afterwards.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        die(sql.substr(0, 120) + ": " + sqlite3_errmsg(db));
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // The text belongs to SQLite and lasts only until the next step, so it is copied at once.
        // A NULL becomes an empty string and still counts as a row.
        out.push_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    return out;
}

// Opens and closes its own read-only connection, so the caller needs none. A table that does not
// exist ends the program in rawColumn.
long rawCount(const std::string& file, const std::string& table) {
    sqlite3* db = rawOpen(file, SQLITE_OPEN_READONLY);
    const auto n = rawColumn(db, "SELECT count(*) FROM \"" + table + "\"");
    sqlite3_close(db);
    return n.empty() ? -1 : std::stol(n[0]);
}

// ---- the county

void useDatabase(const std::string& path) {
    // Replaces the program's one shared connection. The old utils object is destroyed here, so a
    // reference to it or to its connection must not be kept across a call; ask adoUtils() again.
    auto& state = app::appState();
    if (state.gAdoUtils) state.gAdoUtils->CloseConn();
    // Neither the new object nor OpenConn is given the path. It leaves this function only through
    // the saved setting, which therefore has to be written before the connection opens.
    win::SaveSetting("OSB-QVN", "Setting", "Database", QString::fromStdString(path));
    state.gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
    app::adoUtils().OpenConn();
}

// Prepared once and then run many times, so a bulk fill does not parse its SQL for each row. The
// connection is borrowed: it is used for error texts and never closed here.
Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
        die(sql.substr(0, 120) + ": " + sqlite3_errmsg(db));
}

Statement::~Statement() { sqlite3_finalize(st_); }

// Binds the numbers from ?1 upward and the texts straight after them, so the SQL must number its
// parameters in that order. With five numbers, the first text is ?6.
void Statement::run(const std::vector<double>& numbers, const std::vector<std::string>& texts) {
    int at = 1;
    for (double n : numbers) {
        // Whole values are bound as integers, so 60001.0 goes in as 60001 while 12.5 stays a
        // double. The cast requires a value within the range of int64_t.
        if (n == static_cast<double>(static_cast<int64_t>(n)))
            sqlite3_bind_int64(st_, at++, static_cast<int64_t>(n));
        else
            sqlite3_bind_double(st_, at++, n);
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the strings need not outlive the call.
    for (const std::string& t : texts) sqlite3_bind_text(st_, at++, t.c_str(), -1, SQLITE_TRANSIENT);
    // A constraint failure ends the program, whereas an INSERT OR IGNORE that skips a duplicate
    // still reports SQLITE_DONE.
    if (sqlite3_step(st_) != SQLITE_DONE) die(sqlite3_errmsg(db_));
    // A reset keeps the bound values. A call that passes fewer values than the one before would
    // reuse the old ones, so each run should supply them all.
    sqlite3_reset(st_);
}

// Builds an insert with six parameters: the LEA key in ?1 to ?5 and one figure, ?6, repeated in
// every DOUBLE column. Columns of other types are not named and take their defaults.
std::string formInsert(sqlite3* db, const std::string& form) {
    std::string columns, values;
    for (const std::string& c :
         rawColumn(db, "SELECT name FROM pragma_table_info('" + form + "') WHERE type = 'DOUBLE'")) {
        columns += ", \"" + c + "\"";
        values += ", ?6";
    }
    return "INSERT OR IGNORE INTO " + form +
           " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID" + columns +
           ") VALUES (?1, ?2, ?3, ?4, ?5" + values + ")";
}

// The insert of one row of a form's table for an LEA: the LEA key bound first (?1 to ?5), every
// other column given a value of its type (numbers ?6, texts and dates their own), the form's own
// number in a FORM_NO column. Empty for a table without the LEA key.
std::string everyFieldInsert(sqlite3* db, const std::string& table, int64_t formNo) {
    // The position in this list is the parameter number less one, so SCHOOL_ID, at index 4,
    // becomes ?5. The order must match the key vectors that fillCounty binds.
    const char* const key[] = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID",
                               "SCHOOL_ID"};
    std::string columns, values;
    int keys = 0;
    for (const std::string& c : rawColumn(db,
                                          "SELECT name || ',' || upper(type) FROM "
                                          "pragma_table_info('" +
                                              table + "') ORDER BY cid")) {
        const std::string name = c.substr(0, c.rfind(',')), type = c.substr(c.rfind(',') + 1);
        std::string value;
        for (int k = 0; k < 5; ++k)
            if (strcasecmp(name.c_str(), key[k]) == 0) value = "?" + std::to_string(k + 1);
        // The key test comes first, so a key column never receives the constant of its type,
        // whatever that type is.
        if (!value.empty()) {
            ++keys;
        } else if (strcasecmp(name.c_str(), "FORM_NO") == 0) {
            value = std::to_string(formNo);
        } else if (type.rfind("TEXT", 0) == 0 || type == "LONGTEXT") {
            value = "'A'";
        } else if (type == "DATETIME") {
            value = "'2004-10-01 10:00:00'";
        } else if (type == "YESNO") {
            // Jet stores a true Yes/No value as -1, not 1.
            value = "-1";
        } else if (type == "LONG" || type == "SHORT" || type == "BYTE" || type == "INTEGER") {
            value = "1";
        } else {
            value = "?6";
        }
        columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
        values += (values.empty() ? "" : ", ") + value;
    }
    // An empty result tells the caller to leave the table out; fillCounty tests for it before
    // preparing a statement.
    if (keys < 5) return "";
    return "INSERT OR IGNORE INTO \"" + table + "\" (" + columns + ") VALUES (" + values + ")";
}

// Fills the report year and `years` years before it. With years at 0 only the report period is
// filled; with 1, each LEA gets three periods of the earlier year and one of the report year.
void fillCounty(const std::string& path, int years, int scale, bool everyForm) {
    const int districts = kDistricts * scale, charters = kCharters * scale;
    sqlite3* db = rawOpen(path);
    rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    {
        Statement lea(db, "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                          "SCHOOL_ID, LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, "
                          "STAT_TYPE, DISTRICT_TYPE, CHARTER_ID) VALUES (?1, 98, ?2, ?3, ?4, "
                          "'Larchmere County', ?5, ?6, 'OPEN', 'UNIFIED', ?7)");
        for (int d = 0; d < districts; ++d) {
            const std::string name = "District " + std::to_string(60001 + d);
            // The year is bound here as ?1, so there are four numbers and the texts start at ?5.
            lea.run({kYear, 60001.0 + d, 0, 3}, {name, name, "N"});
        }
        for (int c = 0; c < charters; ++c)
            lea.run({kYear, 60001.0 + c % districts, 9900001.0 + c, 4},
                    {"District " + std::to_string(60001 + c % districts),
                     "Charter " + std::to_string(9900001 + c), "Y"});
    }
    struct Lea {
        double district, school;
        bool charter;
        int type;
    };
    std::vector<Lea> leas;
    // The list is read back from the table, not taken from the loops above, so county LEAs that
    // the database already held are filled too, with whatever type they carry.
    for (const std::string& l : rawColumn(
             db, "SELECT SCHOOL_DISTRICT_ID || ',' || SCHOOL_ID || ',' || LEA_TYPE FROM QVN_LEAS "
                 "WHERE COUNTY_ID = 98 AND FISCAL_YEAR = " + std::to_string(kYear))) {
        // The first and last commas bound the school: in "60001,9900001,4" they are at 5 and 13,
        // so the seven characters from 6 are the school and the type follows.
        const size_t a = l.find(','), b = l.rfind(',');
        const int type = std::stoi(l.substr(b + 1));
        leas.push_back(
            {std::stod(l.substr(0, a)), std::stod(l.substr(a + 1, b - a - 1)), type == 4, type});
    }
    // Lists every directory column but the first, which the yearly copy below replaces with
    // another year. This relies on FISCAL_YEAR being the first column of QVN_LEAS.
    std::string directory;
    for (const std::string& c :
         rawColumn(db, "SELECT name FROM pragma_table_info('QVN_LEAS') WHERE cid > 0 ORDER BY cid"))
        directory += ", \"" + c + "\"";
    Statement district(db, formInsert(db, "ATT_SD")), charter(db, formInsert(db, "ATT_CS_RL"));
    Statement status(db, "INSERT OR IGNORE INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, "
                         "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, "
                         "NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, "
                         "LAST_EDIT_CHECK_DATE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, 0, 0, "
                         "'2004-10-01 10:00:00', '2004-10-01 10:30:00')");
    // No columns are named, so the table must have exactly seven, in this order: the five key
    // values, the form's name and the note.
    Statement note(db, "INSERT OR IGNORE INTO VEMO_FORM_NOTES VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                       "'Reviewed with the business office.')");
    Statement answers(db, "INSERT OR IGNORE INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, "
                          "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, Qn1, Qn2, "
                          "Qn1Comments) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, 1, 'Certified by the "
                          "board.')");
    Statement contact(db, "INSERT OR IGNORE INTO ImportContactInfo (FISCAL_YEAR, PERIOD_ID, "
                          "county_id, school_district_id, school_id, SCHOOL_DISTRICT_NAME, "
                          "CONTACT, PHONE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, '(916)555-0100 * ')");
    // Every other form an LEA of its type fills, when the whole county is filled as its clerks
    // fill it: the form's table, its status row and its note.
    struct Form {
        int64_t no;
        std::string name;
        std::unique_ptr<Statement> row;
    };
    std::map<int, std::vector<Form>> formsOf;  // by LEA type
    if (everyForm) {
        // The join drops forms that have no table in this database. Number, type and name come
        // back as one text, with the name last so that it may itself hold a comma.
        for (const std::string& f :
             rawColumn(db,
                       "SELECT f.FORM_NO || ',' || f.program_type || ',' || f.FORM_NAME FROM "
                       "OSB_VEMO_FORMS f JOIN sqlite_master m ON m.type = 'table' AND m.name = "
                       "f.FORM_NAME COLLATE NOCASE WHERE f.FY_2004 = 'Y' AND f.REPORTING_PERIOD "
                       "LIKE '%P-2%' ORDER BY f.FORM_NO")) {
            const size_t a = f.find(','), b = f.find(',', a + 1);
            const int64_t no = std::stoll(f.substr(0, a));
            const std::string name = f.substr(b + 1);
            const std::string insert = everyFieldInsert(db, name, no);
            // Forms 21 and 41 are the attendance forms, ATT_SD and ATT_CS_RL, whose rows the main
            // loop writes through `district` and `charter`.
            if (insert.empty() || no == 21 || no == 41) continue;
            formsOf[std::stoi(f.substr(a + 1, b - a - 1))].push_back(
                {no, name, std::make_unique<Statement>(db, insert)});
        }
    }
    // A running number that varies the rows. It gives figures in quarters, from 0 to 1249.75, that
    // repeat after 5000 steps, and certificate numbers that do not repeat.
    int n = 0;
    for (int y = kYear - years; y <= kYear; ++y) {
        // An earlier year gets its own copy of the directory before its forms are filled. OR
        // IGNORE keeps any row already there.
        if (y < kYear)
            rawExec(db, "INSERT OR IGNORE INTO QVN_LEAS SELECT " + std::to_string(y) + directory +
                            " FROM QVN_LEAS WHERE "
                            "FISCAL_YEAR = " + std::to_string(kYear));
        for (int p = 1; p <= 3; ++p) {
            // The report year has only the report period, while earlier years have all three.
            if (y == kYear ? p != kPeriod : false) continue;
            for (const Lea& l : leas) {
                const std::vector<double> key = {double(y), double(p), kCounty, l.district, l.school};
                std::vector<double> row = key;
                // n is raised here and used again for the certificate number, so the first LEA
                // gets the figure 0.25 and the certificate 1001.
                row.push_back((++n % 5000) / 4.0);
                (l.charter ? charter : district).run(row);
                row = key;
                row.push_back(l.charter ? 41 : 21);
                row.push_back(1000 + n);
                status.run(row);
                note.run(key, {l.charter ? "ATT_CS_RL" : "ATT_SD"});
                answers.run(key, {"SD"});
                answers.run(key, {"COE"});
                // The cast to an integer gives "District 60001"; to_string of the double would add
                // six decimals.
                const std::string d = "District " + std::to_string(int64_t(l.district));
                contact.run(key, {d, "Contact of " + d});
                // Without everyForm the map is empty, so each LEA stops here with its attendance
                // row, status, note, answers and contact.
                const auto forms = formsOf.find(l.type);
                if (forms == formsOf.end()) continue;
                for (const Form& f : forms->second) {
                    row = key;
                    row.push_back((++n % 5000) / 4.0);
                    f.row->run(row);
                    row = key;
                    row.push_back(double(f.no));
                    row.push_back(1000 + n);
                    status.run(row);
                    note.run(key, {f.name});
                }
            }
        }
    }
    // The rows must be committed before the second connection opens below, because it cannot see
    // an open transaction of this one.
    rawExec(db, "COMMIT");
    sqlite3_close(db);

    // The certification keys of the report period's attendance rows, as a save stamps them.
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    for (const char* form : {"ATT_SD", "ATT_CS_RL"}) {
        auto rs = std::make_shared<ado::Recordset>();
        // A client-side static cursor with batch locking holds the stamped keys in the recordset
        // until UpdateBatch sends them to the table.
        rs->setCursorLocation(ado::adUseClient);
        // Only the report period is selected, so rows of earlier years are not stamped.
        rs->Open(std::string("SELECT * FROM ") + form + " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2",
                 conn, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdText);
        app::SetCertKeysInRs(form, rs, false);
        rs->UpdateBatch();
    }
    conn->Close();
}

// ---- the seal's own costs, as libsodium gives them at the parameters the seal writes

double derivation() {
    // Times one Argon2id derivation at libsodium's interactive limits. The salt is drawn before
    // the clock starts, so only the hashing is measured.
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    const auto start = Clock::now();
    // The length leaves out the terminating null, which requires kPassword to be an array and not
    // a pointer. A nonzero result usually means that the memory could not be had.
    if (crypto_pwhash(key, sizeof key, kPassword, sizeof kPassword - 1, salt,
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        die("no memory for the derivation");
    return secondsSince(start);
}

static std::vector<unsigned char> readAll(const std::string& path) {
    // The buffer takes the file's size up front, and file_size throws if the file is missing. An
    // empty file gives an empty vector.
    std::vector<unsigned char> bytes(fs::file_size(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) die("cannot read " + path);
    std::fclose(f);
    return bytes;
}

namespace {

// The key of the raw seal: the derivation is timed on its own.
unsigned char gKey[crypto_secretstream_xchacha20poly1305_KEYBYTES];

}  // namespace

// Call this before rawSeal, and not again until rawUnseal has run: a file sealed under one key
// does not open under the next.
void makeRawKey() { crypto_secretstream_xchacha20poly1305_keygen(gKey); }

constexpr size_t kChunk = 65536;
// Each sealed chunk is longer than its plain one by the 17 bytes libsodium adds, so 65536 becomes
// 65553. rawUnseal steps by this size and must keep to the same kChunk.
constexpr size_t kSealedChunk = kChunk + crypto_secretstream_xchacha20poly1305_ABYTES;

// The time covers reading the plain file, sealing it and getting it to disk.
double rawSeal(const std::string& plain, const std::string& sealed) {
    const auto start = Clock::now();
    const std::vector<unsigned char> bytes = readAll(plain);
    unsigned char header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header, gKey);
    FILE* out = std::fopen(sealed.c_str(), "wb");
    if (!out) die("cannot write " + sealed);
    // The header goes first and in the clear, because rawUnseal needs it to set up the stream
    // before the first chunk.
    std::fwrite(header, 1, sizeof header, out);
    std::vector<unsigned char> chunk(kSealedChunk);
    size_t at = 0;
    // The body runs at least once, so an empty file still gets one chunk with the final tag.
    do {
        const size_t n = std::min(kChunk, bytes.size() - at);
        unsigned long long len = 0;
        // For 150000 bytes the chunks hold 65536, 65536 and 18928, and the third is final. For
        // exactly 131072 the second is final and no empty chunk follows.
        const bool last = at + n == bytes.size();
        crypto_secretstream_xchacha20poly1305_push(
            &state, chunk.data(), &len, bytes.data() + at, n, nullptr, 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        std::fwrite(chunk.data(), 1, len, out);
        at += n;
    } while (at < bytes.size());
    // fflush hands the C library's buffer to the system and fsync then forces it to disk. In the
    // other order, the buffered tail would miss the sync.
    std::fflush(out);
    ::fsync(fileno(out));
    std::fclose(out);
    return secondsSince(start);
}

double rawUnseal(const std::string& sealed, const std::string& plain) {
    const auto start = Clock::now();
    const std::vector<unsigned char> bytes = readAll(sealed);
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, bytes.data(), gKey) != 0)
        die("the raw seal does not open");
    // The sealed size is an upper bound for the plain text, so one allocation is enough; `done`
    // counts the bytes really produced.
    std::vector<unsigned char> out(bytes.size());
    size_t done = 0;
    for (size_t at = crypto_secretstream_xchacha20poly1305_HEADERBYTES; at < bytes.size();
         at += kSealedChunk) {
        unsigned long long len = 0;
        unsigned char tag = 0;
        // The state moves on with each chunk, so they must be pulled in the order they were
        // sealed. The minimum shortens the last one to what is left.
        if (crypto_secretstream_xchacha20poly1305_pull(&state, out.data() + done, &len, &tag,
                                                       bytes.data() + at,
                                                       std::min(kSealedChunk, bytes.size() - at),
                                                       nullptr, 0) != 0)
            die("the raw seal does not open");
        done += len;
    }
    FILE* f = std::fopen(plain.c_str(), "wb");
    if (!f) die("cannot write " + plain);
    // Writes `done` bytes, not the whole buffer, which is longer by the header and the bytes added
    // to each chunk. There is no fsync here, so the time does not include a forced write to disk.
    std::fwrite(out.data(), 1, done, f);
    std::fclose(f);
    return secondsSince(start);
}

// ---- the lines

void line(const char* what, const std::vector<double>& whole, const Limit& limit) {
    // The limit is the sum of three separate medians, not the median of summed rounds.
    const double w = median(whole), d = median(limit.derivation), s = median(limit.seal),
                 r = median(limit.rows);
    // The seal's share counts in the limit though it is not printed by itself. With 0.100, 0.050
    // and 0.350 the limit is 0.500, and a whole of 0.600 gives the ratio 1.20.
    const double l = d + s + r;
    std::printf("%s: %.3f s, limit %.3f s (derivation %.3f, raw rows %.3f), ratio %.2f\n", what, w,
                l, d, r, l > 0 ? w / l : 0);
}

}  // namespace exchangebench
