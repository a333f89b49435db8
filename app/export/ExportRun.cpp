// The certified export run; the contract is in ExportRun.h.
#include "app/export/ExportRun.h"

#include <sqlite3.h>

#include <QDateTime>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "ado/Transaction.h"
#include "app/certify/CertificationQuestions.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/exchange/ExportBuild.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "app/export/ExportName.h"
#include "app/export/ExportSelection.h"
#include "app/shell/frmStatus.h"
#include "files/WorkFile.h"
#include "forms/ErrorDialog.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app::exporting {

namespace {

constexpr char kModule[] = "frmExport";
constexpr char kProcedure[] = "ExportCertified";
constexpr char kCrLf[] = "\r\n";

void inform(const std::string& text) {
    forms::MsgBox(QString::fromStdString(text), forms::vbInformation, "Rollwerk");
}

int32_t number(const std::string& text) {
    return static_cast<int32_t>(vb::Val(std::string_view(text)));
}

// The log's body as the pairs are decided: its text, in which the line of each accepted pair
// waits for the file to say whether the pair is in it.
class LogBody {
  public:
    void heading(const std::string& text) { text_ += text; }
    void line(const std::string& lead, const char* message) {
        text_ += lead;
        text_ += message;
        text_ += kCrLf;
    }
    void waiting(std::string lead, size_t pair) {
        waiting_.push_back({text_.size(), std::move(lead), pair});
    }
    // The text with each waiting line finished by its pair's message.
    std::string finished(const std::function<std::string(size_t pair)>& message) const {
        std::string out;
        out.reserve(text_.size() + waiting_.size() * 64);
        size_t from = 0;
        for (const Waiting& w : waiting_) {
            out.append(text_, from, w.at - from);
            out += w.lead + message(w.pair) + kCrLf;
            from = w.at;
        }
        out.append(text_, from, std::string::npos);
        return out;
    }

