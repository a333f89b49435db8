/*
 * Builds the page of one cost claim from two constant tables, one for the numbered label rows and
 * one for the captions that show the school. Spec turns both into label specs and adds the date,
 * text and amount boxes; rows line up because the same top values are repeated, not through any
 * layout step. The provider labels are later found by name, written by showProvider and read back
 * by shownProvider, so their captions are the page's storage of the provider.
 */
#include "app/screens/sped_placements/ctlSeCostPool_1.h"

#include "forms/ControlCollection.h"
#include "forms/Label.h"
#include "forms/entry/BoxLook.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::LabelSpec;

constexpr int kValueLeft = 5280;
constexpr const char* kAmount = "#,##0.00;(#,##0.00)";

// Position matters in the table built from this type: it becomes the index of both labels of a
// row, and Spec takes kLines[9] and kLines[10] for the amount boxes. A row inserted before them
// would shift those captions. Rows that leave out the height get 255.
struct ShownLine {
    const char* label;
    const char* caption;
    const char* tip;
    int top;
    int height = 255;  // 450: the caption wraps onto a second row
};

// clang-format off
const ShownLine kLines[] = {
    {"A-1", "NPS Name", "NPS Name:", 60},
    {"A-2", "NPS Address", "NPS Address:", 600},
    {"A-3", "NPS City", "NPS City:", 1020},
    {"A-4", "NPS State", "NPS State:", 1650},
    {"A-5", "NPS Zip Code", "NPS Zip Code:", 2040},
    {"A-6", "NPS Certification Code", "NPS Certification Code:", 2460},
    {"A-7", "Student Birth Date", "Student Birth Date:", 2760},
    {"A-8", "Student Placement Date", "Student Placement Date:", 3180},
    {"A-9", "VELDRIS Student ID", "VELDRIS Student ID:", 3600},
    {"A-10", "Total Nonpublic School Costs for this Student", "Total Nonpublic School Costs for this Student:", 4020},
    {"A-11", "Threshold for Necessary Small SELPAs [E.C.56836.21 (b)(1)]", "Threshold for Necessary Small SELPAs [E.C.56836.21 (b)(1)]:", 4440, 450},
};

// The provider's lines: (label, design caption, top, height).
struct ProviderLine { const char* name; const char* design; int top; int height; const char* tip; };
// The names are repeated in the constructor, showProvider and shownProvider and must agree there.
// The tops equal those of rows A-1 to A-6, which puts each value beside its caption.
const ProviderLine kProvider[] = {
    {"lblNPSName", "", 60, 495, "NPS Name:"},
    {"lblNPSAddress", "", 600, 300, "NPS Address:"},
    {"lblNPSCity", "", 1020, 300, "NPS City:"},
    {"lblNPSState", "NPS State", 1650, 300, "NPS State:"},
    {"lblNPSZipCode", "NPS Zip Code", 2040, 300, "NPS Zip Code:"},
    {"lblNPSCode", "NPS Code", 2460, 300, "NPS Certification Code:"},
};
// clang-format on

forms::Label* label(const forms::entry::EntryPage& page, const char* name) {
    // The callers test the result for null, so a name without a label is skipped or read as empty
    // text.
    return page.Controls().get<forms::Label>(QString::fromLatin1(name));
}

}  // namespace

