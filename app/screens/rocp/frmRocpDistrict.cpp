#include "app/screens/rocp/frmRocpDistrict.h"

#include "app/data/RecordKey.h"
#include "app/screens/rocp/RocpKeys.h"
#include "app/screens/rocp/RocpPages.h"

namespace app {

EntryScreenSpec frmRocpDistrict::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmRocpDistrict";
    spec.table = "RocpDistrict";
    spec.formNo = 94;
    spec.calculate = false;
    spec.checkSave = false;
    spec.saveRecordsCheck = true;
    // The screen's notes outlive its rows, and a save asks for no correction reason.
    spec.deleteNotesWithLastRow = false;
    spec.correctionOnClose = false;
    spec.pages = {
        {"ROC/P ADA", "ctlRocpDistrict_11", 104,
         [](QWidget* parent) { return new ctlRocpDistrict_1(parent); }, {}},
    };
    return spec;
}

frmRocpDistrict::frmRocpDistrict(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {
    if (ctlRocpDistrict_1* p = ctlRocpDistrict_11()) useRocpNames(p->header(), GParam().ReportYear);
}

ctlRocpDistrict_1* frmRocpDistrict::ctlRocpDistrict_11() const {
    return dynamic_cast<ctlRocpDistrict_1*>(page(QStringLiteral("ctlRocpDistrict_11")));
}

Statement frmRocpDistrict::LoadQuery() const {
    // The rows of the LEA itself (school 0), in key order.
    Statement s = RecordKey::of(context().param, key::Record)
                      .school(0)
                      .where("Select * from RocpDistrict");
    s.sql += " order by ROP, ROP_DISTRICT";
    return s;
}

void frmRocpDistrict::SetNewRowKeys(ado::Recordset& rs) {
    MultiRowScreen::SetNewRowKeys(rs);
    rs.setValue("SCHOOL_ID", vb::Variant::Long(0));
}

std::vector<std::string> frmRocpDistrict::RowKeyColumns() const {
    return {"ROP", "ROP_DISTRICT"};
}

void frmRocpDistrict::SetNewRowNames(ado::Recordset& rs) {
    // The names of the directory; a key it does not name leaves its name column Null.
    const int32_t year = GParam().ReportYear;
    const QString rop = rocpName(newKeys().at(0), year);
    const QString member = rocpMemberName(newKeys().at(1), year);
    if (!rop.isEmpty()) rs.setValue("ROPNAME", vb::Variant(rop.toStdString()));
    if (!member.isEmpty()) rs.setValue("ROPDISTNAME", vb::Variant(member.toStdString()));
}

}  // namespace app
