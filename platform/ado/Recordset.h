#pragma once
// ado::Recordset: a client-side, static recordset. Open reads every row into memory; navigation,
// Filter, Sort and Find work on that copy. Edits are typed (a value is converted to its field's
// type or refused) and tracked per row with the original values.
//
// Writing back depends on the lock type, as with a client cursor:
//  - adLockBatchOptimistic: Update keeps the change pending; UpdateBatch writes every pending
//    insert, update and delete in ONE transaction, all or nothing. A refused batch raises
//    vb::Err (provider message and statement text, no values) and leaves all changes pending.
//  - adLockOptimistic / adLockPessimistic on a connected recordset: Update and Delete write the
//    row at once (the same way, one row per transaction).
//  - adLockReadOnly: edits raise Err 3251.
// A disconnected (ActiveConnection none) or fabricated recordset keeps every change in memory.
// Rows are found again by the base table's primary key (original values) or, for a table
// without one, by its rowid; an update also checks that the changed columns still hold their
// original values, so a row changed meanwhile is refused ("Row cannot be located for updating").
// Where nothing can have changed the rows since they were read, a row of a keyed table is found
// by the rowid read beside it, and nothing is checked.
//
// A SHAPE command as Source gives a hierarchical recordset (see detail/ShapeParser.h for the
// grammar): its chapter fields (type adChapter) give, when read, a recordset over the related
// rows of the current row, on its first row. Shaped recordsets and their chapters are read-only.
//
// Recordsets are held by std::shared_ptr (make them with std::make_shared) and can sit in a
// Variant as an Object.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Enums.h"
#include "ado/Field.h"
#include "vb/Err.h"
#include "vb/Variant.h"

namespace ado {

class Connection;
class Command;
namespace detail {
struct RowStore;
struct Row;
struct RowCopy;
struct ColumnInfo;
struct Plan;
struct Chapter;
class Criteria;
}  // namespace detail

struct MoveCompleteEvent {
    int reason = adRsnMove;
    int status = adStatusOK;
    Recordset* recordset = nullptr;
};

struct WillChangeFieldEvent {
    int field = 0;  // index of the field about to change
    Recordset* recordset = nullptr;
};

class Recordset : public vb::Object {
  public:
    Recordset();
    ~Recordset() override;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // ---- properties set before Open (kept as given; every cursor here is client-side static)
    int CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int v) { cursorLocation_ = v; }
    int CursorType() const { return cursorType_; }
    void setCursorType(int v);
    int LockType() const { return lockType_; }
    void setLockType(int v);
    int MarshalOptions() const { return marshalOptions_; }
    void setMarshalOptions(int v) { marshalOptions_ = v; }
    long PageSize() const { return pageSize_; }
    void setPageSize(long v) { pageSize_ = v; }
    // The statement text (or table name) the recordset was opened from.
    const std::string& Source() const { return source_; }
    void setSource(const std::string& s);
    // None (nullptr) disconnects; the rows and pending changes stay.
    std::shared_ptr<Connection> ActiveConnection() const { return connection_; }
    void setActiveConnection(std::shared_ptr<Connection> connection);
    void setActiveConnection(std::nullptr_t) { setActiveConnection(std::shared_ptr<Connection>()); }
    void setActiveConnection(const std::string& connectionString);  // opens a connection

    // ---- open and close
    // `source`: Jet SQL, a SHAPE command or a table name (adCmdTable, or adCmdUnknown and a single
    // name that is a table). Without a connection and with fields appended: a fabricated recordset
    // in memory.
    // A statement that returns no rows runs and leaves the recordset closed.
    void Open(const std::string& source, std::shared_ptr<Connection> connection = nullptr,
              int cursorType = adOpenUnspecified, int lockType = adLockUnspecified,
              int options = adOptionUnspecified);
    void Open(const std::string& source, const std::string& connectionString,
              int cursorType = adOpenUnspecified, int lockType = adLockUnspecified,
              int options = adOptionUnspecified);
    void Open(const std::shared_ptr<Command>& command, int cursorType = adOpenUnspecified,
              int lockType = adLockUnspecified);
    void Open();  // with Source and ActiveConnection as set; fabricated when both are empty
    void Close();
    int State() const { return open_ ? adStateOpen : adStateClosed; }

