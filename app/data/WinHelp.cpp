/*
 * Turns a help file number into a path through SetHelpStrings and hands it, with a keyword or a
 * context number, to the win layer; ShowHelpContext goes through ShowHelpSecondary, and a number
 * other than 1 passes on an empty path.
 */
#include "app/data/WinHelp.h"

#include <QDir>

#include "app/data/ProgramFolder.h"
#include "win/Help.h"

namespace app {

std::string SetHelpStrings(int16_t helpFile) {
    if (helpFile != 1) return {};
    return QDir(ProgramFolder()).filePath(QStringLiteral("help/kelphelp.hlp")).toStdString();
}

void ShowHelpKeyword(int16_t helpFile, const std::string& keyword) {
    win::ShowHelpKeyword(QString::fromStdString(SetHelpStrings(helpFile)),
                         QString::fromStdString(keyword));
}

void ShowHelpSecondary(int16_t helpFile, int32_t contextId) {
    // The help window is one window; the topics all open in it.
    win::ShowHelpContext(QString::fromStdString(SetHelpStrings(helpFile)), contextId);
}

void ShowHelpContext(int16_t helpFile, int32_t contextId) {
    ShowHelpSecondary(helpFile, contextId);
}

}  // namespace app
