#pragma once
// The pages of the ROC/P screens, on the one entry-page frame:
//  - ctlRocpSchool_1 "Small High School ROC/P ADA": the ROC/P, member district and small high
//    school of the row (ids and names), lines;
//  - ctlRocpSchool_2 "Estimated Annual ADA": line B-1 (no screen hosts it);
//  - ctlRocpDistrict_1 "ROC/P ADA": the ROC/P and member district, the estimated ROC/P ADA.
// A focused box whose top lies exactly on the visible top pages the content back, as on every
// ROC/P page.

#include "forms/entry/EntryPage.h"

namespace app {

class ResidenceHeader;

class ctlRocpSchool_1 : public forms::entry::EntryPage {
  public:
    explicit ctlRocpSchool_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();
    // Keys 0 ROP ("00"), 1 ROP_DISTRICT, 2 the school ("00").
    ResidenceHeader& header() const { return *header_; }
    void setROP(const QString& text);
    void setROP_DISTRICT(const QString& text);
    void setROPSchool(const QString& text);
    QString RopName() const;
    QString SDName() const;
    QString SchoolName() const;

  private:
    ResidenceHeader* header_;
};

class ctlRocpSchool_2 : public forms::entry::EntryPage {
  public:
    explicit ctlRocpSchool_2(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();
};

class ctlRocpDistrict_1 : public forms::entry::EntryPage {
  public:
    explicit ctlRocpDistrict_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();
    // Keys 0 ROP ("00"), 1 ROP_DISTRICT.
    ResidenceHeader& header() const { return *header_; }
    void setROP(const QString& text);
    void setROP_DISTRICT(const QString& text);

  private:
    ResidenceHeader* header_;
};

}  // namespace app
