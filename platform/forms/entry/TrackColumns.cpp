/*
 * Copies values between a page's base properties and a row's per-track columns, which it reaches
 * through the caller's Read and Write functions. Loading a track overwrites the values on the
 * page, so the shown track has to be stored first if its edits are to be kept.
 */
#include "forms/entry/TrackColumns.h"

#include "forms/entry/EntryPage.h"

namespace forms::entry {

QStringList TrackColumns::all() const {
    QStringList names;
    for (const QString& l : letters) {
        // Letters A, B with bases X, Y give AX, AY, BX, BY.
        for (const QString& b : bases) names << column(l, b);
    }
    return names;
}

void TrackColumns::load(EntryPage& page, const QString& letter, const Read& read) const {
    for (const QString& b : bases) page.setColumnValue(b, read(column(letter, b)));
}

void TrackColumns::store(const EntryPage& page, const QString& letter, const Write& write) const {
    for (const QString& b : bases) write(column(letter, b), page.ColumnValue(b));
}

void TrackColumns::clear(const Write& write) const {
    for (const QString& c : all()) write(c, 0);
}

void TrackColumns::zero(EntryPage& page) const {
    for (const QString& b : bases) page.setColumnValue(b, 0);
}

bool TrackColumns::anyAbove0(const QString& base, const Read& read) const {
    for (const QString& l : letters) {
        if (read(column(l, base)) > 0) return true;
    }
    return false;
}

QString trackLetter(const QString& selectedTrack) {
    return selectedTrack.isEmpty() ? QString() : selectedTrack.right(1);
}

}  // namespace forms::entry
