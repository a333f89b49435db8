#pragma once
// frmATT_CS_BG_U: the charter block grant attendance screen (table ATT_CS_BG_U, form 45) of a
// block-grant charter school, on the one multi-row flow. One row per residence, record type
// (TYPE 1 resident, 11 non-resident, 2 supplemental hours) and form number (45 in a unified
// district, else 43), in key order; four pages (BlockGrantPages.h) that follow the record type,
// the period and whether days of operation are reported (AppState::DaysOfOperationRequired: the
// period is Annual, or the hours row answers that the school ceased operation).
//
// Its own rules: the save's refusals (track choice, days, the date instruction commenced, the two
// questions of the hours row, and a multi-track row at Annual without P-2 data), the days page's
// track binding (TrackBinding.h), the hours row's OptionDay, Check/Save's P-2 precondition at
// Annual, and the coupling of every save and delete: form 50's edit check of the school is
// cleared, and at P-2 the Annual form 45 check as well, in the same transaction.

#include <QString>

#include "app/screens/common/MultiRowScreen.h"

namespace forms {
class Label;
}
namespace forms::entry {
class TrackPage;
}

namespace app {

class TrackEdits;

namespace blockgrant {
class ctlATT_CS_BG_U_2;
}

class frmATT_CS_BG_U : public MultiRowScreen {
  public:
    // The check of a masked date text ("__/__/____", month/day/year): true for the untouched mask and
    // for a real date whose month, day and year are the digits typed.
    static bool CheckDateBox(const QString& text);
    explicit frmATT_CS_BG_U(ScreenContext context, QWidget* parent = nullptr);
    ~frmATT_CS_BG_U() override;

    static EntryScreenSpec Spec();

    forms::entry::EntryPage* ctlATT_CS_BG_U_11() const;
    forms::entry::EntryPage* ctlAttCsBgU4() const;
    forms::entry::TrackPage* ctlATT_CS_BG_U_33() const;
    blockgrant::ctlATT_CS_BG_U_2* ctlATT_CS_BG_U_22() const;

    // The TYPE of the row shown, or of the row Add New begins (0 before either).
    int CurrentRecordType() const { return recordType_; }

    forms::Label* Label1 = nullptr;

  protected:
    void RowShown() override;
    void NewRowChosen(const NewRecordResult& chosen) override;
    size_t NewRowPage() const override;
    void SetNewRowKeys(ado::Recordset& rs) override;
    bool SaveAllowed() override;
    void ResetDependentChecks(bool deleting) override;
    bool CheckPrerequisite() override;
    ParamCollectionPtr CheckParameters() override;
    void PageFromRow(forms::entry::EntryPage& page, RowFill why) override;
    void PageToRow(forms::entry::EntryPage& page) override;
    forms::entry::LeaFacts PageFacts(const forms::entry::EntryPage& page) const override;
    bool TabsIntoPage(const forms::entry::EntryPage& page, size_t index) override;
    void PageEndReached(forms::entry::EntryPage& page, size_t index) override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    bool attendanceRow() const { return recordType_ == 1 || recordType_ == 11; }
    // Days of operation reported for the school, from the stored rows: Annual, or the hours row
    // holds OptionDay 1.
    bool storedDaysRequired() const;
    void showAnswers();
    void refuse(const QString& message);
    void trackPicked();
    // OptionDay of the hours row being saved.
    int16_t optionDayToStore() const;

    int recordType_ = 0;
    // While the screen fills its pages by code: the pages' answer and track events are its own.
    bool filling_ = false;
    // What was typed on the days page since its track was shown.
    TrackEdits* trackEdits_ = nullptr;
};

// The header caption for a record type and district type ("UNIFIED", "ELEMENTARY", "HIGH");
// `previous` where the combination names no caption.
QString recordTypeCaption(int recordType, const std::string& districtType, const QString& previous);


void OpenATT_CS_BG_U(ScreenContext context, QWidget* owner);

}  // namespace app
