#pragma once
// The track columns of a row: one column per track letter and base, named by the letter in front
// of the base ("A" + "KADA" is AKADA). A page shows one track at a time in boxes named after the
// bases; these routines move the shown track between the page and the row, as data over the
// letters and bases, through accessors of the row (names match without regard to case).

#include <QString>
#include <QStringList>
#include <functional>

namespace forms::entry {

class EntryPage;

struct TrackColumns {
    QStringList letters;
    QStringList bases;

    QString column(const QString& letter, const QString& base) const { return letter + base; }
    // Every track column, track by track in base order.
    QStringList all() const;

    using Read = std::function<double(const QString& column)>;
    using Write = std::function<void(const QString& column, double value)>;

    // The page's base properties from the track's columns (writes by code: no PropChanged).
    void load(EntryPage& page, const QString& letter, const Read& read) const;
    // The page's base properties into the track's columns.
    void store(const EntryPage& page, const QString& letter, const Write& write) const;
    // 0 into every track column.
    void clear(const Write& write) const;
    // The base properties of the page set to 0.
    void zero(EntryPage& page) const;
    // Whether any track's column of `base` holds a value above 0.
    bool anyAbove0(const QString& base, const Read& read) const;
};

// The letter of a track list's text ("Track C" -> "C"); "" for an empty text.
QString trackLetter(const QString& selectedTrack);

}  // namespace forms::entry
