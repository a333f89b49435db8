/*
 * Moves values between the controls of a page and a recordset row: a box's name gives the column,
 * its tag gives the kind, and the two decide how it is filled, blanked or stored. SetValuesFromRs
 * and SetValuesInRs walk the collection and run each bound box as its own step of the error
 * handler. The helpers look up the concrete control class at run time and throw when the box
 * cannot do what is asked. The school list and the infant funding check use the same handler but
 * no controls.
 */
#include "app/status/PageBinding.h"

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/status/StatusDb.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/MaskedBox.h"
#include "forms/NumBox.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

// Put into empty date boxes and compared character for character when storing, so both directions
// depend on this exact text.
const QString kEmptyDate = QStringLiteral("__/__/____");

enum class Kind { Text, List, Check, Number };

// Tags are compared with case, so "z" or an empty tag makes the box numeric, whatever its control
// class.
Kind kindOf(const forms::Control& box) {
    const QString tag = box.Tag();
    if (tag == QLatin1String("Z")) return Kind::Text;
    if (tag == QLatin1String("cbo")) return Kind::List;
    if (tag == QLatin1String("chk")) return Kind::Check;
    return Kind::Number;
}

bool isBound(const forms::Control& box) {
    const QString name = box.Name();
    return name.startsWith(QLatin1String("txt")) && !name.startsWith(QLatin1String("txtDUMMY"));
}

// Cuts off the "txt" that isBound has checked: "txtSCHOOL_ID" gives "SCHOOL_ID".
std::string columnOf(const forms::Control& box) {
    return box.Name().mid(3).toStdString();
}

