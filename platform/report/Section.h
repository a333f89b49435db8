#pragma once
// A band of a report: report header, page header, group header, detail, group footer, page
// footer or report footer, with its height (twips) and its controls in design order.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "report/Control.h"
#include "report/ItemList.h"

namespace report {

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};

class Section {
  public:
    Section(SectionKind kind, const QString& name);

    SectionKind Kind() const { return kind_; }
    QString Name() const { return name_; }

    int Height() const { return height_; }
    void setHeight(int twips) { height_ = twips; }
    // A hidden section prints nothing and takes no room.
    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // A section that does not fit below the last one starts a new page whole; without it the
    // section breaks between its controls. A section taller than a page always breaks.
    bool KeepTogether() const { return keepTogether_; }
    void setKeepTogether(bool v) { keepTogether_ = v; }
    // What prints after this section starts on a new page (a section with nothing to print
    // starts none, so the report ends without a blank page).
    bool PageBreakAfter() const { return pageBreakAfter_; }
    void setPageBreakAfter(bool v) { pageBreakAfter_ = v; }

    // Group headers and the detail: the level of the data source this section walks. Over a
    // shaped recordset, DataMember names the chapter field of the level above that holds this
    // level's rows (the outermost level walks the DataSource itself). Over a flat recordset a
    // group header lists GroupBy columns instead: consecutive rows with equal values in them
    // form one group.
    QString DataMember() const { return dataMember_; }
    void setDataMember(const QString& v) { dataMember_ = v; }
    QStringList GroupBy() const { return groupBy_; }
    void setGroupBy(const QStringList& v) { groupBy_ = v; }

    ItemList<Control> Controls() const {
        return ItemList<Control>(controls_, "Control", QStringLiteral("section '%1'").arg(name_));
    }
    Control& Controls(const QString& name) const { return Controls().Item(name); }
    Control& Controls(int index) const { return Controls().Item(index); }

    // Adds a control (layout loading). vb::Err 5 when the section already has one of the name.
    Control& add(std::unique_ptr<Control> control);

  private:
    SectionKind kind_;
    QString name_;
    int height_ = 0;
    bool visible_ = true;
    bool keepTogether_ = true;
    bool pageBreakAfter_ = false;
    QString dataMember_;
    QStringList groupBy_;
    std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace report
