// ComponentStatus and CalculateTable against the demo configuration, with stand-in components
// (and the staged ones, when the build has made them) in a temporary registry.
#include <filesystem>

#include "DataFixture.h"
#include "app/data/ProgramFolder.h"
#include "app/data/modValidationCalculation.h"
#include "support/StagedComponents.h"

namespace {

using apptest::DataTest;

// Checks how ComponentStatus turns the ComponentConfiguration rows of a year and period into two
// program identifiers, and how CalculateTable then works with them. The order matters:
// ComponentStatus leaves the identifiers in appState, and CalculateTable creates its object from
// the calculation one. An identifier passes only if the component registry knows it and the
// component can be used. What the user would see is judged by the message box the scripted
// presenter records, and a test that expects a box queues its answer before the call.
class ComponentTest : public DataTest {
  protected:
    // The one exclamation box ComponentStatus shows.
    void expectBox(const std::string& text) {
        // Exactly one box: several findings must share it. A failed ASSERT also leaves this helper
        // before last() is asked for a call that does not exist.
        ASSERT_EQ(presenter_.calls().size(), 1u);
        const auto& call = presenter_.last();
        EXPECT_EQ(call.kind, forms::ScriptedPresenter::Kind::MsgBox);
        EXPECT_EQ(call.text.toStdString(), text);
        EXPECT_EQ(call.buttons, forms::vbExclamation | forms::vbOKOnly);
        EXPECT_EQ(call.title, forms::appTitle());
    }
    ado::RecordsetPtr rowsWithConn() {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Fields().Append("CONN", ado::adVarWChar, 255, ado::adFldIsNullable);
        rs->Open();
        rs->AddNew();
        rs->Update();
        return rs;
    }
};

TEST_F(ComponentTest, BothRegisteredComponentsPassAndTheirIdentifiersAreKept) {
    registerTestComponents();
    for (int period : {1, 2, 3}) EXPECT_TRUE(app::ComponentStatus(2004, period)) << period;
    EXPECT_TRUE(presenter_.calls().empty());
    // Each call of the loop sets the identifiers anew, so these are the ones for period 3.
    EXPECT_EQ(app::appState().gstrValidateProgID, "OSBValidate2004P2.clsValidate");
    EXPECT_EQ(app::appState().gstrCalculateProgID, "OSBCalculate2004P2.clsCalculate");
}

TEST_F(ComponentTest, StagedComponentsPassTheDemoConfiguration) {
    const auto stage = std::filesystem::path(RW_STAGE_DIR);
    const auto calc = stage / "OSBCalculate2004P2.so";
    const auto validate = stage / "OSBValidate2004P2.so";
    // Both libraries are needed. Where the build has not made them the test is skipped, so that a
    // partial build does not count as a failure.
    if (!std::filesystem::exists(calc) || !std::filesystem::exists(validate)) {
        GTEST_SKIP() << "the staged components are not built";
    }
    rwtest::registerStagedComponents();
    EXPECT_TRUE(app::ComponentStatus(2004, 3));
    EXPECT_TRUE(presenter_.calls().empty());
}

TEST_F(ComponentTest, NoConfigurationRowsGiveBothLinesInOneBox) {
    registerTestComponents();
    presenter_.answerMsgBox(forms::vbOK);
    // No rows exist for 1999. Both identifiers end up empty, and each missing kind adds its own
    // line, closed by a carriage return, to the one box.
    EXPECT_FALSE(app::ComponentStatus(1999, 3));
    expectBox(
        "No Validation Component defined in database\r"
        "No Calculation Component defined in database\r");
    EXPECT_TRUE(app::appState().gstrValidateProgID.empty());
    EXPECT_TRUE(app::appState().gstrCalculateProgID.empty());

    // Without this the box from ComponentStatus would be counted again in the next expectBox.
    presenter_.clear();
    presenter_.answerMsgBox(forms::vbOK);
    ado::RecordsetPtr rs = rowsWithConn();
    // The empty calculation identifier left by the call above is what makes the object impossible
    // to create.
    EXPECT_FALSE(app::CalculateTable("ATT_SD", rs, nullptr));
    expectBox("Cannot create calculation object");
}

TEST_F(ComponentTest, NamesOutsideTheRegistryAreNotPresent) {
    struct Case {
        const char* what;
        std::string validateName;  // as stored, blanks included
        bool registered;
        std::string box;  // empty: passes
        std::string validateProgID;
    };
    // The identifier is built from the name without its trailing blanks, but the message quotes
    // the name as stored: two blanks from the row and one before "not present" give three.
    const Case cases[] = {
        {"unregistered", "OSBValidate2004P2", false, "OSBValidate2004P2 not present\r",
         "OSBValidate2004P2.clsValidate"},
        {"trailing blanks", "OSBValidate2004P2  ", true, "", "OSBValidate2004P2.clsValidate"},
        {"trailing blanks, unregistered", "OSBValidate2004P2  ", false,
         "OSBValidate2004P2   not present\r", "OSBValidate2004P2.clsValidate"},
        {"no interface", "Plain", true, "Plain not present\r", "Plain.clsValidate"},
        {"a path", "../../tmp/x", true, "../../tmp/x not present\r", "../../tmp/x.clsValidate"},
    };
    // The calculation component stays registered throughout, so each box names only the validation
    // one.
    com::Registry::add("OSBCalculate2004P2.clsCalculate", RW_TEST_COMPONENTS);
    // Being registered is not enough: the library is there, but it offers no usable class under
    // this name, so Plain is still reported as not present.
    com::Registry::add("Plain.clsValidate", RW_TEST_COMPONENTS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.registered) {
            com::Registry::add("OSBValidate2004P2.clsValidate", RW_TEST_COMPONENTS);
        } else {
            // The registry keeps its entries from one case to the next, so the third case has to
            // take out what the second one added.
            com::Registry::remove("OSBValidate2004P2.clsValidate");
        }
        execute("UPDATE ComponentConfiguration SET ComponentName = '" + c.validateName +
                "' WHERE ComponentTypeID = 2 AND Period_ID = 3");
        presenter_.clear();
        if (!c.box.empty()) presenter_.answerMsgBox(forms::vbOK);
        // The status is true exactly in the cases that expect no box.
        EXPECT_EQ(app::ComponentStatus(2004, 3), c.box.empty());
        // A component not present: the box ends with how to register the components.
        if (!c.box.empty())
            expectBox(c.box +
                      "\rTo register the components for this user, run in the program's "
                      "folder\r" +
                      app::ProgramFolder().toStdString() +
                      ":\r./rwregsvr OSBCalculate2004P2.so OSBValidate2004P2.so");
        // The identifier is stored even when its component turns out not to be present.
        EXPECT_EQ(app::appState().gstrValidateProgID, c.validateProgID);
        EXPECT_EQ(app::appState().gstrCalculateProgID, "OSBCalculate2004P2.clsCalculate");
    }
}