// Goes by the name and not by the field type; the word may stand anywhere, so a column called
// LastUpdate counts too.
bool isDateColumn(const std::string& column) {
    return vb::UCase(column).find("DATE") != std::string::npos;
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A control of none of these four classes raises an error instead of being passed over silently.
void setBoxText(forms::Control& box, const QString& text) {
    QWidget* w = box.asWidget();
    if (auto* t = dynamic_cast<forms::TextBox*>(w)) return t->setText(text);
    if (auto* m = dynamic_cast<forms::MaskedBox*>(w)) return m->setText(text);
    if (auto* n = dynamic_cast<forms::NumBox*>(w)) return n->setText(text);
    if (auto* c = dynamic_cast<forms::ComboBox*>(w)) return c->setText(text);
    throw vb::Err(vb::errnum::NotSupported);
}

QString boxText(const forms::Control& box) {
    QWidget* w = box.asWidget();
    if (auto* t = dynamic_cast<forms::TextBox*>(w)) return t->Text();
    if (auto* m = dynamic_cast<forms::MaskedBox*>(w)) return m->Text();
    if (auto* n = dynamic_cast<forms::NumBox*>(w)) return n->Text();
    if (auto* c = dynamic_cast<forms::ComboBox*>(w)) return c->Text();
    throw vb::Err(vb::errnum::NotSupported);
}

forms::CheckBox& checkBox(forms::Control& box) {
    auto* c = dynamic_cast<forms::CheckBox*>(box.asWidget());
    if (!c) throw vb::Err(vb::errnum::NotSupported);
    return *c;
}

// Index -1 selects no entry. A box tagged "cbo" has to be a real ComboBox here, although filling
// it with text would accept the other text classes as well.
void clearList(forms::Control& box) {
    auto* c = dynamic_cast<forms::ComboBox*>(box.asWidget());
    if (!c) throw vb::Err(vb::errnum::NotSupported);
    c->setListIndex(-1);
}

// A NumBox receives the double itself; another class gets its text from plainNumber, which
// numberOf reads back.
void setNumber(forms::Control& box, double value) {
    if (auto* n = dynamic_cast<forms::NumBox*>(box.asWidget())) return n->setValue(value);
    setBoxText(box, forms::plainNumber(value));
}

// A numeric box's number: the box's value, 0 when it is empty.
double numberOf(const forms::Control& box) {
    if (auto* n = dynamic_cast<forms::NumBox*>(box.asWidget())) return n->number();
    const QString plain = forms::toPlainNumber(boxText(box));
    // Val stops at the first character it cannot read, so "1,234" passed directly would give 1;
    // hence the detour through toPlainNumber. The temporary string lives until the call has ended,
    // which keeps the view valid.
    return plain.isEmpty() ? 0.0 : vb::Val(std::string_view(plain.toStdString()));
}

// A stored date shows in the box's mask form (month/day/four-digit year).
QString dateText(const vb::Variant& value) {
    if (value.type() == vb::VarType::Date) return qs(vb::Format(value, "mm/dd/yyyy"));
    return qs(vb::Trim(vb::CStr(value)));
}

void fillBox(ado::Recordset& rs, forms::Control& box) {
    const std::string column = columnOf(box);
    const Kind kind = kindOf(box);
    const vb::Variant value = rs.Value(column);
    // Date columns are settled before the kind is looked at, so even a box with a numeric tag
    // shows its date as text here.
    if (isDateColumn(column)) {
        // Only a "Z" box gets the empty mask; a box of another kind over Null gets empty text.
        if (kind == Kind::Text && (value.isNull() || vb::CStr(value) == "  /  /    ")) {
            setBoxText(box, kEmptyDate);
        } else {
            setBoxText(box, value.isNull() ? QString() : dateText(value));
        }
        return;
    }
    // Null is dealt with here for each kind, so the conversions below never meet it.
    if (value.isNull()) {
        switch (kind) {
            case Kind::Check:
                return checkBox(box).setValue(forms::CheckBox::Unchecked);
            case Kind::Text:
                return setBoxText(box, QString());
            case Kind::List:
                return clearList(box);
            case Kind::Number:
                return setNumber(box, 0.0);
        }
    }
    switch (kind) {
        case Kind::Text:
        case Kind::List:
            return setBoxText(box, qs(vb::Trim(vb::CStr(value))));
        case Kind::Check:
            // Testing for non-zero ticks the box for -1 as well as 1, the two values storeBox
            // writes for a tick.
            return checkBox(box).setValue(vb::CDbl(value) != 0 ? forms::CheckBox::Checked
                                                               : forms::CheckBox::Unchecked);
        case Kind::Number:
            return setNumber(box, vb::CDbl(value));
    }
}

// Needs no row: the tag and the name alone decide the empty state, which is why clearing works
// without a recordset.
void blankBox(forms::Control& box) {
    switch (kindOf(box)) {
        case Kind::Text:
            return setBoxText(box, isDateColumn(columnOf(box)) ? kEmptyDate : QString());
        case Kind::List:
            return clearList(box);
        case Kind::Check:
            return checkBox(box).setValue(forms::CheckBox::Unchecked);
        case Kind::Number:
            return setNumber(box, 0.0);
    }
}

void storeBox(ado::Recordset& rs, forms::Control& box) {
    ado::Field field = rs.Fields().Item(columnOf(box));
    switch (kindOf(box)) {
        case Kind::Check: {
            const bool ticked = checkBox(box).Value() == forms::CheckBox::Checked;
            // True counts as -1 in a Yes/No column; other columns get a plain 1.
            if (field.Type() == ado::adBoolean) return field.setValue(vb::Variant(ticked));
            return field.setValue(vb::Variant::Integer(ticked ? 1 : 0));
        }
        case Kind::Number:
            return field.setValue(vb::Variant(numberOf(box)));
        case Kind::Text:
        case Kind::List: {
            const QString text = boxText(box);
            if (text.isEmpty()) return field.setValue(vb::Variant::Null());
            // The placeholder is no date, so a date column takes Null. A text column stores it as
            // it stands, and fillBox later shows it unchanged.
            if (text == kEmptyDate && field.Type() == ado::adDate)
                return field.setValue(vb::Variant::Null());
            return field.setValue(vb::Variant(text.toStdString()));
        }
    }
}

}  // namespace

long textColumnSize(const ado::Recordset& rs, const std::string& column) {
    const int index = rs.Fields().IndexOf(column);
    if (index < 0) return 0;
    const ado::Field field = rs.Fields().Item(index);
    switch (field.Type()) {
        case ado::adChar:
        case ado::adVarChar:
        case ado::adWChar:
        case ado::adVarWChar:
            return field.DefinedSize();
        default:
            return 0;
    }
}

