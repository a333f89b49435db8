#pragma once
// The district-of-residence header of the pages that show one row per residence: the county and
// district ids with their names. Writing an id makes it the program's current residence id and
// shows the name that the look-up gives. A page creates the header inside its content panel; the
// window finds it as the page's child and gives it its look-ups.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "forms/Control.h"

class QWidget;

namespace app {

struct ResidenceHeaderLayout {
    struct Place {
        const char* name;
        int left, top, width, height;
    };
    Place countyId, districtId, countyName, districtName;
    // Read-only text boxes (true) or labels.
    bool boxes = true;
    // A residence header (county and district). Off, a key header: one id (districtId) with its
    // name (districtName), no county, and the program's residence ids left alone.
    bool residence = true;
};

// One key of a header with keys of its own (a ROC/P, its member district, a school): where its
// id and name stand, and how the id shows.
struct HeaderKeySpec {
    ResidenceHeaderLayout::Place id;
    ResidenceHeaderLayout::Place name;
    // The id shows with at least this many digits (2: "5" shows "05"); 0: as written.
    int digits = 0;
};

class ResidenceHeader : public QObject {
  public:
    ResidenceHeader(QWidget* content, const ResidenceHeaderLayout& layout);
    // A header of other keys, shown as labels (boxes: read-only text boxes).
    ResidenceHeader(QWidget* content, const std::vector<HeaderKeySpec>& keys, bool boxes = false);

    // The keys by their place in the header: a residence header's are the county (0) and the
    // district (1). Writing an integer id shows it and the name its look-up gives; an empty
    // text empties id and name; any other text shows as written, with no name.
    size_t keyCount() const { return keys_.size(); }
    void setKey(size_t index, const QString& text);
    QString keyText(size_t index) const;
    QString keyNameText(size_t index) const;
    // The name look-up of a key (none: no name shows).
    void setKeyLookUp(size_t index, std::function<QString(long id)> lookUp);

    // The ids as text; an empty text empties id and name and leaves the current id as it was.
    void setRES_COUNTY_ID(const QString& text);
    void setRES_SCHOOL_DISTRICT_ID(const QString& text);

    // A key header's id as text, shown as given; the name is keyName of the trimmed id, and an
    // empty id empties both.
    void setKeyId(const QString& text);
    std::function<QString(long id)> keyName;
    // Empties the id and the name.
    void clear();

    QString countyIdText() const;
    QString districtIdText() const;
    QString countyNameText() const;
    QString districtNameText() const;

    // The names of a residence county, and of a district in its county; empty when unknown.
    std::function<QString(long county)> countyName;
    std::function<QString(long county, long district)> districtName;

  private:
    struct Key {
        QWidget* id;
        QWidget* name;
        int digits;
        std::function<QString(long id)> lookUp;
        // What an integer id written into the key does besides (the current residence ids).
        std::function<void(long id)> taken;
    };
    QWidget* make(const ResidenceHeaderLayout::Place& place, QWidget* content, bool box);
    static QString textOf(const QWidget* w);
    static void setTextOf(QWidget* w, const QString& text);

    std::vector<Key> keys_;
    bool residence_ = true;  // off for a key header: its one key is the district's place
};

// The headers of a page (its children named "ResidenceHeader").
std::vector<ResidenceHeader*> residenceHeaders(QWidget& page);

// The look-ups of a header for a report year: the open directory rows of that year.
void useDirectoryNames(ResidenceHeader& header, int32_t reportYear);

// The names stored with a new row: the residence district's open row of the year (empty when
// there is none).
std::pair<QString, QString> residenceNames(int32_t reportYear, long county, long district);

}  // namespace app