  private:
    struct Waiting {
        size_t at;  // in text_
        std::string lead;
        size_t pair;  // into the accepted pairs
    };
    std::string text_;
    std::vector<Waiting> waiting_;
};

// `school`: the school id read as a whole number.
std::string leaLead(const std::vector<std::string>& lea, int32_t school, bool selpaLine) {
    std::string s = "\t\tLEA: " + lea[0];
    if (selpaLine) return s + "-" + lea[7] + "\t";
    if (school < 1) return s + "\t\t";
    return s + "-" + lea[1] + "\t";
}

// A write the file system refused while the file was made: the folder and why, not the working
// database (which was only read).
std::string refusedWriteMessage(const exchange::SealError& e) {
    const bool temporary = e.folder() == files::TemporaryFolder();
    return "The certified export file could not be written in the " +
           std::string(temporary ? "temporary folder " : "folder ") + e.folder() + ": " +
           exchange::RefusedWriteReason(e.systemError()) + ". Nothing was exported.";
}

// The status row of a pair, judged once when it is read: what decides whether it is exported.
struct StatusRow {
    bool exportable = false;   // IsExportable on its values
    bool noRecords = false;    // NUM_RECORD is Null
    bool uncorrected = false;  // PY_FORMS_CORRECTED is "No"
    int64_t rowid = 0;         // in the working database, for the file's build
};
// By the pair's form and LEA.
using StatusRows = std::unordered_map<ExportPair, StatusRow, ExportPairHash>;

StatusRow judged(const vb::Variant& records, const vb::Variant& errors, const vb::Variant& modified,
                 const vb::Variant& checked, const vb::Variant& corrected, int64_t rowid) {
    return {IsExportable(records, errors, modified, checked), records.isNull(),
            vb::UCase(vb::TextOf(corrected)) == "NO", rowid};
}

// The values of a status row as the data layer gives them, for the few rows the read below does
// not take as they are stored.
void readThroughDataLayer(int64_t rowid, StatusRows& rows) {
    auto rs = paramquery::query(
        "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, "
        "LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS WHERE "
        "rowid = ?",
        {vb::Variant(static_cast<double>(rowid))});
    if (rs->IsEOF()) return;
    ado::Fields& f = rs->Fields();
    rows.insert_or_assign(ExportPair{vb::CLng(f.Item(3).Value()), vb::CLng(f.Item(1).Value()),
                                     vb::CLng(f.Item(2).Value()), vb::CLng(f.Item(0).Value())},
                          judged(f.Item(4).Value(), f.Item(5).Value(), f.Item(6).Value(),
                                 f.Item(7).Value(), f.Item(8).Value(), rowid));
}

// The period's status rows of the selected programs in the counties of the selected LEAs, in
// one read. Each is taken as it is stored where the data layer would give the same values (whole
// numbers, dates in the stored form "yyyy-mm-dd hh:mm:ss", texts), the few others read again
// through the data layer after it.
StatusRows readStatus(const TextRows& programs, const TextRows& leas, int32_t year,
                      int32_t period) {
    std::set<int32_t> forms, counties, districts;
    for (const auto& pr : programs)
        if (pr.size() >= 5) forms.insert(number(pr[1]));
    for (const auto& lea : leas) {
        counties.insert(number(lea[4]));
        districts.insert(number(lea[0]));
    }
    StatusRows rows;
    if (forms.empty() || counties.empty()) return rows;
    auto list = [](const std::set<int32_t>& ids) {
        std::string out;
        for (int32_t id : ids) out += (out.empty() ? "(" : ", ") + paramquery::num(id);
        return out + ")";
    };
    // A few LEAs read their districts' rows alone, not their whole counties'.
    constexpr size_t kFewDistricts = 64;
    const std::string few =
        districts.size() <= kFewDistricts ? " AND SCHOOL_DISTRICT_ID IN " + list(districts) : "";
    const std::string sql =
        "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, "
        "LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, PY_FORMS_CORRECTED, rowid FROM "
        "LEA_FORMS_STATUS WHERE PERIOD_ID = ?1 AND FISCAL_YEAR = ?2 AND FORM_NO IN " +
        list(forms) + " AND COUNTY_ID IN " + list(counties) + few;
    sqlite3* h = adoUtils().Conn()->handle();
    sqlite3_stmt* st = nullptr;
    auto failed = [&] {
        const std::string why = sqlite3_errmsg(h);
        sqlite3_finalize(st);
        throw vb::Err(ado::adErrProvider, why + "\nStatement: " + sql, "ado");
    };
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) failed();
    sqlite3_bind_int64(st, 1, period);
    sqlite3_bind_int64(st, 2, year);
    std::vector<int64_t> others;  // read through the data layer
    std::string text;             // a date's text, its buffer kept from row to row
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int64_t rowid = sqlite3_column_int64(st, 9);
        bool asStored = true;
        auto whole = [&](int column) {
            const int type = sqlite3_column_type(st, column);
            if (type == SQLITE_NULL) return vb::Variant::Null();
            if (type != SQLITE_INTEGER) asStored = false;
            return vb::Variant(static_cast<double>(sqlite3_column_int64(st, column)));
        };
        auto date = [&](int column) {
            const int type = sqlite3_column_type(st, column);
            if (type == SQLITE_NULL) return vb::Variant::Null();
            vb::Date d;
            if (type == SQLITE_TEXT)
                text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                            static_cast<size_t>(sqlite3_column_bytes(st, column)));
            if (type != SQLITE_TEXT || !vb::Date::fromIso(text, d)) asStored = false;
            return vb::Variant(d);
        };
        int32_t key[4];
        for (int k = 0; k < 4; ++k) {
            const int64_t v = sqlite3_column_int64(st, k);
            if (sqlite3_column_type(st, k) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX)
                asStored = false;
            key[k] = static_cast<int32_t>(v);
        }
        const vb::Variant records = whole(4), errors = whole(5), modified = date(6),
                          checked = date(7);
        const int correctedType = sqlite3_column_type(st, 8);
        if (correctedType != SQLITE_NULL && correctedType != SQLITE_TEXT) asStored = false;
        const vb::Variant corrected =
            correctedType == SQLITE_TEXT
                ? vb::Variant(
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 8))))
                : vb::Variant::Null();
        if (!asStored) {
            others.push_back(rowid);
            continue;
        }
        rows.emplace(ExportPair{key[3], key[1], key[2], key[0]},
                     judged(records, errors, modified, checked, corrected, rowid));
    }
    if (rc != SQLITE_DONE) failed();
    sqlite3_finalize(st);
    for (const int64_t rowid : others) readThroughDataLayer(rowid, rows);
    return rows;
}

