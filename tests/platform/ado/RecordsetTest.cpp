// Reading, naming, moving, filtering, sorting and finding.

#include <gtest/gtest.h>

#include <cctype>

#include "TempDb.h"
#include "ado/Recordset.h"
#include "ado/detail/Names.h"
#include "vb/Conversion.h"

using adotest::column;
using adotest::TempDb;
using vb::Variant;

namespace {

// Both tables have FISCAL_YEAR and COUNTY_ID, which makes the joins below name columns that
// collide. Counties 1 to 3 pair one to one, and the Null OPENED of 'birch' serves the Null filters
// and the sort.
const char* kSchema = R"(
CREATE TABLE ATT (FISCAL_YEAR LONG, COUNTY_ID LONG, ADA DOUBLE, PRIMARY KEY (FISCAL_YEAR, COUNTY_ID));
CREATE TABLE qvn_leas (FISCAL_YEAR LONG, COUNTY_ID LONG, NAME TEXT(20) COLLATE NOCASE,
                       OPENED DATETIME);
INSERT INTO ATT VALUES (2004, 1, 10.5), (2004, 2, 20), (2004, 3, 30);
INSERT INTO qvn_leas VALUES (2004, 1, 'Ash', '2001-01-15 00:00:00'), (2004, 2, 'birch', NULL),
                            (2004, 3, 'Cedar', '2003-05-01 00:00:00');
)";

// Field names in column order, so that the comparison checks order as well as spelling.
std::vector<std::string> names(ado::Recordset& rs) {
    std::vector<std::string> out;
    for (long i = 0; i < rs.Fields().Count(); ++i)
        out.push_back(rs.Fields()[static_cast<int>(i)].Name());
    return out;
}

}  // namespace

// A name that occurs more than once in the result gets its table, or the alias if there is one, in
// front; a name that occurs once stays bare. In the third case the computed NAME keeps the bare
// name and the table's own becomes qvn_leas.NAME. In the fourth only ATT.* brings FISCAL_YEAR, so
// it stays bare although both joined tables have it.
TEST(Recordset, JoinColumnsAreNamedAsJetNamesThem) {
    TempDb db(kSchema);
    auto c = db.open();
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    } cases[] = {
        {"select * from ATT,qvn_leas where ATT.COUNTY_ID = qvn_leas.county_id",
         {"ATT.FISCAL_YEAR", "ATT.COUNTY_ID", "ADA", "qvn_leas.FISCAL_YEAR", "qvn_leas.COUNTY_ID",
          "NAME", "OPENED"}},
        {"select * from ATT a inner join qvn_leas d on a.COUNTY_ID = d.COUNTY_ID",
         {"a.FISCAL_YEAR", "a.COUNTY_ID", "ADA", "d.FISCAL_YEAR", "d.COUNTY_ID", "NAME", "OPENED"}},
        {"select iif(ADA > 15, 'big', 'small') as NAME, * from ATT, qvn_leas where ATT.COUNTY_ID = "
         "qvn_leas.COUNTY_ID",
         {"NAME", "ATT.FISCAL_YEAR", "ATT.COUNTY_ID", "ADA", "qvn_leas.FISCAL_YEAR",
          "qvn_leas.COUNTY_ID", "qvn_leas.NAME", "OPENED"}},
        {"select ATT.*, NAME from (ATT INNER JOIN qvn_leas ON (ATT.COUNTY_ID = "
         "qvn_leas.COUNTY_ID))",
         {"FISCAL_YEAR", "COUNTY_ID", "ADA", "NAME"}},
    };
    for (const Case& k : cases) {
        auto rs = adotest::batchRs(c, k.sql);
        EXPECT_EQ(names(*rs), k.names) << k.sql;
        // Three counties match one to one in each join.
        EXPECT_EQ(rs->RecordCount(), 3) << k.sql;
    }
    const char* sql =
        "select * from ATT,qvn_leas where ATT.COUNTY_ID = qvn_leas.county_id order by ADA desc";
    auto rs = adotest::batchRs(c, sql);
    // ADA in descending order puts 30 first, which is county 3. The lower-case name also has to
    // find qvn_leas.COUNTY_ID.
    EXPECT_EQ(rs->Value("qvn_leas.county_id").asLong(), 3);
    // The two fields carry qualified names, so the bare name fits neither and must be refused, not
    // settled by picking one.
    EXPECT_THROW(rs->Value("COUNTY_ID"), vb::Err);
    EXPECT_EQ(rs->Source(), sql);
}

