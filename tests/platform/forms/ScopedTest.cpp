// The scoped guards: a flag and a busy spell are put back however the scope ends.

#include <gtest/gtest.h>

#include <QWidget>
#include <stdexcept>

#include "forms/Scoped.h"
#include "forms/Screen.h"

namespace {

TEST(Scoped, AFlagAndABusySpellArePutBackOnEveryExit) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "an error ends the scope" : "the scope ends");
        QWidget window;
        bool flag = false;
        try {
            forms::ScopedValue<bool> set(flag, true);
            forms::BusySpell busy(window);
            EXPECT_TRUE(flag);
            EXPECT_FALSE(window.isEnabled());
            EXPECT_EQ(forms::screenMousePointer(), forms::vbHourglass);
            if (fails) throw std::runtime_error("a step failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(flag);
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(forms::screenMousePointer(), forms::vbDefault);
    }
}

// A spell inside another (a command's inside a window's load) leaves the outer one's state alone:
// the window stays disabled with the hourglass until the outer spell ends.
TEST(Scoped, ABusySpellInsideAnotherGivesBackWhatItFound) {
    QWidget window;
    {
        forms::BusySpell outer(window);
        {
            forms::BusySpell inner(window, forms::BusySpell::KeepPointer);
        }
        EXPECT_FALSE(window.isEnabled());
        EXPECT_EQ(forms::screenMousePointer(), forms::vbHourglass);
    }
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(forms::screenMousePointer(), forms::vbDefault);
}

}  // namespace
