/*
 * Asks in a modal dialog for the provider of a new placement, and for SeNpsLci also for the LCI,
 * and writes such a choice into a row. The constructor reads the lists through providerList and
 * lays the controls out from top to bottom. A click in a list goes to listPicked, which fills and
 * locks the name and code boxes or opens them for typing. OK gathers the boxes into result_,
 * Cancel resets it, and choose() reads it once the modal Show has returned. putProviderColumns is
 * a separate later step, which the screens call when a new row gets its keys.
 */
#include "app/screens/sped_placements/frmProviderChoice.h"

#include "app/data/ParamQuery.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "frmProviderChoice";
constexpr int kLabelLeft = 240;
constexpr int kFieldLeft = 2400;
constexpr int kFieldWidth = 3960;
constexpr int kRow = 420;

// The lists name their code and name columns differently; this lets providerList use one query for
// the three.
struct ListColumns {
    const char* table;
    const char* code;
    const char* name;
};

// Any other name falls back to the QVNNPS list. The query text is built from these literals, not
// from the caller's string.
ListColumns columnsOf(const std::string& listTable) {
    if (listTable == "QVNNPA") return {"QVNNPA", "NPACODE", "NPANAME"};
    if (listTable == "QVNLCI") return {"QVNLCI", "LCILICENSENUMBER", "LCINAME"};
    return {"QVNNPS", "NPSCODE", "NPSNAME"};
}

// A null box gives an empty text, so cmdOK_Click can read the address boxes that an NPS/LCI dialog
// never creates.
QString trimmed(const forms::TextBox* box) {
    return box ? box->Text().trimmed() : QString();
}

}  // namespace

std::vector<std::pair<QString, QString>> providerList(const std::string& listTable) {
    const ListColumns c = columnsOf(listTable);
    std::vector<std::pair<QString, QString>> out;
    // The aliases give the loop the same two column names for each list, and the code as second
    // sort key fixes the order of providers that share a name.
    auto rs = paramquery::readDetached(std::string("select ") + c.code + " as code, " + c.name +
                                       " as name from " + c.table + " order by " + c.name + ", " +
                                       c.code);
    // A null recordset ends the loop at once and gives an empty list.
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
        out.emplace_back(QString::fromStdString(vb::TextOf(rs->Value("code"))),
                         QString::fromStdString(vb::TextOf(rs->Value("name"))));
    }
    return out;
}

