#pragma once
// ctlLeaSelpaParams_1: the one page of the SELPA parameter screen. A header names the district
// shown; 26 lines each carry the state's value (box "txt" + column + "Actual",
// closed) and the user's value (box "txt" + column; A-5, the total of, closed). The
// page holds no data: the screen fills and reads the boxes by name.

#include <QString>

#include "forms/entry/EntryPage.h"

namespace app {

class ctlLeaSelpaParams_1 : public forms::entry::EntryPage {
  public:
    explicit ctlLeaSelpaParams_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();

    // The header: the SELPA's county ("00"), its county name, the district id, its name and its
    // region code. The page keeps no copy of them.
    void setAuCty(long county);
    void setAuCtyName(const QString& name);
    void setDistid(long district);
    void setDistName(const QString& name);
    void setSELPAcodeId(const QString& code);
    QString headerText(const QString& label) const;
};

// One line of the page: its label ("A-1"), the caption and the value column.
struct SelpaLine {
    const char* label;
    const char* caption;
    const char* column;
};

// The 26 lines in page order.
const std::vector<SelpaLine>& selpaLines();

}  // namespace app
