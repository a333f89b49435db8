#pragma once
// The provider choice of a new placement record: a school (or agency) from the state's provider
// list, whose name and code come from the list (user-added 0), or one the user types (-1); the
// address lines are typed either way. Nothing is stored: the caller puts the choice into its row.

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/sped_placements/frmSeCostPool.h"

namespace app {

// (code, name) of the provider list named, in name order.
std::vector<std::pair<QString, QString>> providerList(const std::string& listTable);

// Shows the choice for the table's providers (SeCostPool: the nonpublic schools, QVNNPS);
// chosen is false after Cancel.
ProviderChoice chooseProvider(const std::string& table);

}  // namespace app