void limitToColumn(forms::Control& box, const ado::Recordset& rs, const std::string& column) {
    const long size = textColumnSize(rs, column);
    // Outside 1 to 32767 the box keeps its own limit; within that range the narrowing to int loses
    // nothing.
    if (size <= 0 || size > 32767) return;
    const int limit = static_cast<int>(size);
    if (auto* t = dynamic_cast<forms::TextBox*>(box.asWidget())) {
        // A MaxLength of 0 means no limit, so it is tested apart. Over a column of 30, a box
        // limited to 50 drops to 30 and one limited to 20 stays at 20.
        if (t->MaxLength() == 0 || t->MaxLength() > limit) t->setMaxLength(limit);
    } else if (auto* m = dynamic_cast<forms::MaskedBox*>(box.asWidget())) {
        // A box with a mask is left alone, since the mask already fixes how much can be typed.
        if (m->Mask().isEmpty() && (m->MaxLength() == 0 || m->MaxLength() > limit)) {
            m->setMaxLength(limit);
        }
    }
}

void SetValuesFromRs(const ado::RecordsetPtr& rs, const forms::ControlCollection& controls,
                     bool clear) {
    vb::Procedure proc("modCOE", "SetValuesFromRs");
    for (int i = 0; i < controls.Count(); ++i) {
        forms::Control* box = controls.Item(i);
        if (!box || !isBound(*box)) continue;
        // Runs when blanking too, provided there is a recordset, so that a new row is typed under
        // the same limits as an existing one.
        if (rs && kindOf(*box) == Kind::Text) limitToColumn(*box, *rs, columnOf(*box));
        // One step per box: when the handler lets an error go, the loop carries on with the next
        // box and the earlier ones keep their values.
        proc.step([&] {
            if (clear) return blankBox(*box);
            if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);
            fillBox(*rs, *box);
        });
    }
}

void SetValuesInRs(const ado::RecordsetPtr& rs, const forms::ControlCollection& controls) {
    vb::Procedure proc("modCOE", "SetValuesInRs");
    for (int i = 0; i < controls.Count(); ++i) {
        forms::Control* box = controls.Item(i);
        if (!box || !isBound(*box)) continue;
        proc.step([&] {
            // Raised inside the step, so a missing recordset is reported through the handler for
            // each bound box, and a page without bound boxes raises nothing.
            if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);
            storeBox(*rs, *box);
        });
    }
}

// The pointer stays empty when the step fails before the assignment, so callers must test it
// before use.
ado::RecordsetPtr getSchoolList(const std::string& table) {
    ado::RecordsetPtr result;
    vb::Procedure proc("modCOE", "getSchoolList");
    proc.step([&] {
        const clsGlobalParam& gp = globalParam();
        // The directory holds one row per school and fiscal year: joined on the school alone, a
        // database of two years would list every school twice.
        Statement s{"select  a.school_id ,a.school_name   from qvn_leas a , " + table +
                        " b where a.school_id = b.school_id and a.fiscal_year = b.fiscal_year",
                    {}};
        // Both tables have a fiscal_year, so the key columns are qualified with "b". The school is
        // left out of the key on purpose: the list is to cover all schools of the district.
        RecordKey::of(gp, key::Year | key::Period | key::County | key::District, "b").appendAnd(s);
        result = statusdb::read(s);
    });
    return result;
}

// True means that a difference was found, or that the comparison failed, and not that the units
// agree.
bool bTab4CheckPassed(const ado::RecordsetPtr& rs) {
    bool result = false;
    vb::Procedure proc("modCOE", "bTab4CheckPassed");
    if (!proc.step([&] {
            static const char* const pairs[][2] = {{"InAllocSDC1", "InOpSDC1"},
                                                   {"InAllocSDC2", "InOpSDC2"},
                                                   {"InAllocRs", "InOpRs"},
                                                   {"InAllocDIS", "InOpDIS"}};
            for (const auto& pair : pairs) {
                // Comparing with Null yields Null, which is not truthy. Units of 30 against 28 set
                // the result. The loop does not stop there, so all four pairs are read and a
                // failure in a later one still counts.
                if (vb::Variant::Ne(rs->Value(pair[0]), rs->Value(pair[1])).truthy()) result = true;
            }
        })) {
        return true;  // a check that could not be made asks for the justification
    }
    return result;
}

}  // namespace app