// A setting of the connection's main database changed for as long as the object lives, then
// given back as it was.
class SettingFor {
  public:
    SettingFor(sqlite3* h, const std::string& pragma, int value)
        : h_(h), pragma_("PRAGMA main." + pragma) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, pragma_.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            was_ = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        set(value);
    }
    ~SettingFor() {
        if (was_) set(*was_);
    }
    SettingFor(const SettingFor&) = delete;
    SettingFor& operator=(const SettingFor&) = delete;

  private:
    void set(int value) {
        sqlite3_exec(h_, (pragma_ + " = " + std::to_string(value)).c_str(), nullptr, nullptr,
                     nullptr);
    }
    sqlite3* h_;
    std::string pragma_;
    std::optional<int> was_;
};

// The pages of the transaction under way written to the working database's log and synced, so
// that its commit writes and syncs no more than its last frame. A sync more and nothing less:
// whatever fails here, the commit still writes and syncs all of it.
void writeAheadOfCommit(sqlite3* h) {
    if (sqlite3_db_cacheflush(h) != SQLITE_OK) return;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods)
        log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
}

// The export written into the working database, in one transaction, from what the file's build
// set aside (PreparedExport::record, the file `aside` or its copy in memory `image`): the file's
// contents rows in place of the rows of the same group and LEA, and the export stamp of every
// exported pair, whose status row must still be there. The transaction commits when `mayCommit`
// (asked once everything is written) says so, and rolls back otherwise.
void recordExport(
    const std::string& aside, exchange::DatabaseImage image, const vb::Date& stamp, int32_t year,
    int32_t period, const std::function<bool()>& mayCommit = [] { return true; }) {
    const ado::ConnectionPtr& shared = adoUtils().Conn();
    sqlite3* h = shared->handle();
    // Attached beside the working database for the length of the transaction.
    struct Record {
        sqlite3* h;
        Record(sqlite3* handle, const std::string& file, exchange::DatabaseImage image)
            : h(handle) {
            if (image) {
                image.attach(h, "export_record");
                return;
            }
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS export_record", -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_bind_text(st, 1, file.c_str(), -1, SQLITE_TRANSIENT);
                rc = sqlite3_step(st);
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw vb::Err(
                    ado::adErrProvider,
                    "The export's record cannot be read: " + std::string(sqlite3_errmsg(h)), "ado");
        }
        ~Record() { sqlite3_exec(h, "DETACH DATABASE export_record", nullptr, nullptr, nullptr); }
    } record(h, aside, std::move(image));

    // What an earlier export's commit left in the log goes into the file first (see below),
    // while this export's file is still made; a log taken in already makes it cost nothing.
    sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // The pages the transaction changes held in memory until it writes them all at once: a
    // page written to the log and changed again is written once more in place, and the commit
    // then rewrites the checksum of every frame after it (a few thousand at a large county's
    // export).
    const SettingFor held(h, "cache_size", -262144);
    ado::Transaction tx(shared);
    const auto& conn = tx.connection();
    // The group name compares without regard to case, as the table's column does; a key with a
    // Null matches no other.
    const std::string sameKey =
        " AND x.FISCAL_YEAR = k.FISCAL_YEAR AND x.PERIOD_ID = k.PERIOD_ID AND x.COUNTY_ID = "
        "k.COUNTY_ID AND x.SCHOOL_DISTRICT_ID = k.SCHOOL_DISTRICT_ID AND x.SCHOOL_ID = k.SCHOOL_ID";
    paramquery::execute(conn,
                        "DELETE FROM main.EXPORT_FILE_INFO WHERE rowid IN (SELECT x.rowid FROM "
                        "main.EXPORT_FILE_INFO x JOIN export_record.EXPORT_FILE_INFO k ON "
                        "x.form_group_name = k.form_group_name" +
                            sameKey + ")");
    // In their order, the records whole.
    paramquery::execute(
        conn, "INSERT INTO main.EXPORT_FILE_INFO SELECT * FROM export_record.EXPORT_FILE_INFO");
    auto stamped = paramquery::query(conn, "SELECT count(*) FROM export_record.export_stamped");
    const long pairs = vb::CLng(stamped->Fields().Item(0).Value());
    // Each status row by the row id the build read it under, as long as that row still has the
    // pair's key; should any have moved since, all of them by their keys. The key is only
    // compared ("+"), so that each row is found by its row id, not by a search of the key's index.
    long n = paramquery::execute(
        conn,
        "UPDATE main.LEA_FORMS_STATUS AS s SET LAST_EXPORT_DATE = ? FROM "
        "export_record.export_stamped k WHERE s.rowid = k.r AND +s.FISCAL_YEAR = ? AND "
        "+s.PERIOD_ID = ? AND +s.COUNTY_ID = k.COUNTY_ID AND +s.SCHOOL_DISTRICT_ID = "
        "k.SCHOOL_DISTRICT_ID AND +s.SCHOOL_ID = k.SCHOOL_ID AND +s.FORM_NO = k.FORM_NO",
        {vb::Variant(stamp), year, period});
    if (n != pairs)
        n = paramquery::execute(
            conn,
            "UPDATE main.LEA_FORMS_STATUS SET LAST_EXPORT_DATE = ? WHERE FISCAL_YEAR = ? AND "
            "PERIOD_ID = ? AND (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) IN (SELECT "
            "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO FROM export_record.export_stamped)",
            {vb::Variant(stamp), year, period});
    if (n != pairs)
        throw vb::Err(vb::errnum::InvalidProcedureCall,
                      "The status row of an exported form is gone");
    writeAheadOfCommit(h);
    if (!mayCommit()) return;
    // The county's stamps and contents fill the log past the size at which SQLite takes it into
    // the file at the commit: that checkpoint waits for the next commit, or the next export's
    // record, rather than holding up the clerk.
    const SettingFor left(h, "wal_autocheckpoint", 0);
    tx.commit();
}

