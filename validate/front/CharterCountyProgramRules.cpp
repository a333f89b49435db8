// Edit check of the charter county-program attendance record (SciCs): first the record's lines
// (sections A and B), then the days of operation and the per-track lines of ScicsTrack (section
// D). Both halves write into one error recordset and share the handler.

#include <algorithm>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"
#include "vb/Conversion.h"

namespace validate {

namespace {

// ---- the record's lines

struct RecordLine {
    // Printed in messages and captions; the comparison itself uses the column names below.
    const char* Line;  // the line whose value bounds the next one
    // Null for a line that has no Elementary column, such as A-15; the order of its Elementary
    // rule must then be 0.
    const char* Elementary;
    const char* High;
};

// Each line followed by its classroom-based line ("Class" + the column), with the orders of the
// Elementary and the High rule (0: none).
struct ClassroomPair {
    // The full line, whose columns are the upper bound for the classroom-based ones.
    RecordLine Of;
    const char* ClassLine;
    int ElementaryOrder;
    // Not tested for 0 as the Elementary order is, so each entry needs a High column and an order
    // for it.
    int HighOrder;
};

// The orders skip 23, 24, 29, 30 and everything after 41. kBoundedLines and kOtherRules fill those
// places, and across the three tables each number from 1 to 57 occurs once. A new rule therefore
// needs a number that none of the tables uses.
const ClassroomPair kClassroomPairs[] = {
    {{"A-1", "CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh"}, "A-2", 1, 2},
    {{"A-3", "JuvenileHallsHomesCampsElementary", "JuvenileHallsHomesCampsHigh"}, "A-4", 3, 4},
    {{"A-5", "CountyGroupHomeInstitutionPupilsElementary", "CountyGroupHomeInstitutionPupilsHigh"},
     "A-6",
     5,
     6},
    {{"A-7", "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1"}, "A-8", 7, 8},
    {{"A-9", "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2"}, "A-10", 9, 10},
    {{"A-11", "CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3"}, "A-12", 11, 12},
    {{"A-13", "OpportunitySchoolsElementary", "OpportunitySchoolsHigh"}, "A-14", 13, 14},
    {{"A-15", nullptr, "SpecializedSchoolsHigh"}, "A-16", 0, 15},
    {{"A-17", nullptr, "TechAGNationalResourceHigh"}, "A-18", 0, 16},
    {{"A-19", "ADAStudentsOrvSafeElementary", "ADAStudentsOrvSafeHigh"}, "A-20", 17, 18},
    {{"A-21", "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh"}, "A-22", 19, 20},
    {{"A-23", "AllOtherPupilsElementary", "AllOtherPupilsHigh"}, "A-24", 21, 22},
    {{"A-25", "Th5hourADAElementary1", "Th5hourADAHigh1"}, "A-26", 25, 26},
    {{"A-27", "Th6hourADAElementary1", "Th6hourADAHigh1"}, "A-28", 27, 28},
    {{"A-29", "Th5hourADAElementary2", "Th5hourADAHigh2"}, "A-30", 31, 32},
    {{"A-31", "Th6hourADAElementary2", "Th6hourADAHigh2"}, "A-32", 33, 34},
    {{"B-1", "ROCPElementary", "ROCPHigh"}, "B-2", 35, 36},
    {{"B-3", nullptr, "AdultsCorrectionalFacilitiesHigh"}, "B-4", 0, 37},
    {{"B-5", nullptr, "HandicappedAdultsHigh"}, "B-6", 0, 38},
    {{"B-7", nullptr, "AdultsHigh"}, "B-8", 0, 39},
    {{"B-9", nullptr, "ADAIncludedROCPHigh"}, "B-10", 0, 40},
    {{"B-11", nullptr, "ADAIncludedAdultsHigh"}, "B-12", 0, 41},
};

// A line not above the line that bounds it.
struct BoundedLine {
    // The line that is checked and on which the finding is reported.
    RecordLine Line;
    RecordLine BoundedBy;
    int ElementaryOrder;
    // The field name the finding reports, kept apart from the column in the condition. For A-34 it
    // ends in "(1)", so it differs from the name that rule 50 reports for the same column.
    const char* ElementaryField;
    int HighOrder;
    const char* HighField;
    const char* Caption;
};

// The limits form two chains: A-27 is bounded by A-25 and that by A-21, A-31 by A-29 and that by
// A-23. Each link is checked by itself, so with A-21 = 10, A-25 = 12 and A-27 = 11 only the link
// from A-25 to A-21 is broken.
const BoundedLine kBoundedLines[] = {
    {{"A-25", "Th5hourADAElementary1", "Th5hourADAHigh1"},
     {"A-21", "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh"},
     23,
     "Th5hourADAElementary1",
     24,
     "Th5hourADAHigh1",
     "5th hour ADA"},
    {{"A-29", "Th5hourADAElementary2", "Th5hourADAHigh2"},
     {"A-23", "AllOtherPupilsElementary", "AllOtherPupilsHigh"},
     29,
     "Th5hourADAElementary2",
     30,
     "Th5hourADAHigh2",
     "5th hour ADA"},
    {{"A-27", "Th6hourADAElementary1", "Th6hourADAHigh1"},
     {"A-25", "Th5hourADAElementary1", "Th5hourADAHigh1"},
     42,
     "Th6hourADAElementary1",
     43,
     "Th6hourADAHigh1",
     "6th hour ADA"},
    {{"A-31", "Th6hourADAElementary2", "Th6hourADAHigh2"},
     {"A-29", "Th5hourADAElementary2", "Th5hourADAHigh2"},
     44,
     "Th6hourADAElementary2",
     45,
     "Th6hourADAHigh2",
     "6th hour ADA"},
    {{"A-34", "Th8hourADAElementary", "Th8hourADAHigh"},
     {"A-33", "Th7hourADAElementary", "Th7hourADAHigh"},
     46,
     "Th8hourADAElementary(1)",
     48,
     "Th8hourADAHigh(1)",
     "Pupil Hours for 8th Hour"},
};

struct OrderedRule {
    // Used for sorting alone; recordRules drops it once the sequence is settled.
    int Order;
    Rule Of;
};

// Rules that fit neither table pattern. A condition describes the faulty state, so a finding
// belongs to a record for which it is true: 7th hour 5 with A-27 and A-31 both 0 meets rule 47.
// Conditions can overlap: ROC/P 0 with 3 included meets both 52 and 54. Rules 56 and 57 are W, as
// they only point to an amount that may have been left out.
const OrderedRule kOtherRules[] = {
    {47,
     {"A-33", "A", "E",
      "Th7hourADAElementary > 0 AND Th6hourADAElementary1 + Th6hourADAElementary2 = 0",
      "Th7hourADAElementary(2)", "Pupil Hours for 7th Hour",
      "6th Hour Elementary ADA must be reported on line A-27 or A-31 to report 7th Hour Pupil "
      "Hours on line A-33"}},
    {49,
     {"A-33", "B", "E", "Th7hourADAHigh > 0 AND Th6hourADAHigh1 + Th6hourADAHigh2 = 0",
      "Th7hourADAHigh(2)", "Pupil Hours for 7th Hour",
      "6th Hour High ADA must be reported on line A-27 or A-31 to report 7th Hour Pupil Hours on "
      "line A-33"}},
    {50,
     {"A-34", "A", "E", "Th8hourADAElementary > 0 AND Th7hourADAElementary = 0",
      "Th8hourADAElementary", "Pupil Hours for 8th Hour",
      "Elementary 7th Hour Pupil Hours must be reported on line A-33 to report 8th Hour Pupil "
      "Hours on line A-34"}},
    {51,
     {"A-34", "B", "E", "Th8hourADAHigh > 0 AND Th7hourADAHigh = 0", "Th8hourADAHigh",
      "Pupil Hours for 8th Hour",
      "High 7th Hour Pupil Hours must be reported on line A-33 to report 8th Hour Pupil Hours on "
      "line A-34"}},
    {52,
     {"B-9", "B", "E", "ROCPHigh = 0 AND ADAIncludedRocpHigh > 0", "ADAIncludedRocpHigh",
      "ADA included in line B-1 (ROC/P)",
      "You must have ROC/P ADA on Line B-1 to enter ADA - included in Line B-1 (ROC/P)"}},
    {53,
     {"B-11", "B", "E", "AdultsHigh = 0 AND ADAIncludedAdultsHigh > 0", "ADAIncludedAdultsHigh",
      "ADA - included in Line B-7 (Adults)",
      "You must have Adults ADA on Line B-7 to enter ADA - included in Line B-7 (Adults)"}},
    {54,
     {"B-9", "B", "E", "ADAIncludedRocpHigh > ROCPHigh", "ADA included in Line B-9 (ROC/P)(3)",
      "ADA included in Line B-1 (ROC/P)", "Line B-9 must be less than or equal to line B-1"}},
    {55,
     {"B-11", "B", "E", "ADAIncludedAdultsHigh > AdultsHigh",
      "ADA - included in Line B-7 (Adults)(3)", "ADA - included in Line B-7 (Adults)",
      "Line B-11 must be less than or equal to line B-7"}},
    {56,
     {"B-9", "B", "W", "ROCPHigh > 0 AND ADAIncludedROCPHigh = 0", "ADAIncludedROCPHigh(2)",
      "ADA included in line B-1 (ROC/P)",
      "If you have ADA included in Line B-1 (ROC/P) to report, do so on Line B-9"}},
    {57,
     {"B-11", "B", "W", "AdultsHigh > 0 AND ADAIncludedAdultsHigh = 0", "ADAIncludedAdultsHigh(2)",
      "ADA - included in Line B-7 (Adults)",
      "If you have ADA - included in Line B-7 (Adults) to report, do so on Line B-11"}},
};

// Ends without a blank; trackRules adds one where a track name is to follow.
std::string lessOrEqual(const std::string& line, const std::string& bound) {
    return "Line " + line + " must be less than or equal to line " + bound;
}

// The 57 rules in the order they run.
std::vector<Rule> recordRules() {
    // The rules are collected table by table and carry their order along, because the running
    // sequence interleaves the three tables.
    std::vector<OrderedRule> rules;
    for (const ClassroomPair& p : kClassroomPairs) {
        const std::string caption =
            std::string("Classroom-based ADA included in line ") + p.Of.Line;
        const std::string message = lessOrEqual(p.ClassLine, p.Of.Line);
        // Builds one rule for one column. CountySchoolTuitionFundElementary becomes
        // "ClassCountySchoolTuitionFundElementary > CountySchoolTuitionFundElementary", reported
        // on the classroom-based line A-2 under the Class column. It refers to the caption and
        // message of the current pair, so it must not outlive the loop pass.
        auto add = [&](int order, const char* column, const char* level) {
            const std::string classColumn = std::string("Class") + column;
            rules.push_back({order,
                             {p.ClassLine, level, "E", classColumn + " > " + column, classColumn,
                              caption, message}});
        };
        // The test also guards the null Elementary column, which must not reach the string
        // concatenation in add.
        if (p.ElementaryOrder) add(p.ElementaryOrder, p.Of.Elementary, "A");
        add(p.HighOrder, p.Of.High, "B");
    }
    for (const BoundedLine& b : kBoundedLines) {
        const std::string message = lessOrEqual(b.Line.Line, b.BoundedBy.Line);
        // The condition takes the columns of the two lines, while the reported field comes from
        // its own member: order 46 compares Th8hourADAElementary with Th7hourADAElementary and
        // reports "Th8hourADAElementary(1)".
        rules.push_back({b.ElementaryOrder,
                         {b.Line.Line, "A", "E",
                          std::string(b.Line.Elementary) + " > " + b.BoundedBy.Elementary,
                          b.ElementaryField, b.Caption, message}});
        rules.push_back(
            {b.HighOrder,
             {b.Line.Line, "B", "E", std::string(b.Line.High) + " > " + b.BoundedBy.High,
              b.HighField, b.Caption, message}});
    }
    // Copied, not moved, so the constant table stays intact.
    rules.insert(rules.end(), std::begin(kOtherRules), std::end(kOtherRules));
    // std::sort does not keep equal elements in their original sequence, so two rules with the
    // same order would run in an unspecified one; the distinct numbers rule that out.
    std::sort(rules.begin(), rules.end(),
              [](const OrderedRule& a, const OrderedRule& b) { return a.Order < b.Order; });
    std::vector<Rule> ordered;
    // Moving is fine here, since the sorted list is local and not read again.
    for (OrderedRule& r : rules) ordered.push_back(std::move(r.Of));
    return ordered;
}

// ---- the tracks

struct TrackPair {
    int Line;  // the program line; its classroom-based twin is the next line
    // Column of the program line; "Class" in front of it gives the classroom-based column, so both
    // must exist in SciCsTrack.
    const char* Column;
    const char* Caption;
};

// Lines go up in twos from 3 to 45, since each entry also takes up the even line after it;
// together they cover D-3 to D-46. The rules run in this sequence.
const TrackPair kTrackPairs[] = {
    {3, "CtySchlTutFund", "County School Tuition Fund"},
    {5, "JuvHallsHomes", "Juvenile halls, Homes and Camps"},
    {7, "CtyGrpHome", "County Group Home and Institution Pupils"},
    {9, "CommSchlProbation",
     "Community Schools Pupils - Probation referred or on probation or parole [E.C. 1981(c)(1) "
     "and (2) and E.C. 1982]"},
    {11, "CommSchlPup",
     "Community Schools Pupils - Pupils expelled under E.C. 48915(c), E.C. 1981(c)(3), and "
     "1982.5"},
    {13, "CommSchlPupHomeless", "Community Schools Pupils - Homeless [E.C. 1981(d)]"},
    {15, "Opportunity", "Opportunity Schools and Full-day Opportunity Classes"},
    {17, "SpecializedSchool", "Specialized Schools"},
    {19, "Technical", "Technical, Agricultural and Natural Resource COnservation Schools"},
    {21, "OrvSafe", "Orv-SAFE"},
    {23, "CDSMandExp", "Community Day School - Mandatory Expelled"},
    {25, "CDSAllOtherPupil", "Community Day School - All other pupils"},
    {27, "CDSMandExp5thHr", "Community Day School - Mandatory expelled - 5th hour ADA"},
    {29, "CDSMandExp6thHr", "Community Day School - Mandatory expelled - 6th hour ADA"},
    {31, "CDSAllOtherPupil5thHr", "Community Day School - all other - 5th hour ADA"},
    {33, "CDSAllOtherPupil6thHr", "Community Day School - all other - 6th hour ADA"},
    {35, "ROCP", "Regional Occupational Centers/Programs[E.C. 52314.5]"},
    {37, "AdultsCorr", "Adults in Correctional Facilities [E.C. 1909]"},
    {39, "HandicappedAdults", "Handicapped Adults [E.C. 52616.21]"},
    {41, "Adults", "Adults [E.C. 52616.21]"},
    {43, "OrvWorksROCP", "OrvWORKS ROC/P ADA"},
    {45, "OrvWorksAdults", "OrvWORKS Adult ADA"},
};

constexpr const char* kSchoolDays = "Number of school days from July 1 through June 30";
// Shared by D-1 and D-2. Only D-2 gets a blank at the end, to set it apart from the track name
// that follows.
constexpr const char* kSchoolDaysMessage =
    "Number of school days cannot equal zero nor exceed the number of days in a year";

// Rule D-2 and the 22 pairs, for a row of a multi-track school.
std::vector<Rule> trackRules() {
    // Both ends are allowed: 1 and 365 pass, 0 and 366 are reported.
    std::vector<Rule> rules = {{"D-2", "A", "E", "NumberOfSchDayMT < 1 OR NumberOfSchDayMT > 365",
                                "NumberOfSchDaymT", kSchoolDays,
                                std::string(kSchoolDaysMessage) + " "}};
    for (const TrackPair& p : kTrackPairs) {
        const std::string line = std::to_string(p.Line);
        // Unlike the record's pairs, the finding is placed on the program line and its column,
        // while the message names both lines. The first entry gives D-3 with "ClassCtySchlTutFund
        // > CtySchlTutFund" and "Line D-4 must be less than or equal to line D-3".
        rules.push_back({"D-" + line, "A", "E", std::string("Class") + p.Column + " > " + p.Column,
                         p.Column, p.Caption,
                         lessOrEqual("D-" + std::to_string(p.Line + 1), "D-" + line) + " "});
    }
    return rules;
}

// The letter that names a track in a message.
std::string trackLetter(const vb::Variant& trackNumber) {
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        // Track 1 is A and track 4 is D. A number that matches none of the four falls through to
        // E, so 5 and 6 share that letter.
        if (vb::Variant::Eq(trackNumber, vb::Variant::Long(i + 1)).truthy()) return kLetters[i];
    }
    return "E";
}

void applyTrackRules(RuleSetContext& ctx) {
    // Both tables are built on the first call and reused afterwards, so they may hold nothing that
    // depends on a record; what varies per track goes into the options.
    static const RuleTable singleTrack(
        {{"D-1", "A", "E", "NumberOfSchDayST < 1 OR NumberOfSchDayST > 365", "NumberOfSchDayST",
          kSchoolDays, kSchoolDaysMessage}});
    static const RuleTable multiTrack(trackRules());

    // The record's own year only, and a fixed order: a single track (0) comes before the others.
    const auto tracks = ctx.Query(
        "SELECT * FROM  SciCsTrack\rWHERE Fiscal_Year= ?\r AND Period_ID= ?\r AND County_ID=?\r "
        "AND School_District_ID=?\r AND School_ID=?\rORDER BY TrackNumber",
        ctx.KeyValues());
    // Without track rows neither the days nor the program lines are checked, and no finding says
    // so. It also keeps MoveFirst off an empty recordset.
    if (IsEmpty(*tracks)) return;

    // A track finding names its track in the message only: no key values.
    for (tracks->MoveFirst(); !tracks->IsEOF(); tracks->MoveNext()) {
        // Made anew for each row, so one track's suffix cannot carry over to the next.
        RuleTable::Options options;
        options.Keys = KeyFields::None;
        const vb::Variant trackNumber = tracks->Value("TrackNumber");
        // Track number 0 marks a single-track school, which has its own day column and only rule
        // D-1. Its message gets no suffix, as there is no track to tell apart.
        if (vb::Variant::Eq(trackNumber, vb::Variant::Long(0)).truthy()) {
            singleTrack.Apply(ctx, *tracks, options);
            return;  // rows after a single track are not examined
        }
        // Track 2 ends its messages in "Track - B". With the key values left out, this is what
        // tells the same finding on two tracks apart.
        options.MessageSuffix = "Track - " + trackLetter(trackNumber);
        multiTrack.Apply(ctx, *tracks, options);
    }
}

}  // namespace

// Checks the handed-over record and its stored tracks in one run. RunRuleSet supplies the context
// and the callback fills it: the first table is applied to the context's own record, the second
// half fetches the tracks with the context's key values. Record findings therefore come before
// track findings, and an exception in the first half means the tracks are not looked at.
std::shared_ptr<ado::Recordset> ValidateSCICS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                              const ParamCollectionPtr& Params) {
    return RunRuleSet({"Sci_Cs"}, CurrentValues, Params, [](RuleSetContext& ctx) {
        // The 57 rules are assembled and sorted once, on the first run, and shared by later runs.
        static const RuleTable lines(recordRules());
        lines.Apply(ctx);
        applyTrackRules(ctx);
    });
}

}  // namespace validate
