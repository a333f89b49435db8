/*
 * Turns a report's JSON text into a Definition and refuses text that breaks the format.
 * loadLayout() finds and reads the file, then hands its bytes to parseLayout(), which reads the
 * report's own properties and goes down through readSection() and readControl(). Each JSON object
 * on the way is wrapped in an Obj, which records the keys asked for, so finish() must come after
 * the last read. The report's font is passed down as the base for each control's font. Format
 * errors leave through fail(), which puts the origin in front of the text; the order of the
 * sections is checked last, once all are read.
 */
#include "report/Layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "report/FolderSetting.h"
#include "vb/Err.h"

namespace report {
namespace {

// The one folder setting that LayoutFolder() and setLayoutFolder() share, built on the first call.
detail::FolderSetting& layoutFolder() {
    static detail::FolderSetting folder("Reports");
    return folder;
}

// Being noreturn lets methods that return a value end in bad() without a return statement after
// it.
[[noreturn]] void fail(const QString& origin, const QString& what) {
    throw vb::Err(errLayout,
                  QStringLiteral("Report layout %1: %2").arg(origin, what).toStdString());
}

// A JSON object whose keys match without regard to case; every key must be used, so that a
// misspelt property is reported instead of silently printing the default.
class Obj {
  public:
    // Keys are stored in lower case, with the file's spelling kept aside for error texts. Two keys
    // that differ only in case, such as "Left" and "left", would land on the same entry, so the
    // second is refused.
    Obj(const QJsonValue& v, const QString& origin, const QString& where)
        : origin_(origin), where_(where) {
        if (!v.isObject()) fail(origin_, where_ + QStringLiteral(" is not an object"));
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString key = it.key().toLower();
            if (values_.contains(key)) fail(origin_, where_ + " has \"" + it.key() + "\" twice");
            values_.insert(key, it.value());
            spelling_.insert(key, it.key());
        }
    }

    bool has(const char* key) const { return values_.contains(QString::fromLatin1(key).toLower()); }

    // Marks the key as used even when the object lacks it. An absent key comes back as Undefined,
    // which is not the same as a JSON null: the readers below use their fallback for Undefined,
    // while null counts as a value of the wrong type everywhere but in text().
    QJsonValue take(const char* key) {
        const QString k = QString::fromLatin1(key).toLower();
        used_.insert(k);
        return values_.value(k, QJsonValue(QJsonValue::Undefined));
    }

    QString text(const char* key, const QString& fallback = QString()) {
        const QJsonValue v = take(key);
        if (v.isUndefined() || v.isNull()) return fallback;
        if (!v.isString()) bad(key, "a text");
        return v.toString();
    }

    // Fractions are rounded to the nearest whole twip, halves away from zero: 14.5 becomes 15.
    // Range checks in the callers therefore see the rounded number.
    int twips(const char* key, int fallback) {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        if (!v.isDouble()) bad(key, "a number");
        return int(std::lround(v.toDouble()));
    }

    double number(const char* key, double fallback) {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        if (!v.isDouble()) bad(key, "a number");
        return v.toDouble();
    }

    // Takes numbers as well as JSON booleans, any number but 0 being true, so -1 and 1 both switch
    // a property on.
    bool flag(const char* key, bool fallback) {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        if (v.isBool()) return v.toBool();
        if (v.isDouble()) return v.toDouble() != 0;
        bad(key, "true or false");
    }

    // An enumeration given by number or by one of its names (without regard to case).
    int choice(const char* key, int fallback, const QStringList& names) {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        if (v.isDouble()) {
            // toInt(-1) gives -1 for a number that is not whole, so 1.5 fails the range test and
            // ends in bad() just as 7 does in a list of three.
            const int n = v.toInt(-1);
            if (n >= 0 && n < names.size()) return n;
        } else if (v.isString()) {
            for (int i = 0; i < names.size(); ++i)
                if (names[i].compare(v.toString(), Qt::CaseInsensitive) == 0) return i;
        }
        bad(key, "one of " + names.join(QStringLiteral(", ")));
    }