// A worksheet's columns are named alike: long names that differ only in their middle, short ones
// that differ in one letter. Each is found as itself whatever the case it is asked in, and a name
// the recordset does not have is refused, however like the others it is.
TEST(Recordset, EveryFieldIsFoundByItsNameInAnyCaseAmongNamesAlike) {
    // The zero before 1 to 9 keeps all forty long names the same length, so length alone can't
    // tell them apart. With the nine names added below there are 49 columns.
    std::vector<std::string> columns;
    for (int k = 1; k <= 40; ++k)
        columns.push_back("ELEM_CLASS_" + std::string(k < 10 ? "0" : "") + std::to_string(k) +
                          "_TOTAL_ADA");
    for (const char* n : {"V1", "V2", "V10", "v3", "A", "B", "AB", "BA", "ADA_TOTAL_ELEMENTARY"})
        columns.push_back(n);
    // ID is field 0 and holds 0; column i of the list becomes field i + 1 and holds i + 1. A
    // lookup that lands on the wrong field therefore fails on the index as well as on the value.
    std::string ddl = "CREATE TABLE W (ID LONG PRIMARY KEY";
    std::string values = "INSERT INTO W VALUES (0";
    for (size_t i = 0; i < columns.size(); ++i) {
        ddl += ", " + columns[i] + " LONG";
        values += ", " + std::to_string(i + 1);
    }
    TempDb db(ddl + ");\n" + values + ");\n");
    auto rs = adotest::batchRs(db.open(), "SELECT * FROM W");
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can have.
    const auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    // Flips the case of every second character from the first on, so ELEM becomes eLeM. Digits and
    // underscores stay as they are.
    const auto mixed = [](std::string s) {
        for (size_t i = 0; i < s.size(); i += 2)
            s[i] = static_cast<char>(std::islower(static_cast<unsigned char>(s[i]))
                                         ? std::toupper(static_cast<unsigned char>(s[i]))
                                         : std::tolower(static_cast<unsigned char>(s[i])));
        return s;
    };
    for (size_t i = 0; i < columns.size(); ++i) {
        for (const std::string& asked : {columns[i], lower(columns[i]), mixed(columns[i])}) {
            EXPECT_EQ(rs->Fields()[asked].index(), static_cast<int>(i + 1)) << asked;
            EXPECT_EQ(rs->Value(asked).asLong(), static_cast<int32_t>(i + 1)) << asked;
        }
    }
    // Near misses of real names: one number past the last, a number without its padding zero,
    // short names built from the same letters, and a long one that differs only in its last
    // letter.
    for (const char* absent : {"ELEM_CLASS_41_TOTAL_ADA", "ELEM_CLASS_0_TOTAL_ADA", "V4", "C",
                               "ABA", "", "ADA_TOTAL_ELEMENTARX"}) {
        EXPECT_FALSE(rs->Fields().Contains(absent)) << absent;
        try {
            // Value has to throw here; the next line is reached only if it returns.
            rs->Value(absent);
            ADD_FAILURE() << absent;
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.Number, ado::adErrItemNotFound) << absent;
        }
    }
}

