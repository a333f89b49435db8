/*
 * Builds the page on which one NPS/LCI placement is shown and its four figures are typed. The
 * tables kValues and lines() share their tops, so a read-only value label stands beside the
 * caption of its row; Spec() merges both into the description that the EntryPage constructor
 * receives. Once the page exists, text reaches the value labels by member name through
 * valueLine(), on which Text, setText and showPlacement depend. SetCaptions rewords the first two
 * captions for the provider type, while openForNps tells the page from the type flag whether the
 * boxes tagged "C" are open.
 */
#include "app/screens/sped_placements/ctlSeNpsLci_1.h"

#include <optional>

#include "forms/ControlCollection.h"
#include "forms/Label.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineSpec;

// Shared by the value labels and the entry boxes, so both stand in one column.
constexpr int kValueLeft = 5280;
// Two sections: the second shows a negative amount in parentheses.
constexpr const char* kAmount = "#,##0.00; (#,##0.00)";
// The captions are numbered from here: A-1 is lblFields 1001 and A-2 is 1002, which SetCaptions
// relies on.
constexpr int kCaptionIndex = 1001;

// The value lines: page member, label, top, height.
struct ValueLine {
    const char* member;
    const char* label;
    int top;
    int height;
    const char* tip;
};

// clang-format off
const ValueLine kValues[] = {
    {"NpsName", "lblNPSName", 60, 495, "NPS/NPA Name:"},
    {"NpsCode", "lblNPSCode", 600, 300, "NPS/NPA Certification Code:"},
    {"LCIName", "lblLCIName", 960, 690, "LCI Name:"},
    {"LCIAddress", "lblLCIAddress", 1710, 300, "LCI Address:"},
    {"LCICity", "lblLCICity", 2070, 300, "LCI City:"},
    {"LCIState", "lblLCIState", 2430, 300, "LCI State:"},
    {"LCIZipCode", "lblLCIZipCode", 2790, 300, "LCI Zip Code:"},
    {"LCILicense", "lblLCILicense", 3150, 420, "LCI State License Number:"},
};

// The tops of A-1 to A-8 repeat those in kValues, so move a row in both tables. These eight have
// no box because their text comes from value labels; A-9 to A-12 each name the column typed into.
// A-11 brings its own format, since a pupil count has no decimals.
std::vector<LineSpec> lines() {
    return {
        {"A-1", "NPS/NPA Name", "NPS/NPA Name:", 60, {}},
        {"A-2", "NPS/NPA Certification Code", "NPS/NPA Certification Code:", 600, {}},
        {"A-3", "LCI Name", "LCI Name:", 960, {}},
        {"A-4", "LCI Address", "LCI Address:", 1710, {}},
        {"A-5", "LCI City", "LCI City:", 2070, {}},
        {"A-6", "LCI State", "LCI State:", 2430, {}},
        {"A-7", "LCI Zip Code", "LCI Zip Code:", 2790, {}},
        {"A-8", "LCI State License Number", "LCI State License Number:", 3150, {}},
        {"A-9", "ADA", "ADA:", 3660, {{"ADA", "C", 0}}},
        {"A-10", "Tuition Costs", "Tuition Costs:", 4080, {{"TuitionCosts", "C", 1}}},
        {"A-11", "Pupil Count", "Pupil Count:", 4500, {{"PupilCount", "", 2}}, 300, 0, nullptr,
         "#,##0"},
        {"A-12", "Related Costs", "Related Costs:", 4920, {{"RelatedCosts", "", 3}}},
    };
}
// clang-format on

const ValueLine* valueLine(const QString& member) {
    // Case is ignored, so "lcicity" finds LCICity. The result points into the static table and
    // stays valid.
    for (const ValueLine& v : kValues) {
        if (member.compare(QLatin1String(v.member), Qt::CaseInsensitive) == 0) return &v;
    }
    return nullptr;
}

// The NPS-only boxes follow the provider type; an unknown type leaves them.
std::optional<bool> openForNps(const forms::entry::LeaFacts& facts) {
    // A missing flag reads as -1 and so takes the default branch, the same as an unknown type.
    switch (facts.flag(ctlSeNpsLci_1::kTypeFlag, -1)) {
        case 0: return true;
        case 1: return false;
        default: return std::nullopt;
    }
}

}  // namespace

