#pragma once
// A data-bound combo: its list comes from a recordset (RowSource), showing ListField and choosing
// by BoundColumn. BoundText is the bound value of the chosen row as text ("" while nothing is
// chosen); setting it chooses the row with that value. Setting Text to a listed entry chooses
// that row (compared without regard to case). Change is raised whenever the text changes, typed,
// chosen or set by code; Click whenever the chosen row changes, by the user or by code.

#include "ado/Recordset.h"
#include "forms/ComboBase.h"

namespace forms {

class DataCombo : public ComboBase {
    Q_OBJECT
  public:
    explicit DataCombo(QWidget* parent = nullptr);

    ado::RecordsetPtr RowSource() const { return rows_; }
    void setRowSource(ado::RecordsetPtr recordset);
    QString ListField() const { return listField_; }
    void setListField(const QString& field);
    QString BoundColumn() const { return boundColumn_; }
    void setBoundColumn(const QString& field);
    // Reads the list again from the row source (after it changed).
    void ReFill();

    QString BoundText() const;
    void setBoundText(const QString& value);
    QString Text() const { return currentText(); }
    void setText(const QString& text);
    int ListCount() const { return count(); }
    // The chosen row (-1 for none).
    int ListIndex() const { return currentIndex(); }

  signals:
    void Change();
    void Click();

  private:
    void choose(int index);

    ado::RecordsetPtr rows_;
    QString listField_;
    QString boundColumn_;
    QString lastText_;
};

}  // namespace forms
