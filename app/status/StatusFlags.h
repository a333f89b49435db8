#pragma once
// The program-wide flags of the status routines. All are False when the program begins.

namespace app {

struct StatusFlags {
    // The screen was saved in prior-year correction mode and must ask for a correction reason
    // when it closes (SetPYCorrectionFlag sets or clears it; the closing screen clears it).
    bool PYCorrectionPending = false;
    // OnFormClose takes the import variant of the status write.
    bool ASCIIImport = false;
    // Lets UpdateFormStatusImportASCII write once; it clears it.
    bool ImportUpdate = false;
    // OnFormClose returns before it refreshes the main window. Cleared at every logon.
    bool SkipRefresh = false;
};

// The one instance.
StatusFlags& statusFlags();

}  // namespace app