// The export's record written on a thread of its own from the moment its rows are known, while
// the rest of the file is built and sealed on this one, in its one transaction on the shared
// connection (which nothing else uses meanwhile), committed only once the sealed file exists:
// the stamps cost the run no time beside the build. The build's view of the working database
// stays as it was at its start all the same: the record starts this early only where the working
// database keeps a write-ahead log, and otherwise once the build has read its last.
class RecordAhead {
  public:
    RecordAhead(exchange::DatabaseImage image, const vb::Date& stamp, int32_t year,
                int32_t period) {
        done_ = std::async(std::launch::async, [image = std::move(image), stamp, year, period,
                                                decided = decision_.get_future()]() mutable {
            recordExport(std::string(), std::move(image), stamp, year, period,
                         [&decided] { return decided.get(); });
        });
    }
    // Waits for the record, which commits with `commit` and rolls back otherwise; raises what
    // the record raised (nothing was recorded then).
    void finish(bool commit) {
        if (!decided_) decision_.set_value(commit);
        decided_ = true;
        done_.get();
    }
    ~RecordAhead() {
        if (done_.valid()) {
            try {
                finish(false);
            } catch (...) {
                // Rolled back all the same.
            }
        }
    }
    RecordAhead(const RecordAhead&) = delete;
    RecordAhead& operator=(const RecordAhead&) = delete;

  private:
    std::promise<bool> decision_;
    bool decided_ = false;
    std::future<void> done_;
};

QDateTime toQt(const vb::Date& d) {
    int y, mo, da, h, mi, se;
    d.toParts(y, mo, da, h, mi, se);
    return QDateTime(QDate(y, mo, da), QTime(h, mi, se));
}

// One run, step by step in the order of run(). A step that ends the run answers false, having
// said why.
class Run {
  public:
    Run(ExportSelection& screen, const ExportRunArgs& args)
        : screen_(screen),
          args_(args),
          gp_(screen.gparam()),
          prog_(globalParam()),
          C(gp_.CountyID),
          D(gp_.DistrictID),
          G(prog_.LogonUserGroup),
          Y(prog_.ReportYear),
          P(prog_.ReportPeriod) {}

