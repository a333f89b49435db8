#pragma once
// frmProviderChoice ("Select Provider"): the provider choice of a new placement record. The
// provider is a school (or agency) from the state's provider list, whose name and code come from
// the list (user-added 0), or one the user types (-1); the address lines are typed either way.
// For an NPS/LCI placement the provider list is the nonpublic schools' or agencies' by the
// placement's type, the provider has a name and code only, and the licensed children's
// institution is chosen the same way from its own list (name and license number from the list,
// its address lines typed). Nothing is stored: the caller puts the choice into its row.
//
//     ProviderChoice c = frmProviderChoice::choose("SeNpsLci", 1);  // an NPA and an LCI
//     if (c.chosen) ... c.provider.name, c.lci.code (the license number) ...

#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ado/Recordset.h"
#include "app/screens/sped_placements/ctlSeCostPool_1.h"
#include "forms/Form.h"

namespace forms {
class ComboBox;
class CommandButton;
class TextBox;
}  // namespace forms

namespace app {

// The provider picked for a new placement: from the list (userAdded 0) or typed (-1); for an
// NPS/LCI placement also the LCI (its license number in `code`). chosen is false after Cancel.
struct ProviderChoice {
    bool chosen = false;
    Provider provider;
    int16_t userAdded = 0;
    Provider lci;
    int16_t userAddedLci = 0;
};

// (code, name) of the provider list named (QVNNPS, QVNNPA or QVNLCI), in name order.
std::vector<std::pair<QString, QString>> providerList(const std::string& listTable);

class frmProviderChoice : public forms::Form {
  public:
    // `table` is the screen's ("SeCostPool" or "SeNpsLci"); `type` the NPS/LCI placement's
    // provider type (0 NPS, 1 NPA).
    frmProviderChoice(const std::string& table, int16_t type, QWidget* parent = nullptr);

    // Shows a new dialog modally and returns the choice.
    static ProviderChoice choose(const std::string& table, int16_t type = 0);

    const ProviderChoice& Result() const { return result_; }
    // Whether the dialog asks for an LCI as well (the NPS/LCI placements).
    bool withLci() const { return withLci_; }

    // The provider: a list entry (0 a typed provider) and its fields.
    forms::ComboBox* cboProvider = nullptr;
    forms::TextBox* txtName = nullptr;
    forms::TextBox* txtCode = nullptr;
    forms::TextBox* txtAddress = nullptr;
    forms::TextBox* txtCity = nullptr;
    forms::TextBox* txtState = nullptr;
    forms::TextBox* txtZip = nullptr;
    // The LCI (shown only withLci()).
    forms::ComboBox* cboLci = nullptr;
    forms::TextBox* txtLCIName = nullptr;
    forms::TextBox* txtLCILicense = nullptr;
    forms::TextBox* txtLCIAddress = nullptr;
    forms::TextBox* txtLCICity = nullptr;
    forms::TextBox* txtLCIState = nullptr;
    forms::TextBox* txtLCIZip = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

  private:
    // A list entry puts its name and code into the two boxes and locks them; entry 0 opens them.
    static void listPicked(forms::ComboBox& list, forms::TextBox& name, forms::TextBox& code,
                           const std::vector<std::pair<QString, QString>>& entries);

    bool withLci_ = false;
    std::vector<std::pair<QString, QString>> providers_;
    std::vector<std::pair<QString, QString>> lcis_;
    ProviderChoice result_;
};

// The choice for the screen's table, through frmProviderChoice.
ProviderChoice chooseProvider(const std::string& table, int16_t type = 0);

// Puts a chosen provider into a new placement row: each (column, text) as text, then
// SelpaLocation, the county of the LEA's administrative unit from its directory row (Null
// without one).
void putProviderColumns(ado::Recordset& rs,
                        const std::vector<std::pair<const char*, QString>>& columns,
                        const ado::RecordsetPtr& leaRow);

}  // namespace app
