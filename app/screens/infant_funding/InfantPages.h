#pragma once
// The pages of the infant funding screen: "Infant Funding" (lines of the SELPA's
// record), "Allocation" (one member district's row, lines B-1 to B-8, P-1 and P-2), "Transfer"
// (one transfer in or out, lines C-1 to C-4, with the AU and the district it concerns) and
// "Programmatic Justification" (the record's justification text); and the unit grid that no
// screen hosts. Their SetLEAType is the tag-word rule; the screen never runs it. On the first two
// pages only a box's top edge is compared with the visible band, and Tab cycles within the page.

#include <QString>

#include "forms/entry/EntryPage.h"

namespace forms {
class Label;
}

namespace app {

class ResidenceHeader;

constexpr const char* kInfantFormat = "#,##0.00; (#,##0.00)";

// Infant Funding: sixteen numeric boxes and the payment recipient list (tag "cbo").
class ctlInfantFunding_1 : public forms::entry::EntryPage {
  public:
    explicit ctlInfantFunding_1(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();
    // The payment recipient ("" when none is chosen).
    QString InPmtType() const;
    void setInPmtType(const QString& text);
};

// Allocation: twenty-six numeric boxes under the member district's key header.
class ctlInfantFunding_2 : public forms::entry::EntryPage {
  public:
    explicit ctlInfantFunding_2(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();

    // The district's school id, kept for the next DISTRICT_ID.
    void setDISTRICT_SCHOOL_ID(long id) { districtSchoolId_ = id; }
    // Shows the id as given and the name of the open district, county office or SELPA of that
    // id and the kept school id.
    void setDISTRICT_ID(const QString& text);
    QString DISTRICT_ID() const;
    QString DistrictName() const;
    void ClearLabelCaptions();

    // The year whose directory rows name the district first.
    int32_t reportYear = 0;

  private:
    ResidenceHeader* header_;
    long districtSchoolId_ = 0;
};

// Transfer: the AU's and the district's key headers, captions by transfer type, four boxes.
class ctlInfantFunding_3 : public forms::entry::EntryPage {
  public:
    explicit ctlInfantFunding_3(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();

    // 1: transfer in; any other value: transfer out.
    void setTranType(int type);
    void setSCHOOL_ID(long id) { auSchoolId_ = id; }
    void setDISTRICT_SCHOOL_ID(long id) { districtSchoolId_ = id; }
    void setAU_ID(const QString& text);
    void setDISTRICT_ID(const QString& text);
    QString AU_ID() const;
    QString DISTRICT_ID() const;
    QString SelpaAuName() const;
    QString SelpaDistrictName() const;
    void ClearLabelCaptions();

    // The year whose directory rows name the AU and the district first.
    int32_t reportYear = 0;
    forms::Label* lblAU = nullptr;
    forms::Label* lblDist = nullptr;
    forms::Label* lblFieldsHE = nullptr;

  private:
    ResidenceHeader* au_;
    ResidenceHeader* district_;
    long auSchoolId_ = 0;
    long districtSchoolId_ = 0;
};

// Programmatic Justification: one text box of at most 255 characters (tag "Z").
class ctlInfantFunding_4 : public forms::entry::EntryPage {
  public:
    explicit ctlInfantFunding_4(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();
    QString Justification() const;
    void setJustification(const QString& text);
};

// The unit grid (allocated, operated, severe, non severe by kind), hosted by no screen.
class ctlSeInfantFunding_1 : public forms::entry::EntryPage {
  public:
    explicit ctlSeInfantFunding_1(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();
};

// The name of the open LEA of one of the given types with the id and school id (the first in
// year order, the report year first when given); "" when there is none.
QString openLeaName(long id, long schoolId, const char* leaTypes, int32_t reportYear = 0);

}  // namespace app