    ExportRunResult run() {
        begin();
        if (refusedForCorrections()) return result_;
        programs_ = screen_.getSelectedProgramALL(args_.formNos);
        fileName_ = exportFileName();
        decidePairs();
        if (!askSigner()) return result_;

        completeInput();
        if (!writeFile()) return result_;

        if (!recordInDatabase()) return result_;

        showLog();
        return result_;
    }

  private:
    // The run's stamp and the log's header; the selected LEAs, and whether one is corrected.
    void begin() {
        screen_.selectedProgramCount = 0;
        stamp_ = vb::Now();
        header_ = "Export Date & Time: " + vb::Format(vb::Variant(stamp_), "mmm-dd-yyyy") + "  " +
                  vb::Format(vb::Variant(stamp_), "hh:mm:ss") + kCrLf + kCrLf;
        ShowWaitMsg("Exporting Certified Data...");
        // The seal's key is derived while the pairs are decided and the file is made.
        key_.emplace(exchange::ExportPassword());
        leas_ = screen_.getSelectedALL();
        for (const auto& l : leas_) corrected_ = corrected_ || vb::UCase(l[5]) == "YES";
    }

    // Corrected LEAs export only in correction mode, or with county tax or revenue-limit
    // programs alone while the county's taxes carry no correction.
    bool refusedForCorrections() {
        if (!corrected_ || args_.priorYearCorrection) return false;
        bool refuse = true;
        if (args_.programExportType == 2 || args_.programExportType == 4) {
            auto rs = paramquery::query(
                "SELECT py_forms_corrected FROM LEA_FORMS_STATUS WHERE FORM_NO = 29 AND "
                "FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = 0",
                {gp_.ReportYear, gp_.ReportPeriod, C, D});
            refuse = !rs->IsEOF() && vb::UCase(vb::TextOf(rs->Fields().Item(0).Value())) == "YES";
        }
        if (!refuse) return false;
        ShowWaitMsg("");
        inform("LEA(s) have corrected programs. Cannot export in this mode");
        result_.refused = true;
        return true;
    }

    // The file in the export folder.
    std::string targetPath() const { return prog_.ExportPath() + fileName_; }

    std::string exportFileName() const {
        ExportNameParts parts;
        parts.selpa = args_.selpaExport;
        parts.period = P;
        parts.corrected = args_.priorYearCorrection && corrected_;
        parts.county = C;
        parts.logonGroup = G;
        parts.district = D;
        parts.school = prog_.SchoolId;
        parts.stamp = toQt(stamp_);
        return ExportFileName(parts);
    }

    // The LEA rows' numbers, read once for all the programs.
    struct LeaNumbers {
        int32_t county, district, school, type;
        bool selpaRegion, administeredHere;
    };

    // Every selected program against every selected LEA, on the working database's status rows
    // as they stand: the accepted pairs, the turned-down ones, and each one's log line.
    void decidePairs() {
        status_ = readStatus(programs_, leas_, Y, P);
        std::vector<size_t> all;
        for (size_t i = 0; i < leas_.size(); ++i) {
            const auto& lea = leas_[i];
            numbers_.push_back({number(lea[4]), number(lea[0]), number(lea[1]), number(lea[6]),
                                lea[7].size() == 4, lea[8] == std::to_string(C)});
            all.push_back(i);
            byType_[lea[6]].push_back(i);
        }
        std::string currentGroup;
        for (size_t j = 0; j < programs_.size(); ++j) {
            const auto& pr = programs_[j];
            if (pr.size() < 5) continue;  // no program found
            if (j == 0)
                log_.heading("Export Group: " + pr[0] + kCrLf);
            else if (pr[0] != currentGroup)
                log_.heading(std::string(kCrLf) + kCrLf + "Export Group: " + pr[0] + kCrLf);
            walkProgram(pr, all);
            currentGroup = pr[0];
        }
    }

