#pragma once
// The batch screen "Calculate Revenue Limit " without widgets: what its controls show and allow,
// and its commands (type choice, Tax param, Start, Delete, Abort, the close request), so that the
// window (frmBatch) only mirrors this state and forwards clicks, and tests drive it as a user
// would. Messages go through the presenter (forms::MsgBox). The screen gets its context from the
// opener (a copy of the program-wide record) and never writes the program-wide record.
//
// Start checks what the run needs, clears the type's worksheets (a clearing that fails stops
// Start with a message), runs the type's steps and hands the run's log to the status window. A
// close during a run asks, then sets the abort flag; the run stops at its next abort test.
// No menu command opens this screen.

#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "app/batch/BaseRevenue.h"
#include "app/batch/BatchRun.h"
#include "app/data/clsGlobalParam.h"

namespace app::batch {

// What the controls show; the window copies it after every change.
struct BatchScreenState {
    std::vector<std::string> types;  // cboBatch's entries
    int selected = -1;
    std::string status, step, percent;  // lblStatus, lblBatchName, lblPercent
    int barWidth = 0;
    bool barVisible = true;
    int windowHeight = 3075;
    bool startEnabled = true, deleteEnabled = true, closeEnabled = true, abortEnabled = false;
    bool taxEnabled = false, frame1Enabled = true, frame2Enabled = false, miscEnabled = true;
    bool typeEnabled = true;
    double localPropertyTax = 0, miscFund = 0;  // txtLocRev, txtMisc
};

struct BatchScreenServices {
    ado::ConnectionPtr conn;
    Calculator calculate = componentCalculator();
    std::function<vb::Date()> clock;
    std::function<void(int seconds)> wait;            // the screen's waits, events running
    std::function<void()> pump;                       // lets pending events run once
    std::function<void(const std::string&)> showLog;  // the status window
    std::function<void()> changed;                    // the state changed: repaint
    std::function<void()> focusType;                  // the type asked for: focus on the list
};

class BatchScreen {
  public:
    BatchScreen(clsGlobalParam context, BatchScreenServices services);

    const BatchScreenState& state() const { return s_; }
    bool running() const { return run_ != nullptr; }

    void load();
    void chooseType(int index);
    void setTaxFigures(double localPropertyTax, double miscFund);
    void taxParam();
    void start();
    void deleteWorksheets();
    void abort();
    // The window is being closed; false keeps it open (a run goes on).
    bool closeRequest();

  private:
    std::string type() const;
    void setControls();
    void changed();
    void reenable(bool withTax);
    void askedForType();
    bool smallSchoolsChecked();
    bool taxRowsPresent();
    void runType();

    clsGlobalParam gp_;
    BatchScreenServices services_;
    BatchScreenState s_;
    BatchRun* run_ = nullptr;
};

}  // namespace app::batch