forms::entry::PageSpec ctlSeCostPool_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlSeCostPool_1");
    // A student's nonpublic school costs and the pool's threshold: amounts of money.
    spec.negativeFigures = true;
    spec.width = 11160;
    spec.height = 5760;
    spec.contentWidth = 10680;
    spec.contentHeight = 5220;
    int index = 0;
    // Each row gives two labels with the same index, the caption at 180 and the line number at
    // 4440. Both sit 30 below the row's top, while the boxes use the top itself.
    for (const ShownLine& l : kLines) {
        spec.labels.push_back({"lblFields", index, l.caption, 180, l.top + 30, 4100, l.height, l.tip,
                               LabelSpec::Plain});
        spec.labels.push_back(
            {"lblFields1", index, l.label, 4440, l.top + 30, 420, 255, "", LabelSpec::BoldCentered});
        ++index;
    }
    // The design caption shows until showProvider replaces it.
    for (const ProviderLine& p : kProvider) {
        spec.labels.push_back({p.name, -1, p.design, kValueLeft, p.top, 5175, p.height, p.tip,
                               LabelSpec::Bold});
    }
    // The dollar signs follow the label offset: row A-10 gives 4020 + 30 = 4050 and row A-11 gives
    // 4440 + 30 = 4470. Moving an amount row means changing its sign here too.
    spec.labels.push_back({"lblDollar", 0, "$", 4860, 4050, 255, 255, "", LabelSpec::Bold});
    spec.labels.push_back({"lblDollar", 1, "$", 4860, 4470, 255, 255, "", LabelSpec::Bold});
    // The tops repeat rows A-7 and A-8, and the student id below repeats A-9. Tab indexes run on
    // from the dates (1, 2) through the id (3) to the amounts (4, 5).
    spec.dateBoxes = {
        {"StudentBirthDate", kValueLeft, 2760, 1, "Student Birth Date:"},
        {"StudentPlacementDate", kValueLeft, 3180, 2, "Student Placement Date:"},
    };
    spec.textBoxes = {{"VELDRISStudentID", kValueLeft, 3600, 12, 3, ""}};
    BoxSpec total{"TotalNonPubSinglePlace", "", kLines[9].caption, "K", 4, kValueLeft, 4020,
                  kLines[9].tip, kAmount};
    BoxSpec threshold{"ThreSmallSELPA", "", kLines[10].caption, "K", 5, kValueLeft, 4440,
                      kLines[10].tip, kAmount};
    // Both amounts start with the same design; closing the threshold box is left to
    // txtThreSmallSELPA_Enable.
    total.design = threshold.design = BoxSpec::Design::Open;
    spec.boxes = {total, threshold};
    spec.frame.wholeBoxIntoView = false;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    spec.leaRules.clear();
    return spec;
}

ctlSeCostPool_1::ctlSeCostPool_1(QWidget* parent) : EntryPage(Spec(), parent) {
    // The label exists once the base has built the spec. Its height of 495, against 300 for the
    // other provider lines, leaves room for a wrapped name.
    if (forms::Label* name = label(*this, "lblNPSName")) name->setWordWrap(true);
}

void ctlSeCostPool_1::showProvider(const Provider& p) {
    // The pairs point into p, so they hold just for the length of this call.
    const std::pair<const char*, const QString*> lines[] = {
        {"lblNPSName", &p.name},   {"lblNPSAddress", &p.address}, {"lblNPSCity", &p.city},
        {"lblNPSState", &p.state}, {"lblNPSZipCode", &p.zip},     {"lblNPSCode", &p.code},
    };
    for (const auto& [name, text] : lines) {
        if (forms::Label* l = label(*this, name)) l->setCaption(*text);
    }
}

Provider ctlSeCostPool_1::shownProvider() const {
    auto text = [this](const char* name) {
        const forms::Label* l = label(*this, name);
        return l ? l->Caption() : QString();
    };
    // The values fill Provider by position. All its members are QString, so reordering them in the
    // struct would still compile but mix up the fields. Before the first showProvider the result
    // carries design captions such as "NPS State", not an empty provider.
    return {text("lblNPSName"),  text("lblNPSAddress"), text("lblNPSCity"),
            text("lblNPSState"), text("lblNPSZipCode"), text("lblNPSCode")};
}

// The box is looked up by its column name, so this must match the threshold entry in Spec; without
// a box the call does nothing.
void ctlSeCostPool_1::txtThreSmallSELPA_Enable(bool on) {
    forms::NumBox* box = Box(QStringLiteral("ThreSmallSELPA"));
    if (!box) return;
    if (on) {
        forms::entry::EnableControl(*box);
    } else {
        forms::entry::DisableControl(*box);
    }
}

}  // namespace app
