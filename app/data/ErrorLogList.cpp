/*
 * Shows findings as plain lines in a modal window whose constructor does all the filling.
 * showErrorLogList builds that window on the stack, so the rows are read in full before the
 * presenter shows it, and the window is gone when the call returns. The rows come from a clone,
 * sorted as the caller's recordset is.
 */
#include "app/data/ErrorLogList.h"

#include <QStringList>

#include "app/data/clsGlobalParam.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListBox.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"

namespace app {

namespace {

// A column the recordset lacks and a Null value both give an empty text, so a finding with gaps
// still gets its line.
QString text(const ado::Recordset& rs, const char* field) {
    if (!rs.Fields().Contains(field)) return {};
    const vb::Variant v = rs.Value(field);
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

class ErrorLogListWindow : public forms::Form {
  public:
    ErrorLogListWindow(const ado::RecordsetPtr& errors, const clsGlobalParam& gp) {
        setObjectName("frmErrorLogList");
        setCaption(QString::fromStdString("Edit Check - " + gp.formname));
        list_ = new forms::ListBox(client());
        list_->setObjectName("lstFindings");
        list_->Move(120, 120, 11400, 5400);
        close_ = new forms::CommandButton(client());
        close_->setObjectName("cmdClose");
        close_->setCaption("&Close");
        close_->Move(10200, 5640, 1320, 420);
        connect(close_, &forms::CommandButton::Click, this, [this] { Unload(); });
        Move(0, 0, 11760, 6600);

        // A clone has a current record of its own, so walking it to the end leaves the caller's
        // cursor where it was.
        auto rows = errors->Clone();
        // BOF and EOF together mean no rows. MoveFirst would raise then, so the list just stays
        // empty.
        if (!(rows->IsBOF() && rows->IsEOF())) {
            // The clone starts unsorted: take the caller's order.
            rows->setSort(errors->Sort());
            rows->MoveFirst();
            while (!rows->IsEOF()) {
                const QStringList parts = {text(*rows, "Line_Name"),
                                           text(*rows, "Caption"),
                                           text(*rows, "Error_Msg"),
                                           text(*rows, "Error_Type"),
                                           text(*rows, "Column_No"),
                                           text(*rows, "Res_County_ID"),
                                           text(*rows, "Res_School_District_ID"),
                                           text(*rows, "School_ID"),
                                           text(*rows, "Where_Clause")};
                // Empty parts keep their separators: a finding with only Line_Name "A" and
                // Error_Msg "B" reads "A", four spaces, "B" and twelve trailing spaces.
                list_->AddItem(parts.join("  "));
                rows->MoveNext();
            }
        }
    }

  private:
    forms::ListBox* list_;
    forms::CommandButton* close_;
};

}  // namespace

void showErrorLogList(const ado::RecordsetPtr& errors, clsGlobalParam& gp) {
    // A null recordset opens no window at all, while one without rows opens it with an empty list.
    if (!errors) return;
    ErrorLogListWindow window(errors, gp);
    forms::presenter().showModal(window);
}

}  // namespace app
