#include "forms/entry/PageSpec.h"

#include "forms/entry/BoxLook.h"
#include "forms/entry/EntryPage.h"
#include "forms/entry/GradeSpan.h"

namespace forms::entry {

QString BoxSpec::boxName() const {
    if (box && *box) return QString::fromUtf8(box);
    return QStringLiteral("txt") + QString::fromUtf8(column);
}

bool BoxSpec::designOpen() const {
    switch (design) {
        case Design::Open:
            return true;
        case Design::Closed:
            return false;
        case Design::Auto:
            break;
    }
    return !QString::fromUtf8(tag).contains(QLatin1String("disabled"));
}

long LeaFacts::flag(const std::string& name, long otherwise) const {
    const auto it = flags.find(name);
    return it == flags.end() ? otherwise : it->second;
}

LeaRule gradeSpanRule() {
    return [](EntryPage& page, const LeaFacts& facts) {
        const QString codes = gradeSpanCodes(facts.gradeLow, facts.gradeHigh);
        const ControlCollection controls = page.Controls();
        for (Control* c : controls) {
            if (!c->Tag().isEmpty()) DisableControl(*c);
        }
        for (Control* c : controls) {
            if (tagMatchesSpan(c->Tag(), codes)) EnableControl(*c);
        }
    };
}

}  // namespace forms::entry