frmProviderChoice::frmProviderChoice(const std::string& table, int16_t type, QWidget* parent)
    : forms::Form(parent), withLci_(table == "SeNpsLci") {
    setName("frmProviderChoice");
    setCaption(QStringLiteral("Select Provider"));
    // Type 1 counts only together with an LCI; a cost pool claim gets the QVNNPS list whatever
    // type is passed.
    providers_ = providerList(withLci_ && type == 1 ? "QVNNPA" : "QVNNPS");
    if (withLci_) lcis_ = providerList("QVNLCI");

    QWidget* area = client();
    // The lambdas below advance top and order by reference, so the order of the calls sets both
    // the layout and the tab order.
    int top = 120;
    int order = 0;
    auto row = [&](const char* caption) {
        auto* l = new forms::Label(area);
        l->setCaption(QString::fromLatin1(caption));
        // The caption is 2400 - 240 - 60 = 2100 wide and so ends 60 short of its field. It does
        // not advance top; the list or field placed beside it does.
        l->Move(kLabelLeft, top + 30, kFieldLeft - kLabelLeft - 60, 255);
    };
    auto list = [&](const char* name, const char* caption,
                    const std::vector<std::pair<QString, QString>>& entries) {
        row(caption);
        auto* c = new forms::ComboBox(area);
        c->setName(QString::fromLatin1(name));
        c->setStyle(forms::ComboBase::DropdownList);
        // This entry takes index 0 and shifts the providers by one, which listPicked undoes.
        c->AddItem(QStringLiteral("(New provider)"));
        for (const auto& [code, text] : entries) c->AddItem(text + QStringLiteral("  ") + code);
        c->Move(kFieldLeft, top, kFieldWidth, 315);
        c->setTabIndex(order++);
        top += kRow;
        return c;
    };
    auto field = [&](const char* name, const char* caption, int maxLength) {
        row(caption);
        auto* t = new forms::TextBox(area);
        t->setName(QString::fromLatin1(name));
        t->setMaxLength(maxLength);
        t->Move(kFieldLeft, top, kFieldWidth, 300);
        t->setTabIndex(order++);
        top += kRow;
        return t;
    };

    cboProvider = list("cboProvider", "Provider", providers_);
    txtName = field("txtName", "Name", 100);
    txtCode = field("txtCode", "Certification Code", 20);
    // An NPS/LCI placement keeps the provider's name and code only.
    if (!withLci_) {
        txtAddress = field("txtAddress", "Address", 100);
        txtCity = field("txtCity", "City", 50);
        txtState = field("txtState", "State", 20);
        txtZip = field("txtZip", "Zip Code", 10);
    } else {
        top += kRow / 2;
        cboLci = list("cboLci", "LCI", lcis_);
        txtLCIName = field("txtLCIName", "LCI Name", 100);
        txtLCILicense = field("txtLCILicense", "LCI State License Number", 20);
        txtLCIAddress = field("txtLCIAddress", "LCI Address", 100);
        txtLCICity = field("txtLCICity", "LCI City", 50);
        txtLCIState = field("txtLCIState", "LCI State", 20);
        txtLCIZip = field("txtLCIZip", "LCI Zip Code", 10);
    }
    top += kRow / 2;
    cmdOK = new forms::CommandButton(area);
    cmdOK->setName("cmdOK");
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(kFieldLeft, top, 1335, 375);
    cmdOK->setTabIndex(order++);
    cmdCancel = new forms::CommandButton(area);
    cmdCancel->setName("cmdCancel");
    cmdCancel->setCaption(QStringLiteral("&Cancel"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(kFieldLeft + 1560, top, 1335, 375);
    cmdCancel->setTabIndex(order++);
    Move(0, 0, kFieldLeft + kFieldWidth + 360, top + 375 + 720);

    // The handler refers to providers_ itself, so the vector must keep the order in which the
    // entries were added.
    connect(cboProvider, &forms::ComboBox::Click, this,
            [this] { listPicked(*cboProvider, *txtName, *txtCode, providers_); });
    // The LCI controls exist only when withLci_ is set.
    if (cboLci) {
        connect(cboLci, &forms::ComboBox::Click, this,
                [this] { listPicked(*cboLci, *txtLCIName, *txtLCILicense, lcis_); });
    }
    connect(cmdOK, &forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

void frmProviderChoice::listPicked(forms::ComboBox& list, forms::TextBox& name,
                                   forms::TextBox& code,
                                   const std::vector<std::pair<QString, QString>>& entries) {
    const int index = list.ListIndex();
    // A negative index counts as typed, like entry 0. Otherwise the list is one ahead of the
    // vector: index 3 means entries[2].
    const bool typed = index <= 0 || static_cast<size_t>(index) > entries.size();
    name.setLocked(!typed);
    code.setLocked(!typed);
    // The texts of an earlier pick stay in the boxes, now open for editing.
    if (typed) return;
    name.setText(entries[static_cast<size_t>(index - 1)].second);
    code.setText(entries[static_cast<size_t>(index - 1)].first);
}

// Nothing is validated here: a blank name is accepted, and the screens refuse it in ChooseNewRow.
void frmProviderChoice::cmdOK_Click() {
    vb::Procedure proc(kModule, "cmdOK_Click");
    proc.step([&] {
        ProviderChoice c;
        c.chosen = true;
        // The values go by position, with the code last, although its box stands second in the
        // dialog.
        c.provider = {trimmed(txtName),  trimmed(txtAddress), trimmed(txtCity),
                      trimmed(txtState), trimmed(txtZip),     trimmed(txtCode)};
        c.userAdded = cboProvider->ListIndex() <= 0 ? int16_t{-1} : int16_t{0};
        if (withLci_) {
            c.lci = {trimmed(txtLCIName),  trimmed(txtLCIAddress), trimmed(txtLCICity),
                     trimmed(txtLCIState), trimmed(txtLCIZip),     trimmed(txtLCILicense)};
            c.userAddedLci = cboLci->ListIndex() <= 0 ? int16_t{-1} : int16_t{0};
        }
        // Assigned in one go when complete, so an error while gathering leaves the earlier
        // result_, which is not chosen.
        result_ = c;
        Unload();
    });
}

void frmProviderChoice::cmdCancel_Click() {
    // The default has chosen false, the same state result_ has before any button is pressed.
    result_ = ProviderChoice{};
    Unload();
}

ProviderChoice frmProviderChoice::choose(const std::string& table, int16_t type) {
    frmProviderChoice dialog(table, type);
    dialog.Show(forms::vbModal);
    // Returned by value, because the dialog and its result_ end with this function.
    return dialog.Result();
}

ProviderChoice chooseProvider(const std::string& table, int16_t type) {
    return frmProviderChoice::choose(table, type);
}

void putProviderColumns(ado::Recordset& rs,
                        const std::vector<std::pair<const char*, QString>>& columns,
                        const ado::RecordsetPtr& leaRow) {
    // An empty text is stored as an empty string, not as Null. The row is not updated here; that
    // is left to the caller.
    for (const auto& [column, text] : columns) rs.setValue(column, vb::Variant(text.toStdString()));
    // Both a missing directory row and a Null county end as Null, so CLng is reached only with a
    // value to convert.
    const vb::Variant au = leaRow ? leaRow->Value("AU_COUNTY") : vb::Variant::Null();
    rs.setValue("SelpaLocation", au.isNull() ? vb::Variant::Null() : vb::Variant::Long(vb::CLng(au)));
}

}  // namespace app