// Names of every length up to past two words: one byte other anywhere makes another name, a letter
// in the other case anywhere does not.
TEST(Recordset, NamesCompareWithoutRegardToCaseByteForByte) {
    for (size_t n = 1; n <= 24; ++n) {
        std::string name;
        // Gives AB_DE_GH_ and so on. The underscores put characters without case among the
        // letters, so a comparison can't treat every byte as a letter.
        for (size_t i = 0; i < n; ++i) name += static_cast<char>(i % 3 == 2 ? '_' : 'A' + i % 26);
        EXPECT_TRUE(ado::detail::iequals(name, name));
        for (size_t at = 0; at < n; ++at) {
            std::string other = name, folded = name;
            // The replacement is the next letter, or '1' for an underscore. It is never the same
            // letter in the other case, so the names really differ at this one place.
            other[at] = other[at] == '_' ? '1' : static_cast<char>(other[at] + 1);
            // At an underscore tolower changes nothing, and folded is then simply equal to name.
            folded[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(folded[at])));
            EXPECT_FALSE(ado::detail::iequals(name, other)) << name << " " << other;
            EXPECT_TRUE(ado::detail::iequals(name, folded)) << name << " " << folded;
        }
        // A name that is only the beginning of the other is not equal to it.
        EXPECT_FALSE(ado::detail::iequals(name, name + "A"));
    }
}

// The steps follow one cursor, each starting where the last one left it. One step past either end
// is allowed and sets EOF or BOF; a second step in the same direction throws.
TEST(Recordset, MovesPositionsAndBookmarks) {
    TempDb db(kSchema);
    auto rs = adotest::batchRs(db.open(), "SELECT * FROM ATT ORDER BY COUNTY_ID");
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(rs->AbsolutePosition(), ado::adPosEOF);
    EXPECT_THROW(rs->MoveNext(), vb::Err);
    // At EOF there is no current row, so reading a field throws too.
    EXPECT_THROW(rs->Value("ADA"), vb::Err);
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_THROW(rs->MovePrevious(), vb::Err);
    // Counted from the first row and not from the current position, which is before the first row
    // here: 1 + 2 is row 3.
    rs->Move(2, Variant::Long(ado::adBookmarkFirst));
    EXPECT_EQ(rs->Value("COUNTY_ID").asLong(), 3);
    // Marks row 3. The moves that follow go to row 2, so setBookmark has a real way to go back.
    Variant mark = rs->Bookmark();
    rs->setAbsolutePosition(1);
    rs->Move(1);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->setBookmark(mark);
    EXPECT_EQ(rs->Value("COUNTY_ID").asLong(), 3);
    // With three rows the last valid position is 3.
    EXPECT_THROW(rs->setAbsolutePosition(4), vb::Err);

    auto empty = adotest::batchRs(db.open(), "SELECT * FROM ATT WHERE 1 <> 1");
    EXPECT_TRUE(empty->IsBOF());
    EXPECT_TRUE(empty->IsEOF());
    EXPECT_EQ(empty->RecordCount(), 0);
    empty->MoveFirst();  // no error on an empty recordset
}

