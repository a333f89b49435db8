#pragma once
// The program's help file and the two ways of opening it: at a keyword (the main window's Help
// menu) and at a context number (the entry screens' Help menus).

#include <cstdint>
#include <string>

namespace app {

// The help file of the number: for 1 the program's folder followed by help/kelphelp.hlp, for any
// other number the empty text. Whether the file exists is not tested.
std::string SetHelpStrings(int16_t helpFile);

// Opens the help at the keyword's topic.
void ShowHelpKeyword(int16_t helpFile, const std::string& keyword);
// Opens the help at the topic of the context number.
void ShowHelpSecondary(int16_t helpFile, int32_t contextId);
// The same; the name the entry screens use.
void ShowHelpContext(int16_t helpFile, int32_t contextId);

}  // namespace app
