/*
 * Picks the way a statement is read, checks table names that become part of the SQL text, and
 * tells whether a read found rows.
 */
#include "app/navigation/NavQuery.h"

#include <QWidget>
#include <cctype>

#include "app/data/WindowUtilities.h"
#include "vb/Err.h"

namespace app::nav {

ado::RecordsetPtr readDetached(const std::string& sql, const vb::VariantArray& values) {
    return values.empty() ? paramquery::readReported(sql) : paramquery::readDetached(sql, values);
}

const std::string& tableName(const std::string& name) {
    bool plain = !name.empty();
    for (char c : name) {
        // One bad character clears the flag for good: "forms_2" passes, "a b" throws.
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    }
    if (!plain) throw vb::Err(3078, "'" + name + "' is not a table name.");
    return name;
}

bool rowExistsWhileBusy(const Statement& query, QWidget* busy) {
    struct Busy {
        explicit Busy(QWidget* w) : widget(w) {
            ScreenMouseEnabled(false);
            if (widget) widget->setEnabled(false);
        }
        ~Busy() {
            ScreenMouseEnabled(true);
            if (widget) widget->setEnabled(true);
        }
        QWidget* widget;
    } busyWhileReading(busy);
    // The answer is worked out before busyWhileReading is destroyed, so pointer and dialog come
    // back after the read, also when it throws.
    return hasRows(readReported(query));
}

bool hasRows(const ado::RecordsetPtr& rs) {
    return paramquery::hasRows(rs) && rs->RecordCount() > 0;
}

}  // namespace app::nav
