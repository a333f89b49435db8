// The texts a page's spec makes at run time: held once, and good for the program's life.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/entry/PageSpec.h"

using forms::entry::keptText;

// A screen makes its page's texts anew at every opening: the same text comes back as the same
// pointer (nothing more is kept), and a text handed out earlier still reads as itself after
// thousands of others have joined it.
TEST(PageSpec, AKeptTextIsHeldOnceAndStaysGood) {
    const char* first = keptText("Classroom-based ADA included in line A-1");
    EXPECT_STREQ(first, "Classroom-based ADA included in line A-1");
    std::vector<const char*> made;
    for (int i = 0; i < 5000; ++i) made.push_back(keptText("A-" + std::to_string(i)));
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(keptText("Classroom-based ADA included in line A-1"), first);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(keptText("A-" + std::to_string(i)), made[static_cast<size_t>(i)]) << i;
    }
    EXPECT_STREQ(first, "Classroom-based ADA included in line A-1");
    EXPECT_STREQ(made.front(), "A-0");
    EXPECT_STREQ(made.back(), "A-4999");
    EXPECT_NE(keptText("A-1"), keptText("A-10"));
    EXPECT_STREQ(keptText(""), "");
}
