#pragma once
// What the program's mark names a save by (ado/SaveMark.h): the screen an event went to and its
// LEA, read off the screen's caption ("School District Attendance \ 2004-05 \ P-2 \ <county>
// \ <district>"), or the menu command or window it came from, with the LEA the clerk has chosen.

#include <QString>

class QObject;

namespace app {

// The screen or kind of work and the LEA of what an event sent to `receiver` saves.
void SaveNamesOf(const QObject* receiver, QString& lea, QString& work);

// The program's commits are named so from now on, and each mark is told to the record of the file
// (db/upgrade/RecordingVfs.h).
void NameTheSaves();

}  // namespace app
