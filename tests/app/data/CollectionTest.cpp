// clsMyCollection: membership regardless of letter case, positions from 1, set operations.
#include <gtest/gtest.h>

#include "app/data/clsMyCollection.h"
#include "vb/Conversion.h"
#include "vb/ErrorHandler.h"

namespace {

using app::clsMyCollection;

// Exercises clsMyCollection on short lists built from literals and flattened again with Join, so
// that contents and order can be compared as one string. Errors raised inside the collection do
// not reach the tests as exceptions: the fixture's handler notes them as "procedure:number" and
// lets the call go on. A call meant to fail is therefore judged by the exact list of reports, and
// one meant to succeed by that list staying empty.
clsMyCollection of(std::initializer_list<const char*> items) {
    clsMyCollection c;
    for (const char* i : items) c.Add(vb::Variant(i));
    return c;
}

std::string joined(const clsMyCollection& c) {
    return c.Join(",");
}

class CollectionTest : public ::testing::Test {
  protected:
    vb::ScopedErrorHandler handler_{[this](const vb::Err& e, std::string_view, std::string_view p) {
        reports_.push_back(std::string(p) + ":" + std::to_string(e.Number));
        return vb::ErrAction::Ignore;
    }};
    std::vector<std::string> reports_;
};

TEST_F(CollectionTest, MembershipIgnoresLetterCase) {
    auto c = of({"FISCAL_YEAR"});
    EXPECT_TRUE(c.ContainData(vb::Variant("fiscal_year")));
    // AddUnique uses the same caseless match and adds nothing, while Add does not look for
    // duplicates: the count stays 1, then becomes 2.
    c.AddUnique(vb::Variant("Fiscal_Year"));
    EXPECT_EQ(c.Count(), 1);
    c.Add(vb::Variant("Fiscal_Year"));
    EXPECT_EQ(c.Count(), 2);
    // A Null can be held but is not found, not even by searching for Null.
    c.Add(vb::Variant::Null());
    EXPECT_FALSE(c.ContainData(vb::Variant::Null()));
    // Number and text are matched by their text form, so 12.0 is found as "12".
    c.Add(vb::Variant(12.0));
    EXPECT_TRUE(c.ContainData(vb::Variant("12")));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(CollectionTest, JoinAndPositions) {
    EXPECT_EQ(joined(of({"A", "B", "C"})), "A,B,C");
    EXPECT_EQ(joined(of({"A"})), "A");
    EXPECT_EQ(joined(clsMyCollection()), "");
    EXPECT_EQ(of({"A", "B", "C"}).Join(""), "ABC");

    auto c = of({"A", "B", "C"});
    // One past the end reads as Null without a report, unlike a position below 1.
    EXPECT_TRUE(c.Item(4).isNull());
    // Writing past the end appends and leaves no gap: position 10 of three items becomes position
    // 4.
    c.setItem(10, vb::Variant("D"));
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(vb::CStr(c.Item(4)), "D");
    c.setItem(2, vb::Variant("b"));
    EXPECT_EQ(joined(c), "A,b,C,D");
    EXPECT_TRUE(reports_.empty());

    // Positions start at 1, so 0 and -1 both raise error 9, subscript out of range.
    c.Item(0);
    c.setItem(-1, vb::Variant("x"));
    EXPECT_EQ(reports_, (std::vector<std::string>{"Item[Get]:9", "Item[Let]:9"}));
    reports_.clear();

    // A Null first item cannot be joined; a later one adds only its separator.
    clsMyCollection nulls;
    nulls.Add(vb::Variant("A"));
    nulls.Add(vb::Variant::Null());
    nulls.Add(vb::Variant("C"));
    EXPECT_EQ(joined(nulls), "A,,C");
    clsMyCollection nullFirst;
    nullFirst.Add(vb::Variant::Null());
    // Error 94 is the invalid use of Null.
    nullFirst.Join(",");
    EXPECT_EQ(reports_, (std::vector<std::string>{"Join:94"}));
}

TEST_F(CollectionTest, SetOperationsAndComparisons) {
    struct Case {
        const char* what;
        std::string got, expected;
    };
    const auto aB = of({"a", "B"});
    const auto bc = of({"b", "c"});
    // Union keeps the left list and adds what is new, so "b" is dropped in favour of "B".
    // Intersect returns the spelling of its argument, hence "b".
    const Case cases[] = {
        {"union", joined(*aB.Union(bc)), "a,B,c"},
        {"intersect", joined(*aB.Intersect(bc)), "b"},
        {"subtract", joined(*aB.Subtract(bc)), "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    EXPECT_TRUE(of({"a", "b"}).SameData(of({"B", "A"})));
    EXPECT_FALSE(of({"a", "b"}).SameDataAndOrder(of({"B", "A"})));
    EXPECT_TRUE(of({"a", "b"}).SameDataAndOrder(of({"a", "b"})));
    // SameData compares count and membership, not how often an item occurs: both lists have three
    // items drawn from a and b. One a against two fails on the count.
    EXPECT_TRUE(of({"a", "a", "b"}).SameData(of({"a", "b", "b"})));
    EXPECT_FALSE(of({"a"}).SameData(of({"a", "a"})));
    EXPECT_FALSE(of({"a"}).SameDataAndOrder(of({"a", "a"})));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(CollectionTest, BoundsNeedAStore) {
    // Emptying keeps the store, so the bounds are 1 and 0 and a walk between them runs no step.
    auto emptied = of({"x"});
    emptied.removeAll();
    EXPECT_EQ(emptied.Count(), 0);
    EXPECT_EQ(emptied.i1(), 1);
    EXPECT_EQ(emptied.i2(), 0);
    EXPECT_EQ(joined(*emptied.Union(of({"p", "q"}))), "p,q");
    EXPECT_TRUE(reports_.empty());

    // A collection that never held an item has no store: its bounds and walks fail.
    clsMyCollection never;
    EXPECT_EQ(never.Count(), 0);
    EXPECT_FALSE(never.ContainData(vb::Variant("x")));
    never.i1();
    never.i2();
    // The failed Union still hands back a collection, an empty one, so the result can be used.
    EXPECT_EQ(never.Union(of({"p"}))->Count(), 0);
    EXPECT_EQ(reports_, (std::vector<std::string>{"i1[Get]:9", "i2[Get]:9", "Union:9"}));
}

}  // namespace