forms::entry::PageSpec ctlSeNpsLci_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlSeNpsLci_1");
    // ADA and pupils; the costs are amounts.
    spec.negativeFigures = false;
    spec.negativeColumns = {"TuitionCosts", "RelatedCosts"};
    spec.width = 11280;
    spec.height = 5895;
    spec.contentWidth = 10680;
    spec.contentHeight = 5400;
    spec.lines = lines();
    spec.lineLayout.captionLeft = 180;
    spec.lineLayout.captionWidth = 4100;
    spec.lineLayout.labelLeft = 4440;
    spec.lineLayout.labelWidth = 420;
    spec.lineLayout.format = kAmount;
    spec.lineLayout.boxLefts = {kValueLeft};
    spec.lineLayout.captionIndex = kCaptionIndex;
    for (const ValueLine& v : kValues) {
        // The caption starts empty and is filled later by showPlacement.
        spec.labels.push_back(
            {v.label, -1, "", kValueLeft, v.top, 5175, v.height, v.tip, LabelSpec::Bold});
    }
    // The tops 4080 and 4920 are those of A-10 and A-12, the two lines that hold amounts.
    spec.labels.push_back({"lblDollar", 0, "$", 4980, 4080, 255, 255, "", LabelSpec::Bold});
    spec.labels.push_back({"lblDollar", 1, "$", 4980, 4920, 255, 255, "", LabelSpec::Bold});
    // The entry sentinel comes after the four boxes; only box tops are compared with the band.
    spec.frame.entrySentinelLast = true;
    spec.frame.viewportTop = 120;
    spec.frame.wholeBoxIntoView = false;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    // Ties the tag "C" given to ADA and TuitionCosts in lines() to the provider type.
    spec.leaRules = {forms::entry::tagLetterRule(QLatin1Char('C'), &openForNps)};
    // The spec is moved away here, so anything to be laid out must be in it before this line.
    return withLinesLaidOut(std::move(spec));
}

ctlSeNpsLci_1::ctlSeNpsLci_1(QWidget* parent) : EntryPage(Spec(), parent) {
    // These are the value lines taller than the usual 300 (495, 690 and 420), with room for a
    // second line of text.
    for (const char* tall : {"lblNPSName", "lblLCIName", "lblLCILicense"}) {
        if (auto* l = Controls().get<forms::Label>(QString::fromLatin1(tall))) l->setWordWrap(true);
    }
}

// An unknown name and an empty line both give "", so the result cannot tell them apart.
QString ctlSeNpsLci_1::Text(const QString& member) const {
    const ValueLine* v = valueLine(member);
    const forms::Label* l = v ? Controls().get<forms::Label>(QString::fromLatin1(v->label)) : nullptr;
    return l ? l->Caption() : QString();
}

void ctlSeNpsLci_1::setText(const QString& member, const QString& text) {
    const ValueLine* v = valueLine(member);
    // A name that the page does not know is ignored without a message.
    if (auto* l = v ? Controls().get<forms::Label>(QString::fromLatin1(v->label)) : nullptr) {
        l->setCaption(text);
    }
}

void ctlSeNpsLci_1::showPlacement(const Provider& provider, const Provider& lci) {
    // The order and number must match kValues, because the loop pairs the two by position: the
    // eighth text, the LCI's code, goes to LCILicense.
    const QString* texts[] = {&provider.name, &provider.code, &lci.name, &lci.address,
                              &lci.city,      &lci.state,     &lci.zip,  &lci.code};
    for (size_t i = 0; i < std::size(kValues); ++i) {
        setText(QString::fromLatin1(kValues[i].member), *texts[i]);
    }
}

void ctlSeNpsLci_1::SetCaptions(int16_t type) {
    const bool nps = type == 0;
    // Replaces the neutral "NPS/NPA" wording that lines() gives A-1 and A-2; the other captions do
    // not depend on the type.
    const std::pair<int, const char*> captions[] = {
        {kCaptionIndex, nps ? "NPS Name" : "NPA Name"},
        {kCaptionIndex + 1, nps ? "NPS Certification Code" : "NPA Certification Code"},
    };
    for (const auto& [index, caption] : captions) {
        if (auto* l = Controls().get<forms::Label>(QStringLiteral("lblFields"), index)) {
            l->setCaption(QString::fromLatin1(caption));
        }
    }
}

}  // namespace app