    // The LEAs that may pair with one program, each decided.
    void walkProgram(const std::vector<std::string>& pr, const std::vector<size_t>& all) {
        const int32_t f = number(pr[1]);
        const std::string& t = pr[4];
        const int32_t tn = number(t);
        const bool selpaProgram = vb::Val(std::string_view(t)) == 5;
        const bool countyForm =
            (f == 27 || f == 28 || f == 212 || f == 95 || f == 96 || f == 94) && tn == 3;
        // Where only LEAs of the program's own type can take part, only they are walked.
        const bool ownTypeOnly = !selpaProgram &&
                                 !(prog_.bDifferentSelpaLocation && args_.partialSelection) &&
                                 !countyForm;
        static const std::vector<size_t> none;
        const auto sameType = byType_.find(t);
        const std::vector<size_t>& walked = !ownTypeOnly                ? all
                                            : sameType == byType_.end() ? none
                                                                        : sameType->second;
        for (const size_t i : walked) {
            const auto& lea = leas_[i];
            const LeaNumbers& n = numbers_[i];
            const bool selpaLine = selpaProgram && n.selpaRegion;
            if (lea[6] != t && !(selpaLine && n.administeredHere) &&
                !(prog_.bDifferentSelpaLocation && args_.partialSelection) &&
                !(countyForm && n.type == 2))
                continue;
            if ((tn == 2 || tn == 3 || tn == 4) && n.county != C) continue;
            if (G == 3 && (tn == 3 || tn == 4) && n.district != D) continue;
            if (screen_.invalidLeaSharedProgram(static_cast<int16_t>(f),
                                                static_cast<int16_t>(n.type)))
                continue;
            if (f == 96) {
                log_.line(leaLead(lea, n.school, false), "-- Not applicable for Export.");
                continue;
            }
            decidePair(ExportPair{f, n.district, n.school, n.county},
                       leaLead(lea, n.school, selpaLine));
        }
    }

    // One pair, by its status row: accepted (its line waits for the file), or turned down with
    // its line.
    void decidePair(const ExportPair& pair, const std::string& lead) {
        const auto row = status_.find(pair);
        if (row == status_.end()) {
            log_.line(lead, "-- No Records to Export.");
            return;
        }
        const StatusRow& st = row->second;
        if (st.exportable && args_.priorYearCorrection && st.uncorrected) {
            log_.line(lead, "-- No Corrections Reported.");
            in_.turnedDown.push_back(pair);
            in_.turnedDownRows.push_back(st.rowid);
        } else if (st.exportable) {
            log_.waiting(lead, in_.pairs.size());
            in_.pairs.push_back(pair);
            in_.pairRows.push_back(st.rowid);
        } else {
            log_.line(lead, st.noRecords ? "-- No Records to Export."
                                         : "-- Export Failed due to Error(s) in Edit Check.");
            in_.turnedDown.push_back(pair);
            in_.turnedDownRows.push_back(st.rowid);
        }
    }

    // The signer answers once for the run; the answers of every LEA that exports go into the
    // file. False when the signer left the questions.
    bool askSigner() {
        if (in_.pairs.empty()) return true;
        std::map<int32_t, std::string> groups;  // by form; the last program of a form names it
        for (const auto& pr : programs_)
            if (pr.size() >= 5) groups[number(pr[1])] = pr[2];
        // The questions are the LEAs', each asked once: its first pair stands for it.
        std::vector<CertificationPair> asked;
        std::unordered_set<ExportPair, ExportPairHash> leas;
        for (const ExportPair& p : in_.pairs)
            if (leas.insert({0, p.districtId, p.schoolId, p.countyId}).second)
                asked.push_back({p.countyId, p.districtId, p.schoolId, groups[p.formNo]});
        const CertificationContext context{Y, P, G == 5 ? gp_.AuName : gp_.DistrictName,
                                           G == 4 ? gp_.EditSchoolName : std::string()};
        ShowWaitMsg("");
        if (!RunCertificationQuestions(asked, context)) {
            result_.refused = true;
            return false;
        }
        ShowWaitMsg("Exporting Certified Data...");
        return true;
    }

