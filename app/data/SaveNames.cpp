/*
 * Finds the LEA and work names of a save and hooks them into the ado layer. NameTheSaves installs
 * two callbacks: one names an event's source through SaveNamesOf, the other passes each mark's
 * commit and time to rwdb::markCommitting.
 */
#include "app/data/SaveNames.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ado/SaveMark.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "upgrade/RecordingVfs.h"

namespace app {

namespace {

// The caption's parts: a screen's name, its year, period, county and LEA.
const QString kCaptionParts = QStringLiteral(" \\ ");

// Tests the pointer itself because globalParam() would raise before the record exists. A chosen
// school without a name falls back to the district's name.
QString chosenLea() {
    const AppState& st = appState();
    if (!st.gGlobalParam) return {};
    const clsGlobalParam& gp = *st.gGlobalParam;
    return QString::fromStdString(gp.SchoolId != 0 && !gp.SchoolName.empty() ? gp.SchoolName
                                                                               : gp.DistrictName);
}

}  // namespace

void SaveNamesOf(const QObject* receiver, QString& lea, QString& work) {
    // Set first as the fallback for the returns below; `work` stays untouched when the receiver is
    // no widget.
    lea = chosenLea();
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget) return;
    // A menu's command is the work, whichever window the menu belongs to.
    if (const auto* menu = qobject_cast<const QMenu*>(widget); menu && menu->activeAction()) {
        // "&Import..." becomes "Import".
        work = menu->activeAction()->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
        return;
    }
    const QStringList parts = widget->window()->windowTitle().split(kCaptionParts);
    work = parts.value(0).trimmed();
    if (parts.size() >= 5) lea = parts.last().trimmed();
}

void NameTheSaves() {
    ado::setWorkDescriber([](const void* source, std::string& lea, std::string& work) {
        QString l, w;
        // The cast holds only if the source was handed over as a QObject pointer; null is fine and
        // yields just the chosen LEA.
        SaveNamesOf(static_cast<const QObject*>(source), l, w);
        lea = l.toStdString();
        work = w.toStdString();
    });
    ado::setMarkObserver([](const std::string& database, const ado::SaveMark& mark) {
        rwdb::markCommitting(database, mark.commit, mark.time);
    });
}

}  // namespace app
