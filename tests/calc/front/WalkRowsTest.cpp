// The row walk that every worksheet calculation shares: each row once from the first, the
// caller's row restored after success and after a failure mid-row (the writes so far kept), and
// a caller standing past the last row left there instead of failing the restore.

#include <gtest/gtest.h>

#include <stdexcept>

#include "calc/front/Calculation.h"
#include "calc/front/Fixtures.h"

namespace {

TEST(WalkRows, VisitsEveryRowAndRestoresOnlyAValidPosition) {
    auto rs = calctest::fabricate({"X"}, 3);
    int prepared = 0;
    auto walk = [&](int failOnRow) {
        int row = 0;
        return calc::walkRows(*rs, calc::KeysFrom::FirstRow, [&]() -> calc::RowStep {
            ++prepared;
            return [&, failOnRow] {
                if (++row == failOnRow) throw std::runtime_error("fails");
                rs->setValue("X", vb::Variant::Long(row));
            };
        });
    };
    auto empty = calctest::fabricate({"X"}, 0);
    EXPECT_TRUE(calc::walkRows(*empty, calc::KeysFrom::FirstRow, [&]() -> calc::RowStep {
        ++prepared;
        return [] {};
    }));
    EXPECT_EQ(prepared, 0);

    rs->MoveFirst();
    rs->MoveNext();
    EXPECT_TRUE(walk(0));
    EXPECT_EQ(rs->AbsolutePosition(), 2);

    rs->MoveLast();
    rs->MovePrevious();  // row 2
    EXPECT_FALSE(walk(3));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();
    EXPECT_EQ(calctest::number(*rs, "X"), 1);
    rs->MoveNext();
    EXPECT_EQ(calctest::number(*rs, "X"), 2);

    rs->MoveLast();
    rs->MoveNext();  // EOF: no row to note
    EXPECT_TRUE(walk(0));
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_FALSE(walk(1));
}

}  // namespace