    // What the file's build reads beside the pairs.
    void completeInput() {
        in_.stamp = stamp_;
        in_.selpaExport = args_.selpaExport;
        in_.partialSelection = args_.partialSelection;
        in_.priorYearCorrection = args_.priorYearCorrection;
        in_.countyId = C;
        in_.districtId = D;
        in_.schoolId = gp_.SchoolId;
        in_.districtName = gp_.DistrictName;
        in_.schoolName = gp_.SchoolName;
        in_.logonGroup = G;
        in_.year = Y;
        in_.period = P;
        in_.logonSchoolId = prog_.SchoolId;
        in_.logonDistrictId = prog_.LogonDistrictID;
        in_.selpaAu = prog_.bSelpaAu;
        in_.username = prog_.Username;
        in_.phone = prog_.UserPhone;
        in_.fax = prog_.UserFax;
        in_.email = prog_.UserEMail;
    }

    // The file: built, sealed under its name. Retry starts the file over. False when the build
    // failed (it has said so, through the error dialog or the message; nothing was written).
    bool writeFile() {
        if (in_.pairs.empty()) return true;
        const std::string target = targetPath();
        vb::Procedure proc(kModule, kProcedure);
        std::optional<std::string> refused;
        const bool built = proc.step([&] {
            written_ = false;
            ahead_.reset();
            prepared_ = PreparedExport();
            file_.reset();
            try {
                if (!key_) key_.emplace(exchange::ExportPassword());
                file_.emplace(prog_.RegMDBFile());
                // Until the file is sealed, a failure rolls the record back: no file, no record.
                struct Unsealed {
                    std::optional<RecordAhead>& ahead;
                    bool sealed = false;
                    ~Unsealed() {
                        if (!sealed) ahead.reset();
                    }
                } unsealed{ahead_};
                // With a write-ahead log the record is written while the build reads the working
                // database as it was at its start; a database with a rollback journal takes no
                // write while it is read, so there the record waits for the build's end.
                const bool writeAheadLog =
                    vb::LCase(vb::TextOf(
                        paramquery::query("PRAGMA main.journal_mode")->Fields().Item(0).Value())) ==
                    "wal";
                exchange::DatabaseImage record;
                try {
                    prepared_ = FillExportFile(*file_, in_, [&](exchange::DatabaseImage image) {
                        if (!writeAheadLog) {
                            record = std::move(image);
                            return;
                        }
                        ahead_.emplace(std::move(image), stamp_, Y, P);
                    });
                } catch (const vb::Err&) {
                    file_->throwIfWriteRefused();
                    throw;
                }
                if (prepared_.exported.empty()) return;
                if (const int error = unrecorded_.make(target, stamp_.toIso()); error != 0)
                    throw exchange::SealError::writeRefused(files::UnrecordedMarkName(target),
                                                            error);
                if (record) {
                    file_->complete();
                    ahead_.emplace(std::move(record), stamp_, Y, P);
                }
                file_->seal(target, *key_);
                unsealed.sealed = true;
                written_ = true;
            } catch (const exchange::SealError& e) {
                file_.reset();
                if (e.kind() == exchange::SealError::Locked)
                    refused = e.what();
                else if (!e.folder().empty())
                    refused = refusedWriteMessage(e);
                else
                    throw;
            }
        });
        if (!refused && built) return true;
        ShowWaitMsg("");
        if (refused) inform(*refused);
        return false;
    }

    // Only now that the file exists does the working database record the export, all at once.
    // False when it could not: the file is removed, and the clerk told.
    bool recordInDatabase() {
        if (!written_) return true;
        vb::Procedure proc(kModule, kProcedure);
        const bool stamped = proc.step([&] {
            // Written while the file was sealed; a retry writes it again from the start.
            if (ahead_) {
                struct Gone {
                    std::optional<RecordAhead>& ahead;
                    ~Gone() { ahead.reset(); }
                } gone{ahead_};
                ahead_->finish(true);
                return;
            }
            recordExport(prepared_.record, {}, stamp_, Y, P);
        });
        file_.reset();
        if (stamped) return true;
        std::error_code ec;
        std::filesystem::remove(targetPath(), ec);
        written_ = false;
        ShowWaitMsg("");
        const forms::FailureText why =
            proc.lastError() ? forms::describeFailure(*proc.lastError()) : forms::FailureText{};
        QString told = QString::fromStdString(
            "The export could not be recorded in the database, so the file " + fileName_ +
            " was removed. Nothing was exported.");
        if (!why.reason.isEmpty()) told += "\r\n" + why.sentence();
        forms::MsgBox(told, forms::vbInformation, "Rollwerk", why.detail);
        return false;
    }

