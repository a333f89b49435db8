/*
 * Builds the column-name tables once each, on the first call of the function that owns them, and
 * hands out const references to that one copy for the rest of the run. Names that follow a pattern
 * are put together in code, and irregular ones are written out. The table of school totals is
 * derived from three of the pair tables, so a change to a pair there also changes the sums formed
 * from it. Order carries meaning throughout: a reported column and its classroom twin share a
 * position, and the regular kind comes first in its grade span.
 */
#include "calc/charter/CharterColumns.h"
#include "interfaces/SciCsLines.h"

namespace calc::charter {

namespace {

// Keeps the order of the pairs, as classroomOf does, so entry i of one list is the twin of entry i
// of the other.
Columns reportedOf(const std::vector<ColumnPair>& pairs) {
    Columns c;
    for (const auto& p : pairs) c.push_back(p.reported);
    return c;
}
Columns classroomOf(const std::vector<ColumnPair>& pairs) {
    Columns c;
    for (const auto& p : pairs) c.push_back(p.classroom);
    return c;
}
Columns named(std::initializer_list<const char*> names) {
    return Columns(names.begin(), names.end());
}

}  // namespace

const std::vector<std::string>& gradeSpanStems() {
    // The same five stems, in the same order, open revenueLimitStems; a change to a grade span
    // belongs in both.
    static const std::vector<std::string> stems = {"KinderADA", "G1to3ADA", "G4to6ADA", "G7to8ADA",
                                                   "G9to12ADA"};
    return stems;
}

const std::vector<std::string>& revenueLimitStems() {
    // Five grade spans, six special education stems and the same six again with "Ext" in front
    // make seventeen. Within special education each E stem is followed directly by its H stem.
    static const std::vector<std::string> stems = {
        "KinderADA",        "G1to3ADA",          "G4to6ADA",          "G7to8ADA",
        "G9to12ADA",        "SpEdSDClassE",      "SpEdSDClassH",      "SpEdNpNs56366E",
        "SpEdNpNs56366H",   "SpEdNpNs56836E",    "SpEdNpNs56836H",    "ExtSpEdSDClassE",
        "ExtSpEdSDClassH",  "ExtSpEdNpNs56366E", "ExtSpEdNpNs56366H", "ExtSpEdNpNs56836E",
        "ExtSpEdNpNs56836H"};
    return stems;
}

const std::vector<ColumnPair>& sciCsPrograms() {
    // The lambda runs only on the first call. Order and number of the pairs come straight from
    // kSciCsLines, so a line added there appears here with its twin and also enters the "Scics"
    // sums of schoolAdaTables.
    static const std::vector<ColumnPair> pairs = [] {
        std::vector<ColumnPair> p;
        for (const char* name : interfaces::kSciCsLines)
            p.push_back({name, std::string("Class") + name});
        return p;
    }();
    return pairs;
}

const std::vector<ColumnPair>& attCoeChcCsePairs() {
    static const std::vector<ColumnPair> pairs = [] {
        std::vector<ColumnPair> p;
        // These eight twins follow the plain rule of "Class" before the full name, so
        // "SpecialDayClassHigh" pairs with "ClassSpecialDayClassHigh".
        for (const char* name :
             {"CountyCommunitySchoolsElemantary", "CountyCommunitySchoolsHigh",
              "SpecialDayClassElementary", "SpecialDayClassHigh",
              "SpecialDayClassExtendedYearElementary", "SpecialDayClassExtendedYearHigh",
              "NonPublicSchoolsLicensedChildrenInstitutionElementary",
              "NonPublicSchoolsLicensedChildrenInstitutionHigh"})
            p.push_back({name, std::string("Class") + name});
        // The two extended lines have twins of a shorter name.
        p.push_back({"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
                     "ClassNPSLCIElementaryExtended"});
        p.push_back(
            {"NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "ClassNPSLCIHighExtended"});
        // Back to the plain rule for the last four, which brings the table to 8 + 2 + 4 = 14
        // pairs.
        for (const char* name :
             {"SpEdNpNs56366Elem", "SpEdNpNs56366High", "SpEdExtYr56366Elem", "SpEdExtYr56366High"})
            p.push_back({name, std::string("Class") + name});
        return p;
    }();
    return pairs;
}

const std::vector<std::vector<ColumnPair>>& attCsBgCoeSpans() {
    // The closing digit of a short name numbers the kind, not a grade: "G1to32" is kind 2 of the
    // span 1 to 3. The regular pair must stay first in its span, because schoolAdaTables tells
    // regular from extended year by position alone.
    static const std::vector<std::vector<ColumnPair>> spans = {
        {{"KindergartenElementary", "KClassRoomADAElem"},
         {"Kinder2", "ClassKinder2"},
         {"Kinder3", "ClassKinder3"},
         {"Kinder4", "ClassKinder4"}},
        {{"Grades1to3Elementary", "G1to3ClassRoomADAElem"},
         {"G1to32", "ClassG1to32"},
         {"G1to33", "ClassG1to33"},
         {"G1to34", "ClassG1to34"}},
        {{"Grades4to6Elementary", "G4to6ClassRoomADAElem"},
         {"G4to62", "ClassG4to62"},
         {"G4to63", "ClassG4to63"},
         {"G4to64", "ClassG4to64"}},
        {{"Grades7to8Elementary", "G7to8ClassRoomADAElem"},
         {"G7to82", "ClassG7to82"},
         {"G7to83", "ClassG7to83"},
         {"G7to84", "ClassG7to84"}},
        {{"Grades9to12High", "G9to12ClassRoomADAHigh"},
         {"G9to122", "ClassG9to122"},
         {"G9to123", "ClassG9to123"},
         {"G9to124", "ClassG9to124"}},
    };
    return spans;
}

const std::vector<std::vector<ColumnPair>>& attCsBgCoeAdaSpans() {
    static const std::vector<std::vector<ColumnPair>> spans = [] {
        // Only the regular columns have names that need writing out; the span text is the middle
        // part from which the other three names are formed.
        const struct {
            const char* regular;
            const char* regularClass;
            const char* span;
        } rows[] = {{"KindergartenElementary", "KClassRoomADAElem", "K"},
                    {"Grades1to3Elementary", "G1to3ClassRoomADAElem", "1to3"},
                    {"Grades4to6Elementary", "G4to6ClassRoomADAElem", "4to6"},
                    {"Grades7to8Elementary", "G7to8ClassRoomADAElem", "7to8"},
                    {"Grades9to12High", "G9to12ClassRoomADAHigh", "9to12"}};
        std::vector<std::vector<ColumnPair>> s;
        for (const auto& r : rows) {
            std::vector<ColumnPair> kinds = {{r.regular, r.regularClass}};
            for (const char* kind : {"ExYrSdc", "ExYrSpEd56366", "ExYrSpEd56836"}) {
                // Span "1to3" with kind "ExYrSdc" gives "Ada1to3ExYrSdc" and the twin
                // "ClassAda1to3ExYrSdc".
                const std::string name = std::string("Ada") + r.span + kind;
                kinds.push_back({name, "Class" + name});
            }
            s.push_back(std::move(kinds));
        }
        return s;
    }();
    return spans;
}

const std::vector<SchoolAdaTable>& schoolAdaTables() {
    // Calls the pair functions while its own static is being built, so they are ready in time
    // whatever is called first. None of them may call back here, since re-entering the
    // initialization of a static is undefined behavior.
    static const std::vector<SchoolAdaTable> tables = [] {
        std::vector<SchoolAdaTable> t;
        // These lines have no regular and extended-year split, so the same single group serves the
        // year and the period.
        const Columns sciR = reportedOf(sciCsPrograms()), sciC = classroomOf(sciCsPrograms());
        t.push_back({"Scics", {sciR}, {sciC}, {sciR}, {sciC}});

        // The year groups follow attCoeChcCsePairs by themselves, but the period groups below are
        // written out by hand. A pair added there must be entered in them as well, or the period
        // sums leave it out.
        const Columns chcR = reportedOf(attCoeChcCsePairs());
        const Columns chcC = classroomOf(attCoeChcCsePairs());
        // Over one period the lines come in a regular and an extended-year group each.
        t.push_back(
            {"AttCoeCHCcSe",
             {chcR},
             {chcC},
             {named({"CountyCommunitySchoolsElemantary", "CountyCommunitySchoolsHigh",
                     "SpecialDayClassElementary", "SpecialDayClassHigh",
                     "NonPublicSchoolsLicensedChildrenInstitutionElementary",
                     "NonPublicSchoolsLicensedChildrenInstitutionHigh", "SpEdNpNs56366Elem",
                     "SpEdNpNs56366High"}),
              named({"SpecialDayClassExtendedYearElementary", "SpecialDayClassExtendedYearHigh",
                     "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
                     "NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
                     "SpEdExtYr56366Elem", "SpEdExtYr56366High"})},
             {named({"ClassCountyCommunitySchoolsElemantary", "ClassCountyCommunitySchoolsHigh",
                     "ClassSpecialDayClassElementary", "ClassSpecialDayClassHigh",
                     "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary",
                     "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh",
                     "ClassSpecialDayClassExtendedYearElementary",
                     "ClassSpecialDayClassExtendedYearHigh", "ClassSpEdNpNs56366Elem",
                     "ClassSpEdNpNs56366High"}),
              named({"ClassNPSLCIElementaryExtended", "ClassNPSLCIHighExtended",
                     "ClassSpEdExtYr56366Elem", "ClassSpEdExtYr56366High"})}});

        // Flattens the five spans of four kinds into 20 columns a side for the year, and splits
        // the same columns into 5 regular and 15 extended-year ones for the period.
        Columns coeR, coeC, regularR, regularC, extR, extC;
        for (const auto& span : attCsBgCoeSpans()) {
            // The index is needed for its value: kind 0 is the regular one, and every later kind
            // goes to the extended-year group.
            for (size_t k = 0; k < span.size(); ++k) {
                coeR.push_back(span[k].reported);
                coeC.push_back(span[k].classroom);
                (k == 0 ? regularR : extR).push_back(span[k].reported);
                (k == 0 ? regularC : extC).push_back(span[k].classroom);
            }
        }
        t.push_back({"AttCsBgCoe", {coeR}, {coeC}, {regularR, extR}, {regularC, extC}});
        return t;
    }();
    return tables;
}

}  // namespace calc::charter