TEST_F(ComponentTest, OfTwoRowsOfOneKindTheFirstStoredIsUsed) {
    registerTestComponents();
    // A second row of type 1, the calculation kind, for the same year and period. "Second" is not
    // registered, so picking it would change the identifier and fail the status as well.
    execute(
        "INSERT INTO ComponentConfiguration (ComponentTypeID, ComponentName, Fiscal_Year, "
        "Period_ID) VALUES (1, 'Second', 2004, 3)");
    EXPECT_TRUE(app::ComponentStatus(2004, 3));
    EXPECT_EQ(app::appState().gstrCalculateProgID, "OSBCalculate2004P2.clsCalculate");
}

TEST_F(ComponentTest, AFailureOfTheQueryIsAnUnknownError) {
    // Without the holder the query raises error 91, object variable not set. ComponentStatus turns
    // it into a box with that number and returns false instead of letting it out.
    app::appState().gAdoUtils.reset();
    presenter_.answerMsgBox(forms::vbOK);
    EXPECT_FALSE(app::ComponentStatus(2004, 3));
    expectBox("Unknown Error in ComponentStatus - 91");
}

TEST_F(ComponentTest, CalculateHandsOverTheSharedConnectionsOwnString) {
    registerTestComponents();
    // Has to succeed first, since CalculateTable relies on the identifier it stores.
    ASSERT_TRUE(app::ComponentStatus(2004, 3));
    ado::RecordsetPtr rs = rowsWithConn();
    const ado::RecordsetPtr before = rs;
    // The old text shows that a successful call empties the note and does not merely leave it
    // alone.
    std::string note = "stale";
    EXPECT_TRUE(app::CalculateTable("ATT_SD", rs, nullptr, &note));
    EXPECT_EQ(rs, before);
    EXPECT_TRUE(note.empty());
    // The call may leave the recordset on another position, so the row is sought again before it
    // is read.
    rs->MoveFirst();
    EXPECT_EQ(vb::CStr(rs->Value("CONN")), app::adoUtils().Conn()->ConnectionString());

    // False and raised answers reach the caller with what the component said; no box.
    EXPECT_FALSE(app::CalculateTable("FAIL", rs, nullptr, &note));
    EXPECT_EQ(note, "FAIL is not built yet");
    // An error raised in the component becomes False and a note with number and text; it does not
    // go on to the caller as an error.
    EXPECT_FALSE(app::CalculateTable("RAISE", rs, nullptr, &note));
    EXPECT_EQ(note, "Error 11: Division by zero");
    EXPECT_TRUE(presenter_.calls().empty());
}

}  // namespace
