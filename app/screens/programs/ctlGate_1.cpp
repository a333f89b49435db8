/*
 * Describes a page with one statement, one line label and a single check box, and hands that
 * description to EntryPage, which builds the controls from it. The box is later found again by its
 * name, so no pointer to it is kept here.
 */
#include "app/screens/programs/ctlGate_1.h"

namespace app {

namespace {

using forms::entry::LabelSpec;

constexpr const char* kStatement =
    "By checking the box at A-1, the submitting LEA hereby certifies that its GATE plan has been "
    "approved by the State Board of Education and it is participating in the GATE program "
    "consistent with the approved plan";
constexpr const char* kBoxTip =
    "By checking the box at A-1, the submitting LEA hereby certifies that its GATE plan has been "
    "approved by the State Board of Education and it is participating in the GATE program "
    "consistent with the approved plan:";

}  // namespace

// Static, because the constructor calls it before the base object exists.
forms::entry::PageSpec ctlGate_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlGate_1");
    spec.width = 10200;
    spec.height = 3000;
    spec.contentWidth = 9000;
    spec.contentHeight = 1800;
    // The statement serves as both caption and tip of the first label; the box has its own copy
    // ending in a colon.
    spec.labels = {
        {"lblFields", -1, kStatement, 180, 540, 5445, 900, kStatement},
        {"lblFields1", -1, "A-1", 6585, 540, 600, 300, "", LabelSpec::Bold},
    };
    // Tag "chk": the row binding treats it as a check box (1 ticked, 0 cleared).
    spec.checks = {{"txtGateParticipation", 7320, 540, "chk", 11, kBoxTip}};
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.pageLeftAtLeftEdge = false;
    spec.frame.wholeBoxIntoView = false;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    // The box's tab index lies beyond the exit sentinel's.
    spec.frame.exitTabIndex = 10;
    // Nothing on the page follows the LEA.
    spec.leaRules.clear();
    return spec;
}

ctlGate_1::ctlGate_1(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

// The name must match the one given in Spec's checks.
forms::CheckBox* ctlGate_1::txtGateParticipation() const {
    return Check(QStringLiteral("txtGateParticipation"));
}

}  // namespace app
