#pragma once
// The fixture of the desktop tests that hear orca itself (harness/ScreenReader.h): the staged
// program on a desktop, session bus and accessibility bus of the test's own, orca beside it logging
// every utterance. A step waits for what orca says after orca has dealt with everything the
// program told it before the step (Orca::sync).

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <optional>

#include "gui/DesktopWalk.h"
#include "gui/harness/ScreenReader.h"

namespace gui {

class OrcaBeside : public DesktopWalk {
  protected:
    void SetUp() override {
        DesktopWalk::SetUp();
        ASSERT_TRUE(bus_.ok()) << "no session bus";
        bus_.serve(program_);
        ASSERT_TRUE(orca_.start()) << "orca did not start:\n" << orca_.log().toStdString();
    }

    // Once orca has dealt with everything before: the keys, and the index of the first thing it
    // says that `matches`; nullopt (and a failure naming what it said) when it says none.
    std::optional<size_t> keysHeard(const QString& keys, const char* what,
                                    const std::function<bool(const QString&)>& matches) {
        if (!orca_.sync(program_.pid())) {
            ADD_FAILURE() << "orca did not deal with the program's events before " << what << ":\n"
                          << orca_.log().toStdString();
            return std::nullopt;
        }
        const size_t from = orca_.mark();
        desktop_.key(keys);
        const auto heard = orca_.waitToHear(matches, from);
        if (!heard) ADD_FAILURE() << what << ": orca said\n" << orca_.saidSince(from).toStdString();
        return heard;
    }

    AccessibilityBus bus_{desktop_.display()};
    Orca orca_{bus_};
};

}  // namespace gui
