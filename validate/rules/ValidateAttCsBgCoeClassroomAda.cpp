// The classroom-based ADA checks of one allocation row of the county office charter block grant
// screen: lines in six groups of five grade spans, each odd line followed by its
// classroom-based part (column A kindergarten to grade 8, column B grades 9 to 12).

#include "ado/Recordset.h"
#include "validate/front/RuleTable.h"
#include "validate/rules/ValidateATTCOECHCCSE.h"

namespace validate {

namespace {

// Holds the thirty upper-bound checks as data, so that ValidateAttCsBgCoeClassroomAda contains no
// comparison of its own. An entry gives the line, the column, the severity "E", the condition, the
// field the finding points to, the line's description and the message. The condition states the
// violation, not the requirement: it is true when the classroom-based part is strictly greater
// than its total, so equal amounts pass. With 12.50 in KClassRoomADAElem and 12.40 in
// KindergartenElementary the A-2 condition holds; with 12.40 in both it does not.
const RuleTable& allocationRules() {
    static const RuleTable rules({
        {"A-2", "A", "E", "KClassRoomADAElem > KindergartenElementary", "KClassRoomADAElem",
         "Classroom-based ADA included in line A-1",
         "Line A-2 must be less than or equal to line A-1"},
        {"A-4", "A", "E", "G1to3ClassRoomADAElem > Grades1to3Elementary", "G1to3ClassRoomADAElem",
         "Classroom-based ADA included in line A-3",
         "Line A-4 must be less than or equal to line A-3"},
        {"A-6", "A", "E", "G4to6ClassRoomADAElem > Grades4to6Elementary", "G4to6ClassRoomADAElem",
         "Classroom-based ADA included in line A-5",
         "Line A-6 must be less than or equal to line A-5"},
        {"A-8", "A", "E", "G7to8ClassRoomADAElem > Grades7to8Elementary", "G7to8ClassRoomADAElem",
         "Classroom-based ADA included in line A-7",
         "Line A-8 must be less than or equal to line A-7"},
        {"A-10", "B", "E", "G9to12ClassRoomADAHigh > Grades9to12High", "G9to12ClassRoomADAHigh",
         "Classroom-based ADA included in line A-9",
         "Line A-10 must be less than or equal to line A-9"},
        {"A-12", "A", "E", "ClassAdaKExYrSdc > AdaKExYrSdc", "ClassAdaKExYrSdc",
         "Classroom-based ADA included in line A-11",
         "Line A-12 must be less than or equal to line A-11"},
        {"A-14", "A", "E", "ClassAda1to3ExYrSdc > Ada1to3ExYrSdc", "ClassAda1to3ExYrSdc",
         "Classroom-based ADA included in line A-13",
         "Line A-14 must be less than or equal to line A-13"},
        {"A-16", "A", "E", "ClassAda4to6ExYrSdc > Ada4to6ExYrSdc", "ClassAda4to6ExYrSdc",
         "Classroom-based ADA included in line A-15",
         "Line A-16 must be less than or equal to line A-15"},
        {"A-18", "A", "E", "ClassAda7to8ExYrSdc > Ada7to8ExYrSdc", "ClassAda7to8ExYrSdc",
         "Classroom-based ADA included in line A-17",
         "Line A-18 must be less than or equal to line A-17"},
        {"A-20", "B", "E", "ClassAda9to12ExYrSdc > Ada9to12ExYrSdc", "ClassAda9to12ExYrSdc",
         "Classroom-based ADA included in line A-19",
         "Line A-20 must be less than or equal to line A-19"},
        {"A-22", "A", "E", "ClassAdaKExYrSpEd56366 > AdaKExYrSpEd56366", "ClassAdaKExYrSpEd56366",
         "Classroom-based ADA included in line A-21",
         "Line A-22 must be less than or equal to line A-21"},
        {"A-24", "A", "E", "ClassAda1to3ExYrSpEd56366 > Ada1to3ExYrSpEd56366",
         "ClassAda1to3ExYrSpEd56366", "Classroom-based ADA included in line A-23",
         "Line A-24 must be less than or equal to line A-23"},
        {"A-26", "A", "E", "ClassAda4to6ExYrSpEd56366 > Ada4to6ExYrSpEd56366",
         "ClassAda4to6ExYrSpEd56366", "Classroom-based ADA included in line A-25",
         "Line A-26 must be less than or equal to line A-25"},
        {"A-28", "A", "E", "ClassAda7to8ExYrSpEd56366 > Ada7to8ExYrSpEd56366",
         "ClassAda7to8ExYrSpEd56366", "Classroom-based ADA included in line A-27",
         "Line A-28 must be less than or equal to line A-27"},
        {"A-30", "B", "E", "ClassAda9to12ExYrSpEd56366 > Ada9to12ExYrSpEd56366",
         "ClassAda9to12ExYrSpEd56366", "Classroom-based ADA included in line A-29",
         "Line A-30 must be less than or equal to line A-29"},
        {"A-32", "A", "E", "ClassAdaKExYrSpEd56836 > AdaKExYrSpEd56836", "ClassAdaKExYrSpEd56836",
         "Classroom-based ADA included in line A-31",
         "Line A-32 must be less than or equal to line A-31"},
        {"A-34", "A", "E", "ClassAda1to3ExYrSpEd56836 > Ada1to3ExYrSpEd56836",
         "ClassAda1to3ExYrSpEd56836", "Classroom-based ADA included in line A-33",
         "Line A-34 must be less than or equal to line A-33"},
        {"A-36", "A", "E", "ClassAda4to6ExYrSpEd56836 > Ada4to6ExYrSpEd56836",
         "ClassAda4to6ExYrSpEd56836", "Classroom-based ADA included in line A-35",
         "Line A-36 must be less than or equal to line A-35"},
        {"A-38", "A", "E", "ClassAda7to8ExYrSpEd56836 > Ada7to8ExYrSpEd56836",
         "ClassAda7to8ExYrSpEd56836", "Classroom-based ADA included in line A-37",
         "Line A-38 must be less than or equal to line A-37"},
        {"A-40", "B", "E", "ClassAda9to12ExYrSpEd56836 > Ada9to12ExYrSpEd56836",
         "ClassAda9to12ExYrSpEd56836", "Classroom-based ADA included in line A-39",
         "Line A-40 must be less than or equal to line A-39"},
        {"A-42", "A", "E", "ClassAdaKNpsLci > AdaKNpsLci", "ClassAdaKNpsLci",
         "Classroom-based ADA included in line A-41",
         "Line A-42 must be less than or equal to line A-41"},
        {"A-44", "A", "E", "ClassAda1to3NpsLci > Ada1to3NpsLci", "ClassAda1to3NpsLci",
         "Classroom-based ADA included in line A-43",
         "Line A-44 must be less than or equal to line A-43"},
        {"A-46", "A", "E", "ClassAda4to6NpsLci > Ada4to6NpsLci", "ClassAda4to6NpsLci",
         "Classroom-based ADA included in line A-45",
         "Line A-46 must be less than or equal to line A-45"},
        {"A-48", "A", "E", "ClassAda7to8NpsLci > Ada7to8NpsLci", "ClassAda7to8NpsLci",
         "Classroom-based ADA included in line A-47",
         "Line A-48 must be less than or equal to line A-47"},
        {"A-50", "B", "E", "ClassAda9to12NpsLci > Ada9to12NpsLci", "ClassAda9to12NpsLci",
         "Classroom-based ADA included in line A-49",
         "Line A-50 must be less than or equal to line A-49"},
        {"A-52", "A", "E", "ClassAdaKNps > AdaKNps", "ClassAdaKNps",
         "Classroom-based ADA included in line A-51",
         "Line A-52 must be less than or equal to line A-51"},
        {"A-54", "A", "E", "ClassAda1to3Nps > Ada1to3Nps", "ClassAda1to3Nps",
         "Classroom-based ADA included in line A-53",
         "Line A-54 must be less than or equal to line A-53"},
        {"A-56", "A", "E", "ClassAda4to6Nps > Ada4to6Nps", "ClassAda4to6Nps",
         "Classroom-based ADA included in line A-55",
         "Line A-56 must be less than or equal to line A-55"},
        {"A-58", "A", "E", "ClassAda7to8Nps > Ada7to8Nps", "ClassAda7to8Nps",
         "Classroom-based ADA included in line A-57",
         "Line A-58 must be less than or equal to line A-57"},
        {"A-60", "B", "E", "ClassAda9to12Nps > Ada9to12Nps", "ClassAda9to12Nps",
         "Classroom-based ADA included in line A-59",
         "Line A-60 must be less than or equal to line A-59"},
    });
    // The table is a function-local static: built on the first call, then shared by later ones, so
    // the reference stays valid after the return. It is const and holds nothing about a particular
    // row; what belongs to one row has to come in through the options.
    return rules;
}

}  // namespace

// Checks just the row allocation stands on; it neither moves the recordset nor loops over it, so
// the caller positions it first and calls once per row. Findings go to ctx, nothing is returned,
// and an exception is not caught here but reaches the caller.
void ValidateAttCsBgCoeClassroomAda(RuleSetContext& ctx, ado::Recordset& allocation) {
    RuleTable::Options options;
    // The allocation rows name no record of their own: findings keep Null keys and tell the
    // districts of residence apart.
    options.Keys = KeyFields::None;
    // The callback must be set before Apply, which receives the finished options. It captures ctx
    // and allocation by reference, which is sound because options is a local that ends with this
    // call; a copy kept longer would hold dangling references.
    options.AfterFinding = [&] {
        // The residence is read from the allocation row when the callback runs, so allocation must
        // still stand on the checked row then. County and district are written as a pair, and two
        // findings from one row, say on A-2 and A-30, carry the same pair and differ by their
        // line.
        ctx.Errors().setValue("Res_County_ID", allocation.Value("RES_COUNTY_ID"));
        ctx.Errors().setValue("Res_School_District_ID", allocation.Value("RES_SCHOOL_DISTRICT_ID"));
    };
    allocationRules().Apply(ctx, allocation, options);
}

}  // namespace validate