    // A value that is not a string reads as empty text here and so ends in bad(), as does any text
    // that neither branch can turn into a colour.
    QColor color(const char* key, const QColor& fallback) {
        const QJsonValue v = take(key);
        if (v.isUndefined()) return fallback;
        QString s = v.toString().trimmed();
        // OLE colours as the designs write them: &H00BBGGRR& (blue, green, red).
        if (s.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
            s = s.mid(2);
            if (s.endsWith('&')) s.chop(1);
            bool ok = false;
            const uint bgr = s.toUInt(&ok, 16);
            // The lowest byte is red: &H000080FF& is 0x0080FF, which gives red 255, green 128,
            // blue 0. A value above 0xFFFFFF, such as &H8000000F&, is refused.
            if (ok && bgr <= 0xFFFFFF) return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, bgr >> 16);
        } else if (QColor c = QColor::fromString(s); c.isValid() && !s.isEmpty()) {
            return c;
        }
        bad(key, "a colour (\"#RRGGBB\", a colour name or \"&H00BBGGRR&\")");
    }

    const QString& where() const { return where_; }
    void setWhere(const QString& where) { where_ = where; }
    const QString& origin() const { return origin_; }

    // Reports a key that no take() asked for, in the file's own spelling. Call it once every
    // property has been read, since one read later would be reported as unknown.
    void finish() const {
        for (auto it = values_.begin(); it != values_.end(); ++it)
            if (!used_.contains(it.key()))
                fail(origin_, where_ + " has an unknown property \"" + spelling_[it.key()] + "\"");
    }

    [[noreturn]] void bad(const char* key, const QString& expected) const {
        fail(
            origin_,
            where_ + QStringLiteral(": \"%1\" must be %2").arg(QString::fromLatin1(key), expected));
    }

  private:
    QString origin_;
    QString where_;
    QHash<QString, QJsonValue> values_;
    QHash<QString, QString> spelling_;
    QSet<QString> used_;
};

// Each property left out is inherited from `base`, so {"bold": true} changes the weight and keeps
// the name and size. With no font object at all the base is returned as it is.
FontSpec readFont(const QJsonValue& v, const FontSpec& base, const QString& origin,
                  const QString& where) {
    if (v.isUndefined()) return base;
    Obj o(v, origin, where + " font");
    FontSpec f = base;
    f.name = o.text("name", base.name);
    f.size = o.number("size", base.size);
    f.bold = o.flag("bold", base.bold);
    f.italic = o.flag("italic", base.italic);
    f.underline = o.flag("underline", base.underline);
    f.fixedPitch = o.flag("fixedPitch", base.fixedPitch);
    if (f.size <= 0) o.bad("size", "above 0");
    o.finish();
    return f;
}

// A position in these lists is cast straight to ControlKind or SectionKind, so their order must
// match the enumerations. A new kind has to be added at the same place in both.
const QStringList kControlTypes = {"label", "textbox", "function", "line", "shape", "image"};
const QStringList kSectionKinds = {"ReportHeader", "PageHeader", "GroupHeader", "Detail",
                                   "GroupFooter",  "PageFooter", "ReportFooter"};

std::unique_ptr<Control> readControl(const QJsonValue& v, const FontSpec& font,
                                     const QString& origin, const QString& section) {
    // Until the name is known, errors can only point to the section; setWhere() below makes the
    // later ones name the control.
    Obj o(v, origin, "a control of section " + section);
    const QString name = o.text("name");
    if (name.isEmpty()) o.bad("name", "given");
    const QString where = "control " + name + " of section " + section;
    o.setWhere(where);

    // The fallback -1 lies outside the list, so it tells a missing type from "label", which is 0.
    // Section kinds are read the same way.
    const int type = o.choice("type", -1, kControlTypes);
    if (type < 0) o.bad("type", "given");
    auto ctl = std::make_unique<Control>(ControlKind(type), name);
    ctl->setCaption(o.text("caption"));
    ctl->setLeft(o.twips("left", 0));
    ctl->setTop(o.twips("top", 0));
    ctl->setWidth(o.twips("width", 0));
    ctl->setHeight(o.twips("height", 0));
    ctl->setVisible(o.flag("visible", true));
    ctl->setDataField(o.text("dataField"));
    ctl->setDataMember(o.text("dataMember"));
    ctl->setDataFormat(o.text("dataFormat"));
    // choice() returns the position in its list, here cast to FunctionKind: "max" gives 3. The
    // lists for shape, alignment, back style and border style likewise have to keep the order of
    // their constants.
    ctl->setFunctionType(FunctionKind(o.choice("function", 0, {"Sum", "Count", "Min", "Max"})));
    ctl->setAlignment(o.choice("alignment", rptJustifyLeft, {"left", "right", "center"}));
    ctl->setCanGrow(o.flag("canGrow", false));
    ctl->setFont(readFont(o.take("font"), font, origin, where));
    ctl->setForeColor(o.color("foreColor", Qt::black));
    ctl->setBackColor(o.color("backColor", Qt::white));
    ctl->setBackStyle(o.choice("backStyle", rptBkTransparent, {"transparent", "opaque"}));
    // Left out, the border style stays as the newly built Control has it, so the setter changes
    // nothing.
    ctl->setBorderStyle(o.choice("borderStyle", ctl->BorderStyle(), {"transparent", "solid"}));
    ctl->setBorderColor(o.color("borderColor", Qt::black));
    ctl->setBorderWidth(o.twips("borderWidth", 15));
    ctl->setShape(ShapeKind(o.choice("shape", 0, {"rectangle", "ellipse"})));
    ctl->setPicture(o.text("picture"));
    o.finish();

    // Tested after finish(), so a misspelt "dataField" is reported as an unknown property rather
    // than as a missing one.
    const bool bound = ctl->Kind() == ControlKind::TextBox || ctl->Kind() == ControlKind::Function;
    if (bound && ctl->DataField().isEmpty()) o.bad("dataField", "given for a bound control");
    if (ctl->Width() < 0 || ctl->Height() < 0) o.bad("width", "0 or more (so must height)");
    return ctl;
}