    // ---- fields
    ado::Fields& Fields() { return fields_; }
    const ado::Fields& Fields() const { return fields_; }
    Field operator[](std::string_view name) { return fields_.Item(name); }
    Field operator[](const char* name) { return fields_.Item(std::string_view(name)); }
    Field operator[](int index) { return fields_.Item(index); }
    vb::Variant Value(std::string_view field) const;
    void setValue(std::string_view field, const vb::Variant& v);

    // ---- position
    bool IsBOF() const;
    bool IsEOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();      // Err 3021 at EOF
    void MovePrevious();  // Err 3021 at BOF
    // `start`: adBookmarkCurrent, adBookmarkFirst or adBookmarkLast as a Long, or a bookmark.
    void Move(long rows, const vb::Variant& start = vb::Variant::Long(adBookmarkCurrent));
    // 1-based; adPosUnknown (a new row, or no row), adPosBOF, adPosEOF.
    long AbsolutePosition() const;
    void setAbsolutePosition(long position);
    long RecordCount() const;  // rows the filter lets through, without deleted ones
    // A Double; valid across Clones of the recordset.
    vb::Variant Bookmark() const;
    void setBookmark(const vb::Variant& bookmark);

    // ---- filter, sort, find
    // A criteria text ("COUNTY_ID = 1 AND NAME = 'X'": = <> < > <= >= LIKE with * or %, AND, OR,
    // parentheses, numbers, 'texts', #dates#, Null) or a filter group (adFilterNone,
    // adFilterPendingRecords, adFilterAffectedRecords, adFilterFetchedRecords,
    // adFilterConflictingRecords). "" or adFilterNone clears it. Moves to the first row.
    const vb::Variant& Filter() const { return filter_; }
    void setFilter(const vb::Variant& filter);
    // "A ASC, B DESC"; "" restores the order the rows were read in. Stable; texts compare
    // without regard to case; Null first.
    const std::string& Sort() const { return sort_; }
    void setSort(const std::string& sort);
    // Moves to the first matching row from `start` (the current row unless a bookmark is given),
    // after skipping `skipRecords`; to EOF (forward) or BOF (backward) when none matches.
    void Find(const std::string& criteria, long skipRecords = 0, int direction = adSearchForward,
              const vb::Variant& start = vb::Variant());

    // ---- editing
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete(int affect = adAffectCurrent);
    void UpdateBatch(int affect = adAffectAll);
    void CancelBatch(int affect = adAffectAll);
    int EditMode() const;
    int Status() const;  // adRecNew, adRecModified, adRecDeleted, adRecUnmodified (+ conflicts)

    // ---- others
    void Requery(int options = adOptionUnspecified);
    // A second recordset over the same rows (changes show in both) with its own position,
    // filter and sort.
    std::shared_ptr<Recordset> Clone(int lockType = adLockUnspecified);

    // ---- notifications
    using MoveCompleteHandler = std::function<void(const MoveCompleteEvent&)>;
    using WillChangeFieldHandler = std::function<void(const WillChangeFieldEvent&)>;
    int onMoveComplete(MoveCompleteHandler handler);
    int onWillChangeField(WillChangeFieldHandler handler);
    void removeHandler(int token);
    // While one exists, the recordset sends no notifications.
    class SilenceEvents {
      public:
        explicit SilenceEvents(Recordset& rs) : rs_(rs) { ++rs_.silenced_; }
        ~SilenceEvents() { --rs_.silenced_; }
        SilenceEvents(const SilenceEvents&) = delete;
        SilenceEvents& operator=(const SilenceEvents&) = delete;

      private:
        Recordset& rs_;
    };