    // The log in the status window: each accepted pair says whether it is in the file.
    void showLog() {
        // The file's pairs come in the order of the accepted ones, each of those it carries.
        std::vector<std::optional<int32_t>> inFile(in_.pairs.size());
        if (written_)
            for (size_t i = 0, k = 0; i < in_.pairs.size() && k < prepared_.exported.size(); ++i)
                if (prepared_.exported[k].pair == in_.pairs[i])
                    inFile[i] = prepared_.exported[k++].numRecord;
        const std::string body = log_.finished([&](size_t pair) -> std::string {
            return !inFile[pair]
                       ? "-- No Records to Export."
                       : "-- Number of Records Exported = " + std::to_string(*inFile[pair]);
        });
        ShowWaitMsg("");
        result_.log = header_;
        if (written_) {
            result_.fileName = fileName_;
            result_.log += "Certified Data FileName: " + targetPath() + kCrLf + kCrLf;
        }
        result_.log += body;
        TransferStatus(result_.log);
    }

    ExportSelection& screen_;
    const ExportRunArgs& args_;
    const clsGlobalParam& gp_;
    const clsGlobalParam& prog_;
    const int32_t C, D, G, Y, P;

    vb::Date stamp_;
    std::string header_, fileName_;
    TextRows leas_, programs_;
    bool corrected_ = false;
    // The pairs' decisions: the status rows they read, the LEAs' numbers, the LEAs by the text of
    // their type, the build's input and the log's body.
    StatusRows status_;
    std::vector<LeaNumbers> numbers_;
    std::map<std::string, std::vector<size_t>> byType_;
    ExportFileInput in_;
    LogBody log_;

    PreparedExport prepared_;
    bool written_ = false;
    // Held from before the file gets its name until the run ends: only a run that never gets
    // there leaves it, and the next start then removes the file unless its stamps are in.
    files::UnrecordedMark unrecorded_;
    // The build lives until the working database has recorded the export from what it set
    // aside (it goes before the mark).
    std::optional<exchange::ExportBuild> file_;
    // The seal's key, derived from the run's start; the record written while the file is sealed
    // (it goes before the build).
    std::optional<exchange::SealKey> key_;
    std::optional<RecordAhead> ahead_;
    ExportRunResult result_;
};

}  // namespace

ExportRunResult ExportCertified(ExportSelection& screen, const ExportRunArgs& args) {
    return Run(screen, args).run();
}

std::string SettleUnrecordedExports(const std::vector<files::Leftovers::Unrecorded>& marks) {
    std::string log;
    for (const auto& m : marks) {
        std::error_code ec;
        vb::Date stamp;
        const bool known = vb::Date::fromIso(m.stamp, stamp);
        bool recorded = false;
        if (known) {
            auto rs = paramquery::query(
                "SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE = ?",
                {vb::Variant(stamp)});
            recorded = vb::CLng(rs->Fields().Item(0).Value()) > 0;
        }
        if (!recorded && std::filesystem::is_regular_file(m.file, ec)) {
            std::filesystem::remove(m.file, ec);
            if (!ec) {
                log += "The certified export file " + m.file +
                       " was written, but the program ended before the export was recorded in "
                       "the database. The file was removed: export the data again." +
                       kCrLf + kCrLf;
            } else {
                log += "The certified export file " + m.file +
                       " was written, but the program ended before the export was recorded in "
                       "the database, and the file could not be removed (" +
                       ec.message() + "). Do not send it: remove it and export the data again." +
                       kCrLf + kCrLf;
            }
        }
        files::Settle(m);
    }
    return log;
}

}  // namespace app::exporting
