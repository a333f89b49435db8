#pragma once
// The program's side of the entry pages: what SetLEAType learns from a screen's record, and the
// program's key routine in every box.

#include "app/data/clsGlobalParam.h"
#include "forms/entry/EntryPage.h"

namespace app {

// The grade span and period of the record.
forms::entry::LeaFacts leaFactsOf(const clsGlobalParam& gp);

// SetLEAType of a page with the screen's record.
void SetLEAType(forms::entry::EntryPage& page, const clsGlobalParam& gp);

// Joins a page to the program: its boxes' key presses go through MySendKey, and its residence ids
// are the program's current ones.
void hostEntryPage(forms::entry::EntryPage& page);

}  // namespace app
