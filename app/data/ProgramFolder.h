#pragma once
// The program's folder, where it finds Data, Import, Export and Help.

#include <QString>
#include <string>

namespace app {

// The folder of the program's executable, or the one set for tests. Native separators, no
// trailing separator.
QString ProgramFolder();
void setProgramFolder(const QString& folder);  // empty: the executable's folder again

// The database the program ships, Template/RADUZU.mdb in its folder: what a working database is
// checked and upgraded against.
std::string ShippedDatabase();

}  // namespace app
