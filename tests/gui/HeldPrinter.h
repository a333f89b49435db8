#pragma once
// A print system of a desktop test's own (support/PrintScheduler.h) whose one printer, "slow",
// the default, keeps each job printing until the test lets it go on: a print run of the program
// waits for its job, its "Please Wait" up, for as long as the test wants. Made before the program
// starts, which it points at itself; the job goes on at the latest when it goes.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "gui/harness/Desktop.h"
#include "support/PrintScheduler.h"

namespace gui {

class HeldPrinter {
  public:
    explicit HeldPrinter(Program& program) {
        if (!temp_.isValid()) {
            failure_ = "no folder for the print system";
            return;
        }
        scheduler_ = std::make_unique<rwtest::PrintScheduler>(temp_.filePath("cups"));
        if (!scheduler_->running()) {
            failure_ = "the print system did not start:\n" + scheduler_->errorLog().toStdString();
            return;
        }
        gate_ = QDir(scheduler_->folder()).filePath("gate");
        if (!scheduler_->addQueue(
                "slow",
                scheduler_->gatedDriver("slow", gate_, rwtest::PrintScheduler::kPassDocument),
                "file:///dev/null", {"-o", "printer-is-shared=false"}) ||
            !scheduler_->client("lpadmin", {"-d", "slow"})) {
            failure_ = "no printer \"slow\":\n" + scheduler_->lastOutput().toStdString();
            return;
        }
        program.setEnvironment("CUPS_SERVER", scheduler_->socket());
    }
    ~HeldPrinter() { release(); }
    HeldPrinter(const HeldPrinter&) = delete;
    HeldPrinter& operator=(const HeldPrinter&) = delete;

    // Empty once the print system is up with its printer; else what went wrong.
    const std::string& failure() const { return failure_; }
    // The job printing goes on (and every job after it prints at once).
    bool release() const { return !gate_.isEmpty() && QFile(gate_).open(QIODevice::WriteOnly); }
    rwtest::PrintScheduler& scheduler() { return *scheduler_; }

  private:
    QTemporaryDir temp_;
    std::unique_ptr<rwtest::PrintScheduler> scheduler_;
    QString gate_;
    std::string failure_;
};

}  // namespace gui