    // ---- for the layer's own classes
    // Opens the rows of a Jet query or a SHAPE command on `connection` with positional values
    // (Command, Execute); `notify` sends the connection's execute-complete notification.
    void openQuery(const std::shared_ptr<Connection>& connection, const std::string& source,
                   const std::vector<vb::Variant>& params, int options, bool notify);
    // Makes every row of a recordset built in memory an unchanged row (schema rowsets).
    void acceptAll();
    int fieldIndex(std::string_view name) const;  // Err 3265 when absent
    const detail::ColumnInfo& column(int index) const;
    long fieldCount() const;
    vb::Variant fieldValue(int index) const;
    // The texts of the current row's `fields` (indexes), each as vb::CStr writes its value and a
    // Null as nothing, added to `out` in the order given, without a Variant per value: for texts
    // made of whole rows. Raises what CStr raises for a value without a text (a chapter).
    void appendFieldTexts(std::span<const int> fields, std::string& out) const;
    void setFieldValue(int index, const vb::Variant& v);
    vb::Variant originalValue(int index) const;
    void appendField(const std::string& name, int type, long definedSize, long attributes);
    // The rows of an open recordset, shared with its clones (nullptr when closed).
    const std::shared_ptr<detail::RowStore>& rowStore() const { return store_; }

  private:
    friend class Field;
    friend class Reader;
    // A read-only recordset over the rows of `store` (shaped: its chapters open as they do in
    // a SHAPE command's recordset), on its first row.
    static std::shared_ptr<Recordset> overRows(std::shared_ptr<detail::RowStore> store,
                                               std::shared_ptr<Connection> connection,
                                               std::string source);

    void requireOpen() const {
        if (!open_) notOpen();
    }
    [[noreturn]] static void notOpen();
    [[noreturn]] static void noSuchField(int index);
    void requireEditable() const {
        requireOpen();
        if (lockType_ == adLockReadOnly && (plan_ || shaped_)) notEditable();
    }
    [[noreturn]] static void notEditable();
    detail::Row* currentRow() const;      // nullptr at BOF/EOF or on a deleted row
    detail::Row& requireCurrent() const;  // Err 3021 without one
    // The same as column() and the row a field reads and writes (the new row while adding, else
    // requireCurrent()), inline in Recordset.cpp for the field reads and writes there.
    const detail::ColumnInfo& columnAt(int index) const;
    detail::Row& fieldRow() const;
    bool immediate() const;  // Update writes at once
    std::string sqlOf(const std::string& source, int options) const;
    void load(const std::shared_ptr<const detail::Plan>& plan);
    void openShape(const std::vector<vb::Variant>& params, bool notify);
    vb::Variant chapterRecordset(const detail::Chapter& chapter) const;
    void openFabricated();
    void resetState();
    void rebuildView() const;
    void sortView() const;
    void syncView() const;
    void setPosition(long pos, int reason);
    void commitEdit();                         // the implicit Update of a move
    void beginBackup(const detail::Row& row);  // editBackup_ from the row
    void endBackup();                          // editBackup_ no longer needed
    void fireMove(int reason);
    void fireWillChange(int field) {
        if (silenced_ == 0 && !changeHandlers_.empty()) sendWillChange(field);
    }
    void sendWillChange(int field);
    void writeBack(const std::vector<detail::Row*>& rows);
    long positionOf(const detail::Row* row) const;
    detail::Row* rowOfBookmark(const vb::Variant& bookmark) const;
    long startIndex(const vb::Variant& start) const;
    // Whether the row is shown: neither removed nor Deleted, and let through by the criteria or
    // by `group`, the filter group (adFilterNone for none).
    bool visible(const detail::Row& row, long group) const;
    // Asserts the states below (nothing in a build with NDEBUG).
    void checkState() const;

