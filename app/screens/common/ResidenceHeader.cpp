#include "app/screens/common/ResidenceHeader.h"

#include <QFont>

#include "app/data/ParamQuery.h"
#include "app/navigation/NavigationState.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"

namespace app {

namespace {

constexpr forms::OleColor kButtonFace = 0x8000000F;

// A whole number written as text, or nothing when the text is none.
bool readId(const QString& text, long& id) {
    bool ok = false;
    const long v = text.trimmed().toLong(&ok);
    if (ok) id = v;
    return ok;
}

QString firstText(const ado::RecordsetPtr& rs, const char* field) {
    if (!paramquery::hasRows(rs)) return {};
    const vb::Variant v = rs->Value(field);
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

}  // namespace

ResidenceHeader::ResidenceHeader(QWidget* content, const ResidenceHeaderLayout& layout)
    : QObject(content) {
    setObjectName(layout.residence ? "ResidenceHeader" : "KeyHeader");
    countyId_ = layout.residence ? make(layout.countyId, content, layout.boxes) : nullptr;
    districtId_ = make(layout.districtId, content, layout.boxes);
    countyName_ = layout.residence ? make(layout.countyName, content, layout.boxes) : nullptr;
    districtName_ = make(layout.districtName, content, layout.boxes);
}

void ResidenceHeader::setKeyId(const QString& text) {
    setTextOf(districtId_, text);
    long id = 0;
    const bool known = readId(text, id);
    setTextOf(districtName_, known && keyName ? keyName(id) : QString());
}

void ResidenceHeader::clear() {
    for (QWidget* w : {countyId_, districtId_, countyName_, districtName_}) {
        if (w) setTextOf(w, QString());
    }
}

QWidget* ResidenceHeader::make(const ResidenceHeaderLayout::Place& place, QWidget* content,
                               bool box) {
    QFont bold = content->font();
    bold.setBold(true);
    if (box) {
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

void ResidenceHeader::setRES_COUNTY_ID(const QString& text) {
    NavigationState& nav = navigationState();
    long id = 0;
    const bool known = readId(text, id);
    if (known) nav.SharedResCountyId = static_cast<int32_t>(id);
    // The county id shows with two digits ("00" for the county office).
    const QString shown = known ? QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0')) : text;
    if (!countyId_) return;
    setTextOf(countyId_, shown);
    setTextOf(countyName_, known && countyName ? countyName(id) : QString());
}

void ResidenceHeader::setRES_SCHOOL_DISTRICT_ID(const QString& text) {
    NavigationState& nav = navigationState();
    long id = 0;
    const bool known = readId(text, id);
    if (known) nav.SharedResDistrictId = static_cast<int32_t>(id);
    setTextOf(districtId_, text);
    setTextOf(districtName_, known && districtName ? districtName(nav.SharedResCountyId, id)
                                                   : QString());
}

QString ResidenceHeader::countyIdText() const {
    return textOf(countyId_);
}
QString ResidenceHeader::districtIdText() const {
    return textOf(districtId_);
}
QString ResidenceHeader::countyNameText() const {
    return textOf(countyName_);
}
QString ResidenceHeader::districtNameText() const {
    return textOf(districtName_);
}

std::vector<ResidenceHeader*> residenceHeaders(QWidget& page) {
    std::vector<ResidenceHeader*> found;
    for (QObject* o : page.findChildren<QObject*>(QStringLiteral("ResidenceHeader"))) {
        if (auto* h = dynamic_cast<ResidenceHeader*>(o)) found.push_back(h);
    }
    return found;
}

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