// Criteria are judged by the recordset on the rows it holds. Unlike in SQL, = Null finds the rows
// without a value and <> NULL those with one. Text compares without regard to case, LIKE takes *
// as well as %, and a quoted '3' matches the number 3.
TEST(Recordset, FilterCriteriaAndClearing) {
    TempDb db(kSchema);
    auto rs = adotest::batchRs(db.open(), "SELECT * FROM qvn_leas ORDER BY COUNTY_ID");
    struct Case {
        const char* filter;
        const char* ids;
    } cases[] = {
        {"COUNTY_ID = 1", "1"},
        {"COUNTY_ID=2", "2"},
        {"COUNTY_ID >= 2 AND NAME = 'CEDAR'", "3"},
        {"NAME = 'ash' OR (COUNTY_ID > 2 AND COUNTY_ID < 9)", "1,3"},
        {"NAME LIKE 'b*'", "2"},
        {"NAME LIKE '%a%'", "1,3"},
        {"NAME <> 'Ash'", "2,3"},
        {"OPENED > #1/1/2002#", "3"},
        {"OPENED = Null", "2"},
        {"OPENED <> NULL", "1,3"},
        {"[COUNTY_ID] = '3'", "3"},
        {"FISCAL_YEAR = 2004.0 AND COUNTY_ID <= -1", ""},
    };
    for (const Case& k : cases) {
        // Each filter replaces the one before. If they added up, COUNTY_ID=2 after COUNTY_ID = 1
        // would leave no rows.
        rs->setFilter(Variant(k.filter));
        EXPECT_EQ(column(*rs, "COUNTY_ID"), k.ids) << k.filter;
        // The expected count comes from the list of ids: commas plus one, so "1,3" gives 2, and a
        // list without ids gives 0.
        EXPECT_EQ(rs->RecordCount(),
                  static_cast<long>(std::count(k.ids, k.ids + strlen(k.ids), ',') +
                                    (strlen(k.ids) ? 1 : 0)))
            << k.filter;
    }
    rs->setFilter(Variant(""));
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->setFilter(Variant("NAME = 'x'"));
    // A filter that matches nothing looks like an empty recordset, with both ends true.
    EXPECT_TRUE(rs->IsBOF() && rs->IsEOF());
    rs->setFilter(Variant::Long(ado::adFilterNone));
    EXPECT_EQ(rs->RecordCount(), 3);
    // A field the recordset does not have and a text without its closing quote are both errors,
    // not filters that match nothing.
    EXPECT_THROW(rs->setFilter(Variant("NOPE = 1")), vb::Err);
    EXPECT_THROW(rs->setFilter(Variant("NAME = 'open")), vb::Err);

    // Pending rows only.
    rs->MoveFirst();
    rs->setValue("NAME", Variant("Aspen"));
    // Update finishes the edit but sends nothing to the database, so the row stays pending and is
    // the only one the next filter lets through.
    rs->Update();
    rs->setFilter(Variant::Long(ado::adFilterPendingRecords));
    EXPECT_EQ(column(*rs, "NAME"), "Aspen");
}

// The added row gives a second 'ash' in other case, a second county 3 and a second Null OPENED, so
// that each sort below has a tie to settle. It is row 4 in the order of the query.
TEST(Recordset, SortAndFind) {
    TempDb db(kSchema + std::string("INSERT INTO qvn_leas VALUES (2003, 3, 'ash', NULL);"));
    auto rs = adotest::batchRs(db.open(), "SELECT * FROM qvn_leas");
    // Ash and ash are equal as names, so the year decides: 2004 comes before 2003, then birch and
    // Cedar follow.
    rs->setSort("NAME ASC, FISCAL_YEAR DESC");
    EXPECT_EQ(column(*rs, "FISCAL_YEAR"), "2004,2003,2004,2004");
    // In descending order the Nulls come last, and the two of them, counties 2 and 3, keep the
    // order they had in the query.
    rs->setSort("OPENED DESC");
    EXPECT_EQ(column(*rs, "COUNTY_ID"), "3,1,2,3");
    rs->setSort("[COUNTY_ID] desc, NAME");
    EXPECT_EQ(column(*rs, "NAME"), "ash,Cedar,birch,Ash");
    rs->setSort("");
    EXPECT_EQ(column(*rs, "NAME"), "Ash,birch,Cedar,ash");
    EXPECT_THROW(rs->setSort("NOPE"), vb::Err);

    rs->MoveFirst();
    rs->Find("NAME = 'ASH'");
    EXPECT_EQ(rs->AbsolutePosition(), 1);  // the current row counts
    // The second argument is the number of rows to skip before looking. Skipping the current row 1
    // leads on to row 4.
    rs->Find("NAME = 'ASH'", 1);
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    // Nothing matches after row 4, and a forward search that fails ends at EOF.
    rs->Find("NAME = 'ASH'", 1);
    EXPECT_TRUE(rs->IsEOF());
    rs->MoveLast();
    // From row 4 one row is skipped backwards, and row 3 matches at once.
    rs->Find("COUNTY_ID = 3", 1, ado::adSearchBackward);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->Find("COUNTY_ID = 1", 0, ado::adSearchBackward);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    // A backward search that fails ends at BOF, the mirror of the forward one.
    rs->Find("COUNTY_ID = 9", 0, ado::adSearchBackward);
    EXPECT_TRUE(rs->IsBOF());
    rs->MoveFirst();
    // The comma makes the move happen first, so the bookmark is that of row 2.
    Variant second = (rs->MoveNext(), rs->Bookmark());
    rs->MoveFirst();
    // The search starts from the bookmark and not from the current row 1: row 2 less one skipped
    // gives row 3. Starting from the current row would have stopped at row 2.
    rs->Find("FISCAL_YEAR = 2004", 1, ado::adSearchForward, second);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
}