    // ---- states, and which members hold in each
    //
    // Open:   CLOSED: open_ false; store_, adding_, editBackup_ null; view_ empty; editMode_
    //                 adEditNone; currentDeleted_ false. Fields appended so far are in appended_.
    //         OPEN:   open_ true; store_ holds the rows (shared with clones and chapters).
    //
    // View (OPEN): view_ holds the rows of the store (of chapterRows_ for a chapter) that the
    //         filter lets through and that are neither removed nor Deleted, in the order read or
    //         as sortKeys_ sort them. It is current while viewGeneration_ equals the store's
    //         generation; a change by a clone bumps the generation and syncView() builds the view
    //         again, keeping the current row where it is still shown.
    //
    // Position (OPEN, view current): -1 <= pos_ <= view_.size().
    //         BOF:     pos_ == -1, or the view is empty (then BOF and EOF at once);
    //         ON ROW:  0 <= pos_ < view_.size(), currentDeleted_ false: the current row;
    //         EOF:     pos_ == view_.size(), currentDeleted_ false;
    //         DELETED: currentDeleted_ true: the current row was deleted here and is gone from
    //                  view_; pos_ is the place of the row that followed it (view_.size() when
    //                  it was the last), so MoveNext lands there and MovePrevious before it.
    //                  There is no current row (Err 3021); EditMode() says adEditDelete.
    //
    // Edit mode (OPEN): editMode_ is
    //         adEditNone:       adding_ and editBackup_ null;
    //         adEditInProgress: ON ROW; editBackup_ holds the current row's values from before
    //                           its first change; Update keeps or writes the change,
    //                           CancelUpdate puts the values back;
    //         adEditAdd:        adding_ holds the new row (state Added, not yet in the store);
    //                           editBackup_ null, currentDeleted_ false; posBeforeAdd_ is where
    //                           CancelUpdate returns to. Update puts the row at the end of the
    //                           store and the view, as the current row.
    //         A move, a filter, a sort or a find first does the implicit Update (commitEdit).
    //
    // A row of the store (detail::Row) is in one of these states:
    //         state        original  removed addedDeleted  in a view
    //         Unmodified   none      false   false         when the filter lets it through
    //         Modified     set       false   false         the same
    //         Added        none      false   false         the same
    //         Deleted      set       false   false         never (pending delete)
    //         Unmodified   none      true    false         never (the delete was written)
    //         Added        none      true    either        never (deleted, or its add cancelled)
    //         `original` is the row as read from or last written to the database: the delete
    //         and the update find the row by its key in it, and the update checks the changed
    //         columns against it. affected and conflict mark rows of the last batch.

    ado::Fields fields_;
    std::shared_ptr<detail::RowStore> store_;
    // A chapter's recordset shows these rows of the store only.
    std::shared_ptr<const std::vector<detail::Row*>> chapterRows_;
    bool shaped_ = false;  // opened from a SHAPE command, or a chapter of one: read-only
    mutable std::vector<detail::Row*> view_;
    mutable uint64_t viewGeneration_ = 0;
    mutable long pos_ = -1;
    bool currentDeleted_ = false;
    std::unique_ptr<detail::Row> adding_;
    long posBeforeAdd_ = -1;
    std::unique_ptr<detail::RowCopy> editBackup_;
    std::unique_ptr<detail::RowCopy> spareBackup_;  // the storage of the last edit's copy
    std::vector<size_t> touched_;                   // the fields set during the edit in progress
    // Per field, the edit that last set it (editStamp_: the edit in progress), so that touched_
    // holds each field once without a search.
    std::vector<uint32_t> touchedIn_;
    uint32_t editStamp_ = 0;
    int editMode_ = adEditNone;

    vb::Variant filter_;
    std::unique_ptr<detail::Criteria> criteria_;
    std::string sort_;
    std::vector<std::pair<int, bool>> sortKeys_;  // field, descending

    std::shared_ptr<Connection> connection_;
    std::shared_ptr<const detail::Plan> plan_;
    std::vector<vb::Variant> params_;
    std::string source_;
    int options_ = adOptionUnspecified;
    std::vector<detail::ColumnInfo> appended_;  // fields appended before Open
    int cursorLocation_ = adUseServer;
    int cursorType_ = adOpenForwardOnly;
    int lockType_ = adLockReadOnly;
    int marshalOptions_ = adMarshalAll;
    long pageSize_ = 10;
    bool open_ = false;

    std::vector<std::pair<int, MoveCompleteHandler>> moveHandlers_;
    std::vector<std::pair<int, WillChangeFieldHandler>> changeHandlers_;
    int nextToken_ = 1;
    int silenced_ = 0;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

}  // namespace ado
