#pragma once
// The print system (the CUPS scheduler, through libcups): which printers it has, what state a
// printer is in, and print jobs handed to it. Qt's own print engine hands a job over without
// telling whether the scheduler took it, so the program sends its jobs here and counts a job
// printed only when the scheduler has given it a job id and has not aborted it.
//
// The scheduler is the one libcups finds (CUPS_SERVER, the client configuration, the local
// socket). Every call asks it anew: printers come and go while the program runs.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace report::printsystem {

struct Printers {
    bool reachable = false;  // false: no scheduler answers; the lists below are empty
    QStringList names;
    QString defaultName;  // "" when the scheduler has no default printer
};
Printers printers();

// A printer's state as the scheduler reports it before a job.
struct PrinterState {
    bool found = false;       // the scheduler knows the printer
    bool accepting = false;   // it takes new jobs
    bool stopped = false;     // its queue is stopped: jobs wait
    QString reasons;          // "paused", "none", ... (comma-separated)
    QString message;          // the administrator's or the printer's last message
    QString error;            // the scheduler's words when the question failed
};
PrinterState printerState(const QString& printer);

// One job: the pages as PDF and the attributes the job carries.
struct Job {
    QString printer;
    QString title;       // the job's name
    QByteArray pdf;
    QSizeF paper;        // the paper in portrait, twips
    bool landscape = false;
    int copies = 1;
    bool collate = true;
    QString sides;       // "one-sided", "two-sided-long-edge", ... ("": the printer's default)
    bool monochrome = false;
    // Further options the printer setup dialog chose for the print system, as name and value.
    std::vector<std::pair<QString, QString>> options;
};

struct Submitted {
    int id = 0;          // 0: the scheduler did not take the job
    QString error;       // why not, in the scheduler's words
    int state = 0;       // the job's state after it was taken (IPP job-state: 3 pending ... 9)
    QString stateReasons;
};
Submitted submit(const Job& job);

// The PWG name of the paper ("na_letter_8.5x11in"), from its portrait size in twips.
QString mediaName(const QSizeF& portraitTwips);

}  // namespace report::printsystem