// `index` counts from 1 and serves only to point to a section whose name has not been read yet.
std::unique_ptr<Section> readSection(const QJsonValue& v, const FontSpec& font,
                                     const QString& origin, int index) {
    Obj s(v, origin, QStringLiteral("section %1").arg(index));
    const QString name = s.text("name");
    if (name.isEmpty()) s.bad("name", "given");
    s.setWhere("section " + name);
    const int kind = s.choice("kind", -1, kSectionKinds);
    if (kind < 0) s.bad("kind", "given");
    auto sec = std::make_unique<Section>(SectionKind(kind), name);
    sec->setHeight(s.twips("height", 0));
    if (sec->Height() < 0) s.bad("height", "0 or more");
    sec->setVisible(s.flag("visible", true));
    sec->setKeepTogether(s.flag("keepTogether", true));
    sec->setPageBreakAfter(s.flag("pageBreakAfter", false));
    sec->setDataMember(s.text("dataMember"));
    // One column name or a list of them is accepted, and both end up as a list: "Region" and
    // ["Region"] give the same grouping. The kind must have been read before this, as only a group
    // header may carry the property.
    const QJsonValue groupBy = s.take("groupBy");
    if (!groupBy.isUndefined()) {
        QStringList cols;
        if (groupBy.isString()) {
            cols << groupBy.toString();
        } else if (groupBy.isArray()) {
            for (const QJsonValue& c : groupBy.toArray()) {
                if (!c.isString() || c.toString().isEmpty()) s.bad("groupBy", "column names");
                cols << c.toString();
            }
        } else {
            s.bad("groupBy", "a column name or a list of them");
        }
        if (sec->Kind() != SectionKind::GroupHeader) s.bad("groupBy", "on a group header only");
        sec->setGroupBy(cols);
    }
    const QJsonValue controls = s.take("controls");
    if (!controls.isUndefined()) {
        if (!controls.isArray()) s.bad("controls", "a list");
        for (const QJsonValue& c : controls.toArray()) {
            try {
                sec->add(readControl(c, font, origin, name));
            } catch (const vb::Err& e) {
                // Errors from fail() already name the origin and pass unchanged. A vb::Err with
                // another number, raised while the control is built or added, is turned into a
                // layout error with the origin in front.
                if (e.Number == errLayout) throw;
                fail(origin, QString::fromStdString(e.Description));
            }
        }
    }
    s.finish();
    return sec;
}

// The sections must stand in print order, with one detail and as many group footers as headers.
void checkOrder(const Definition& d, const QString& origin) {
    int last = -1;
    int counts[7] = {};
    QSet<QString> names;
    for (const auto& sec : d.sections) {
        const int rank = int(sec->Kind());
        // The rank is the kind's value, which must never fall from one section to the next: a
        // PageHeader (1) after a Detail (3) is refused. Equal ranks pass, so several group headers
        // can follow one another.
        if (rank < last) {
            fail(origin, "section " + sec->Name() + " (" + kSectionKinds[rank] +
                             ") stands after a " + kSectionKinds[last] +
                             "; sections go in print order");
        }
        last = rank;
        ++counts[rank];
        // Names are compared in lower case because sections are looked up without regard to case;
        // "Detail" and "DETAIL" would be the same section.
        if (names.contains(sec->Name().toLower()))
            fail(origin, "two sections named " + sec->Name());
        names.insert(sec->Name().toLower());
    }
    // Group headers and footers are left out of this list, as they may repeat; their numbers are
    // compared below.
    for (SectionKind k : {SectionKind::ReportHeader, SectionKind::PageHeader, SectionKind::Detail,
                          SectionKind::PageFooter, SectionKind::ReportFooter}) {
        if (counts[int(k)] > 1) fail(origin, "more than one " + kSectionKinds[int(k)]);
    }
    if (counts[int(SectionKind::Detail)] == 0) fail(origin, "no Detail section");
    if (counts[int(SectionKind::GroupHeader)] != counts[int(SectionKind::GroupFooter)])
        fail(origin, "each GroupHeader needs its GroupFooter");
}

}  // namespace