// Clones have a position each but share rows, pending changes and bookmarks. What is done through
// the clone is therefore seen, and taken back, through rs.
TEST(Recordset, CloneSharesRowsRequeryRereads) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = adotest::batchRs(c, "SELECT * FROM ATT ORDER BY COUNTY_ID");
    auto clone = rs->Clone();
    rs->MoveLast();
    EXPECT_EQ(clone->AbsolutePosition(), 1);  // its own position
    clone->MoveLast();
    clone->setValue("ADA", Variant(99.0));
    clone->Update();
    EXPECT_EQ(rs->Value("ADA").asDouble(), 99.0);  // the same rows
    clone->Delete();
    // The delete made through the clone counts here at once, before anything is sent to the
    // database.
    EXPECT_EQ(rs->RecordCount(), 2);
    // A new clone starts on the first row. Its bookmark is valid in rs as well, which leads to
    // county 1.
    Variant mark = clone->Clone()->Bookmark();
    rs->setBookmark(mark);
    EXPECT_EQ(rs->Value("COUNTY_ID").asLong(), 1);

    // Takes back both the changed ADA and the delete, as neither was sent with UpdateBatch.
    rs->CancelBatch();
    EXPECT_EQ(rs->RecordCount(), 3);
    // Goes to the database behind the recordset's back; rs sees the row only after Requery. With
    // ADA of 10.5, 20, 30 and 40, the filter then leaves counties 2, 3 and 4.
    c->Execute("INSERT INTO ATT VALUES (2004, 4, 40)");
    rs->setFilter(Variant("ADA > 15"));
    rs->Requery();
    EXPECT_EQ(column(*rs, "COUNTY_ID"), "2,3,4");  // new rows, filter kept
    EXPECT_EQ(rs->Source(), "SELECT * FROM ATT ORDER BY COUNTY_ID");
}

// The handler notes the position at which each move ends. Moves are then made with events silenced
// and with the handler removed, and the list must not grow.
TEST(Recordset, MoveCompleteFiresAndCanBeSilenced) {
    TempDb db(kSchema);
    auto rs = adotest::batchRs(db.open(), "SELECT * FROM ATT");
    std::vector<long> positions;
    // The token is what removeHandler needs to take this handler off again.
    int token = rs->onMoveComplete([&](const ado::MoveCompleteEvent& e) {
        positions.push_back(e.recordset->AbsolutePosition());
    });
    rs->MoveNext();
    rs->MoveLast();
    rs->AddNew();
    // AddNew also reports a move; a row that is still being added has no number, hence
    // adPosUnknown.
    EXPECT_EQ(positions, (std::vector<long>{2, 3, ado::adPosUnknown}));
    EXPECT_EQ(rs->RecordCount(), 3);  // a new row counts once it is updated
    // Giving up the new row returns to row 3 and fires once more, which makes the fourth entry.
    rs->CancelUpdate();
    {
        // Events are off as long as quiet lives; the braces end that before the handler is
        // removed.
        ado::Recordset::SilenceEvents quiet(*rs);
        rs->MoveFirst();
    }
    rs->removeHandler(token);
    rs->MoveNext();
    EXPECT_EQ(positions.size(), 4u);  // the cancel returned to row 3, silently afterwards
    EXPECT_EQ(positions.back(), 3);

    int changes = 0;
    rs->onWillChangeField([&](const ado::WillChangeFieldEvent& e) {
        ++changes;
        // Fields count from 0, so ADA, the third column of ATT, is 2.
        EXPECT_EQ(e.field, 2);
    });
    rs->setValue("ADA", Variant(1.0));
    EXPECT_EQ(changes, 1);
}

