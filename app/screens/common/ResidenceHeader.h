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

class ResidenceHeader : public QObject {
  public:
    ResidenceHeader(QWidget* content, const ResidenceHeaderLayout& layout);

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
    QWidget* make(const ResidenceHeaderLayout::Place& place, QWidget* content, bool box);
    static QString textOf(const QWidget* w);
    static void setTextOf(QWidget* w, const QString& text);

    QWidget* countyId_;
    QWidget* districtId_;
    QWidget* countyName_;
    QWidget* districtName_;
};

// The headers of a page (its children named "ResidenceHeader").
std::vector<ResidenceHeader*> residenceHeaders(QWidget& page);

// The look-ups of a header for a report year: the open directory rows of that year.
void useDirectoryNames(ResidenceHeader& header, int32_t reportYear);

// The names stored with a new row: the residence district's open row of the year (empty when
// there is none).
std::pair<QString, QString> residenceNames(int32_t reportYear, long county, long district);

}  // namespace app
