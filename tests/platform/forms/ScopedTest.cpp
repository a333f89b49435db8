// The scoped guards: a flag and a busy spell are put back however the scope ends.

#include <gtest/gtest.h>

#include <QWidget>
#include <stdexcept>

#include "forms/Scoped.h"

namespace {

TEST(Scoped, AFlagAndABusySpellArePutBackOnEveryExit) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "an error ends the scope" : "the scope ends");
        QWidget window;
        bool flag = false;
        std::vector<bool> pointer;
        try {
            forms::ScopedValue<bool> set(flag, true);
            forms::BusySpell busy(window, [&](bool on) { pointer.push_back(on); });
            EXPECT_TRUE(flag);
            EXPECT_FALSE(window.isEnabled());
            if (fails) throw std::runtime_error("a step failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(flag);
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(pointer, (std::vector<bool>{false, true}));
    }
}

}  // namespace