// Without a connection the fields are appended by hand. That works only before Open; from then on
// the set of fields is fixed and rows can be added.
TEST(Recordset, FabricatedRecordsetsWorkInMemory) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Fields().Append("Line_Name", ado::adVarWChar, 10);
    rs->Fields().Append("Column_No", ado::adInteger);
    rs->Fields().Append("Amount", ado::adCurrency, 0, ado::adFldIsNullable);
    // The same name in other case counts as a duplicate.
    EXPECT_THROW(rs->Fields().Append("line_name", ado::adInteger), vb::Err);
    rs->setCursorLocation(ado::adUseClient);
    rs->Open();
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_THROW(rs->Fields().Append("Late", ado::adInteger), vb::Err);
    const char* lines[] = {"B-2", "A-1", "A-2"};
    for (int i = 0; i < 3; ++i) {
        rs->AddNew();
        rs->setValue("Line_Name", Variant(lines[i]));
        // Numbers run against the order of entry: B-2 gets 3, A-1 gets 2 and A-2 gets 1. Sorted by
        // name the column reads 2,1,3, which neither the order of entry nor a sort by number would
        // give.
        rs->setValue("Column_No", Variant::Long(3 - i));
        rs->Update();
    }
    // 13 characters do not fit the size of 10; the refused value must leave the three rows as they
    // are.
    EXPECT_THROW(rs->setValue("Line_Name", Variant("much too long")), vb::Err);
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->setSort("Line_Name");
    EXPECT_EQ(column(*rs, "Column_No"), "2,1,3");
    rs->MoveFirst();
    // Amount was never set in any row, so it is Null.
    EXPECT_TRUE(rs->Value("Amount").isNull());
    // Update does not clear the mark of a new row. Status is a set of flags, hence the mask.
    EXPECT_EQ(rs->Status() & ado::adRecNew, ado::adRecNew);
    EXPECT_THROW(rs->UpdateBatch(), vb::Err);  // nowhere to write to

    // A recordset can sit in a Variant as an object.
    Variant held{vb::ObjectPtr(rs)};
    // The Variant gives its object back as the base type, so a cast is needed to use it as a
    // recordset. The count shows that it still has its rows.
    auto back = std::dynamic_pointer_cast<ado::Recordset>(held.asObject());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RecordCount(), 3);
}

