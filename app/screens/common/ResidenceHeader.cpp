/*
 * Builds pairs of read-only id and name controls on a page and keeps them filled. Every
 * constructor reduces its layout to a list of keys, and setKey does the work for all of them: it
 * parses the text, passes an integer id to the key's taken callback, formats the id and asks the
 * look-up for the name. In a residence header the two keys share the program's current residence
 * ids, so the county has to be written before the district. The free functions at the end find
 * such headers on a page and supply names from the directory.
 */
#include "app/screens/common/ResidenceHeader.h"

#include <QFont>

#include "app/data/ParamQuery.h"
#include "app/navigation/NavigationState.h"
#include "forms/Captions.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"

namespace app {

namespace {

constexpr forms::OleColor kButtonFace = 0x8000000F;

// A whole number written as text, or nothing when the text is none.
bool readId(const QString& text, long& id) {
    // The whole trimmed text has to be an integer: " 12 " gives 12, while "12a" and "" give false
    // and leave id untouched.
    bool ok = false;
    const long v = text.trimmed().toLong(&ok);
    if (ok) id = v;
    return ok;
}

// Gives the field of the first row as text; no rows and a Null both come back as an empty string.
QString firstText(const ado::RecordsetPtr& rs, const char* field) {
    if (!paramquery::hasRows(rs)) return {};
    const vb::Variant v = rs->Value(field);
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

}  // namespace

ResidenceHeader::ResidenceHeader(QWidget* content, const ResidenceHeaderLayout& layout)
    : QObject(content) {
    // This branch makes a single key at index 0 with no taken callback, and returns before
    // anything is built for a county.
    if (!layout.residence) {
        // A key header: one id and its name, which leave the program's residence ids alone.
        setObjectName("KeyHeader");
        residence_ = false;
        QWidget* idBox = make(layout.districtId, content, layout.boxes);
        QWidget* nameBox = make(layout.districtName, content, layout.boxes);
        forms::setReadName(idBox, QStringLiteral("District ID"));
        forms::setReadName(nameBox, QStringLiteral("District"));
        // keyName is read when the look-up runs, not here, so it can be assigned after
        // construction. Until then the name stays empty.
        keys_.push_back({idBox, nameBox, 0,
                         [this](long id) { return keyName ? keyName(id) : QString(); }, {}});
        return;
    }
    setObjectName("ResidenceHeader");
    QWidget* countyIdBox = make(layout.countyId, content, layout.boxes);
    QWidget* districtIdBox = make(layout.districtId, content, layout.boxes);
    QWidget* countyNameBox = make(layout.countyName, content, layout.boxes);
    QWidget* districtNameBox = make(layout.districtName, content, layout.boxes);
    forms::setReadName(countyIdBox, QStringLiteral("County of Residence ID"));
    forms::setReadName(districtIdBox, QStringLiteral("District of Residence ID"));
    forms::setReadName(countyNameBox, QStringLiteral("County of Residence"));
    forms::setReadName(districtNameBox, QStringLiteral("District of Residence"));
    // The county id shows with two digits ("00" for the county office); each id written becomes
    // the program's current residence id.
    keys_.push_back({countyIdBox, countyNameBox, 2,
                     [this](long id) { return this->countyName ? this->countyName(id) : QString(); },
                     [](long id) { navigationState().SharedResCountyId = static_cast<int32_t>(id); }});
    // The district's name is looked up within the shared county id, not within the county text on
    // the page. Writing district 10 after county 5 asks for (5, 10); written before it, the name
    // would come from whatever county was current until then.
    keys_.push_back({districtIdBox, districtNameBox, 0,
                     [this](long id) {
                         return this->districtName
                                    ? this->districtName(navigationState().SharedResCountyId, id)
                                    : QString();
                     },
                     [](long id) {
                         navigationState().SharedResDistrictId = static_cast<int32_t>(id);
                     }});
}

// Keys made here start without a look-up or a taken callback: ids show without names until
// setKeyLookUp is called, and the shared residence ids are not written. residence_ stays true, so
// the district getters read the second key and give empty text when there is only one.
ResidenceHeader::ResidenceHeader(QWidget* content, const std::vector<HeaderKeySpec>& keys,
                                 bool boxes)
    : QObject(content) {
    setObjectName("ResidenceHeader");
    for (const HeaderKeySpec& k : keys) {
        QWidget* id = make(k.id, content, boxes);
        QWidget* name = make(k.name, content, boxes);
        keys_.push_back({id, name, k.digits, {}, {}});
    }
}

void ResidenceHeader::setKeyId(const QString& text) {
    setKey(0, text);
}

// Works on the controls directly, so no callback runs and the shared residence ids keep their
// values.
void ResidenceHeader::clear() {
    for (const Key& k : keys_) {
        setTextOf(k.id, QString());
        setTextOf(k.name, QString());
    }
}

QWidget* ResidenceHeader::make(const ResidenceHeaderLayout::Place& place, QWidget* content,
                               bool box) {
    QFont bold = content->font();
    bold.setBold(true);
    if (box) {
        // The controls are created with content as their Qt parent, which deletes them; the Key
        // entries hold plain pointers that do not own them.
        auto* t = new forms::TextBox(content);
        t->setName(place.name);
        t->setLocked(true);
        t->setTabStop(false);
        t->setBackColor(kButtonFace);
        t->setFont(bold);
        t->Move(place.left, place.top, place.width, place.height);
        return t;
    }
    auto* l = new forms::Label(content);
    l->setName(place.name);
    l->setFont(bold);
    l->Move(place.left, place.top, place.width, place.height);
    return l;
}

// A key's control is either a TextBox or a Label, depending on the boxes choice, so reading and
// writing try both types. A null or other widget reads as empty and is ignored on writing.
QString ResidenceHeader::textOf(const QWidget* w) {
    if (!w) return {};
    if (auto* t = qobject_cast<const forms::TextBox*>(w)) return t->Text();
    if (auto* l = qobject_cast<const forms::Label*>(w)) return l->Caption();
    return {};
}

void ResidenceHeader::setTextOf(QWidget* w, const QString& text) {
    if (!w) return;
    if (auto* t = qobject_cast<forms::TextBox*>(w)) t->setText(text);
    if (auto* l = qobject_cast<forms::Label*>(w)) l->setCaption(text);
}

void ResidenceHeader::setKey(size_t index, const QString& text) {
    // An index past the last key is ignored, as the getters answer it with empty text.
    if (index >= keys_.size()) return;
    const Key& k = keys_[index];
    long id = 0;
    const bool known = readId(text, id);
    // Runs before the look-up below, so a look-up that reads the shared ids sees the one just
    // written.
    if (known && k.taken) k.taken(id);
    // Padding sets a minimum width and never cuts: with digits 2, "5" shows as "05" and "123"
    // stays "123". Text that is no integer, or a key with digits 0, is shown exactly as given.
    const QString shown =
        known && k.digits > 0 ? QStringLiteral("%1").arg(id, k.digits, 10, QLatin1Char('0')) : text;
    setTextOf(k.id, shown);
    // The name is rewritten on every call, so an id without a match cannot keep the previous id's
    // name beside it.
    setTextOf(k.name, known && k.lookUp ? k.lookUp(id) : QString());
}

QString ResidenceHeader::keyText(size_t index) const {
    return index < keys_.size() ? textOf(keys_[index].id) : QString();
}

QString ResidenceHeader::keyNameText(size_t index) const {
    return index < keys_.size() ? textOf(keys_[index].name) : QString();
}

// Only future writes use the new look-up; a name already shown stays until setKey is called again
// for that key.
void ResidenceHeader::setKeyLookUp(size_t index, std::function<QString(long id)> lookUp) {
    if (index < keys_.size()) keys_[index].lookUp = std::move(lookUp);
}

void ResidenceHeader::setRES_COUNTY_ID(const QString& text) {
    setKey(0, text);
}

void ResidenceHeader::setRES_SCHOOL_DISTRICT_ID(const QString& text) {
    setKey(1, text);
}

QString ResidenceHeader::countyIdText() const {
    return keyText(0);
}
QString ResidenceHeader::districtIdText() const {
    // A key header has its one key at index 0, so the district getters must not ask for index 1
    // there.
    return keyText(residence_ ? 1 : 0);
}
QString ResidenceHeader::countyNameText() const {
    return keyNameText(0);
}
QString ResidenceHeader::districtNameText() const {
    return keyNameText(residence_ ? 1 : 0);
}

std::vector<ResidenceHeader*> residenceHeaders(QWidget& page) {
    std::vector<ResidenceHeader*> found;
    // The search goes by object name through all descendants of the page. Key headers are named
    // "KeyHeader" and so are not found.
    for (QObject* o : page.findChildren<QObject*>(QStringLiteral("ResidenceHeader"))) {
        if (auto* h = dynamic_cast<ResidenceHeader*>(o)) found.push_back(h);
    }
    return found;
}

// The year is captured by value, so the look-ups stay tied to it; a header moved to another year
// needs this call again. Each id written runs a query, and the first name in alphabetical order
// wins if there are several.
void useDirectoryNames(ResidenceHeader& header, int32_t reportYear) {
    header.countyName = [reportYear](long county) {
        return firstText(paramquery::query(
                             "select distinct county_id, county_name from qvn_leas "
                             "where stat_type = 'OPEN' and county_id = ? and fiscal_year = ? "
                             "order by county_name",
                             {vb::Variant::Long(static_cast<int32_t>(county)),
                              vb::Variant::Long(reportYear)}),
                         "county_name");
    };
    header.districtName = [reportYear](long county, long district) {
        return firstText(
            paramquery::query("select distinct school_district_id as district_id, "
                              "school_district_name as district from qvn_leas "
                              "where stat_type = 'OPEN' and school_district_id = ? "
                              "and county_id = ? and fiscal_year = ? "
                              "order by school_district_name",
                              {vb::Variant::Long(static_cast<int32_t>(district)),
                               vb::Variant::Long(static_cast<int32_t>(county)),
                               vb::Variant::Long(reportYear)}),
            "district");
    };
}

// Both names come from the same first row, so they belong together. Unlike the header look-ups,
// this query also requires lea_type 3, so a district can have a name in the header and none here.
std::pair<QString, QString> residenceNames(int32_t reportYear, long county, long district) {
    auto rs = paramquery::query(
        "select county_name, school_district_name from qvn_leas where fiscal_year = ? "
        "and stat_type = 'OPEN' and lea_type = 3 and county_id = ? and school_district_id = ? "
        "order by school_district_name",
        {vb::Variant::Long(reportYear), vb::Variant::Long(static_cast<int32_t>(county)),
         vb::Variant::Long(static_cast<int32_t>(district))});
    return {firstText(rs, "county_name"), firstText(rs, "school_district_name")};
}

}  // namespace app