QString LayoutFolder() {
    return layoutFolder().get();
}

void setLayoutFolder(const QString& folder) {
    layoutFolder().set(folder);
}

QString layoutPath(const QString& reportName) {
    return QDir(LayoutFolder()).filePath(reportName + QStringLiteral(".json"));
}

Definition loadLayout(const QString& reportName) {
    const QString folder = LayoutFolder();
    const QString path = layoutPath(reportName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw vb::Err(vb::errnum::FileNotFound,
                      QStringLiteral("The layout of report %1 was not found (%2)")
                          .arg(reportName, QDir::toNativeSeparators(path))
                          .toStdString());
    }
    Definition d = parseLayout(file.readAll(), QFileInfo(path).fileName(), folder);
    // The name inside the file must agree with the one asked for, apart from case. A layout copied
    // to a new file name without changing its "name" is refused here.
    if (d.name.compare(reportName, Qt::CaseInsensitive) != 0)
        fail(QFileInfo(path).fileName(), "its name is \"" + d.name + "\", not " + reportName);
    return d;
}

Definition parseLayout(const QByteArray& json, const QString& origin, const QString& folder) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull()) {
        // A null document means the text is not valid JSON; the offset tells where in the text the
        // parser stopped.
        fail(origin, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    }
    if (!doc.isObject()) fail(origin, QStringLiteral("the file holds no object"));
    Obj o(doc.object(), origin, QStringLiteral("the report"));

    Definition d;
    d.folder = folder;
    d.name = o.text("name");
    if (d.name.isEmpty()) o.bad("name", "given");
    d.caption = o.text("caption", d.name);

    const int paper = o.choice("paper", 0, {"Letter", "Legal", "A4"});
    // Width and height in twips, 1440 to the inch, in the order of the paper names above: Letter
    // is 12240 / 1440 = 8.5 inches wide. An explicit paperWidth or paperHeight replaces just that
    // side.
    static const int kPaper[3][2] = {{12240, 15840}, {12240, 20160}, {11906, 16838}};
    d.page.paperWidth = o.twips("paperWidth", kPaper[paper][0]);
    d.page.paperHeight = o.twips("paperHeight", kPaper[paper][1]);
    // The margins already hold PageSetup's defaults, so each serves as its own fallback.
    d.page.leftMargin = o.twips("leftMargin", d.page.leftMargin);
    d.page.rightMargin = o.twips("rightMargin", d.page.rightMargin);
    d.page.topMargin = o.twips("topMargin", d.page.topMargin);
    d.page.bottomMargin = o.twips("bottomMargin", d.page.bottomMargin);
    d.orientation = o.choice("orientation", rptOrientDefault, {"default", "portrait", "landscape"});
    d.windowWidth = o.twips("windowWidth", 0);
    d.windowHeight = o.twips("windowHeight", 0);
    const PageSetup& p = d.page;
    if (p.paperWidth <= 0 || p.paperHeight <= 0) o.bad("paperWidth", "above 0 (and paperHeight)");
    if (p.leftMargin < 0 || p.rightMargin < 0 || p.topMargin < 0 || p.bottomMargin < 0)
        o.bad("leftMargin", "0 or more (and so must the other margins)");

    const FontSpec font =
        readFont(o.take("font"), FontSpec(), origin, QStringLiteral("the report"));
    const QJsonValue sections = o.take("sections");
    if (!sections.isArray()) o.bad("sections", "a list");
    int index = 0;
    for (const QJsonValue& s : sections.toArray())
        d.sections.push_back(readSection(s, font, origin, ++index));
    o.finish();
    // Runs on the complete list, since the counts of details and group footers are known only
    // after the last section.
    checkOrder(d, origin);
    return d;
}

}  // namespace report