// A row's texts read straight from its cells are the texts of its values as fields give them:
// every kind a cell holds, texts, side values (Decimal) and Nulls.
TEST(Recordset, FieldTextsAreTheTextsOfTheValues) {
    // Runs in memory, so that each value goes into a cell of its type without passing through a
    // database. The texts are then built twice, through fieldValue and CStr and through
    // appendFieldTexts, and must agree.
    auto rs = std::make_shared<ado::Recordset>();
    const std::pair<const char*, int> fields[] = {
        {"B", ado::adBoolean},  {"Y", ado::adUnsignedTinyInt}, {"S", ado::adSmallInt},
        {"L", ado::adInteger},  {"F", ado::adSingle},          {"D", ado::adDouble},
        {"C", ado::adCurrency}, {"N", ado::adDecimal},         {"T", ado::adDate},
        {"W", ado::adVarWChar}, {"V", ado::adVariant}};
    for (const auto& [name, type] : fields) rs->Fields().Append(name, type, 20);
    rs->setCursorLocation(ado::adUseClient);
    rs->Open();
    // Two rows of values near the limits of their types, then one of Nulls. Among them are the
    // lowest Decimal, a double too small for the normal range (1e-310), and the Currency
    // -12345678, which stands for -1234.5678. The values of a row are in the order of fields.
    const std::vector<std::vector<Variant>> rows = {
        {Variant(true), Variant::Byte(255), Variant(int16_t{-32768}), Variant::Long(INT32_MIN),
         Variant(0.1f), Variant(-1234.56), Variant(vb::Currency{-12345678}),
         Variant(vb::CDec(Variant("-79228162514264337593543950335"))),
         Variant(vb::Date::fromParts(2004, 9, 30, 15, 5, 7)), Variant("gr\xC3\xBC\xC3\x9F"),
         Variant(1e-310)},
        {Variant(false), Variant::Byte(0), Variant(int16_t{7}), Variant::Long(100001),
         Variant(16777216.0f), Variant(0.1 + 0.2), Variant(vb::Currency{0}),
         Variant(vb::CDec(Variant("0.0000001"))), Variant(vb::Date::fromParts(1899, 12, 30)),
         Variant(""), Variant(1e15)},
        std::vector<Variant>(std::size(fields), Variant::Null()),
    };
    for (const auto& row : rows) {
        rs->AddNew();
        for (size_t f = 0; f < row.size(); ++f) rs->setFieldValue(static_cast<int>(f), row[f]);
        rs->Update();
    }
    std::vector<int> all;
    for (size_t f = 0; f < std::size(fields); ++f) all.push_back(static_cast<int>(f));
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        // Both start with the same letter to show that appendFieldTexts adds to the text it is
        // given and does not replace it.
        std::string expected = "x", direct = "x";
        for (int f : all) {
            const Variant v = rs->fieldValue(f);
            // A Null adds nothing, so the row of Nulls leaves just the "x".
            const std::string text = v.isNull() ? std::string() : vb::CStr(v);
            expected += text;
            std::string one;
            // A span over the single index f reads one field at a time, so a difference is
            // reported with the name of its field. The call after the loop checks all of them
            // joined.
            rs->appendFieldTexts(std::span<const int>(&f, 1), one);
            EXPECT_EQ(one, text) << fields[f].first;
        }
        rs->appendFieldTexts(all, direct);
        EXPECT_EQ(direct, expected);
    }
    rs->MoveFirst();
    std::string out;
    // One index past the last field, after a valid one; the next list puts a negative index first.
    // A bad index must be refused wherever it stands in the list.
    const int beyond[] = {0, static_cast<int>(std::size(fields))};
    const int negative[] = {-1, 0};
    EXPECT_THROW(rs->appendFieldTexts(beyond, out), vb::Err);
    EXPECT_THROW(rs->appendFieldTexts(negative, out), vb::Err);
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_THROW(rs->appendFieldTexts(all, out), vb::Err);  // no current row
}

// A deleted row stays the current position until the next move, and that move goes to its
// neighbour. The loop therefore skips no row, and a delete at either end still lets one move reach
// EOF or BOF.
TEST(Recordset, DeleteThenMoveNextWalksOverTheLastRowToEOF) {
    TempDb db(kSchema);
    auto c = db.open();
    // The usual sweep: delete what matches, move on; the last row matches.
    auto rs = adotest::batchRs(c, "SELECT * FROM ATT ORDER BY COUNTY_ID");
    // ADA is 10.5, 20 and 30, so rows 2 and 3 go. The step after the last delete must end the loop
    // and not throw.
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        if (rs->Value("ADA").asDouble() > 15) rs->Delete();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(column(*rs, "COUNTY_ID"), "1");
    rs->UpdateBatch();
    // The deletes reach the database only with UpdateBatch; afterwards county 1 alone is left,
    // which gives the recordsets below a single row.
    EXPECT_EQ(db.raw("SELECT group_concat(COUNTY_ID) FROM ATT"), "1");

    // Backwards over the first row, and forwards after deleting the only row left.
    auto back = adotest::batchRs(c, "SELECT * FROM ATT");
    // Deleted only in this recordset and never sent, so the next query still finds the row.
    back->Delete();
    back->MovePrevious();
    EXPECT_TRUE(back->IsBOF());
    auto only = adotest::batchRs(c, "SELECT * FROM ATT");
    only->Delete();
    // Move(1) has to treat the deleted row as MoveNext does: it leaves it and arrives at EOF.
    only->Move(1);
    EXPECT_TRUE(only->IsEOF());
    EXPECT_THROW(only->MoveNext(), vb::Err);  // at EOF with no deleted row behind: as before
}
