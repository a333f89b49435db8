#pragma once
// report::DataReport: a banded report over an ado::Recordset, laid out from its layout file.
//
// A report of the program is a class derived from DataReport with the report's name, which
// overrides the events it handles:
//
//     class rptATT_SD : public report::DataReport {
//       public:
//         rptATT_SD() : DataReport("rptATT_SD") {}
//       protected:
//         void DataReport_Error(int JobType, long Cookie, const vb::Err& ErrObj,
//                               bool& ShowError) override;
//     };
//     auto rpt = report::New<rptATT_SD>();   // DataReport_Initialize has run
//     rpt->setDataSource(rs);
//     rpt->Sections("Section1").Controls("lblFormName").setCaption(title);
//     rpt->Show(forms::vbModal);
//
// Initialize runs once, before anything else the report is asked to do. Sections and controls
// are found by name without regard to case or by 1-based index; a missing one raises vb::Err 9.
// Binding faults (a DataField or DataMember the data source does not have) raise vb::Err 3265
// from Refresh, Show, PrintReport and ExportPdf. Failures of the output itself (the printer, the
// file) raise the Error event; unless its handler clears ShowError, the runtime then shows the
// error's description in a message box.
//
// Printing happens within PrintReport (report::printDocument, Printing.h): while the print
// system is asked, AsyncCount is 1 and the windows repaint without taking input; when it returns
// the print system has taken the job (and, outside a PrintRun, said how it ended, or the print's
// wait ran out) or refused it, and AsyncCount is 0 again; LastPrint() says which. A job the
// print system did not take, or aborted, raises the Error event (errPrinter, naming the printer
// and the reason in words). With no printer installed, or no print system that
// answers, PrintReport writes the pages as a PDF file into PrintoutFolder() instead, logs where,
// and LastPrintFile() gives the path; a PDF that cannot be written raises the Error event
// (75 or 76, "The PDF could not be written: the disk is full" and the file) and leaves no file.

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/Layout.h"
#include "report/Printing.h"
#include "report/Section.h"
#include "vb/Date.h"
#include "vb/Err.h"

class QPainter;
class QPagedPaintDevice;

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace report {

class PreviewWindow;
namespace detail {
struct Page;
struct PageContext;
struct ReadLine;
}  // namespace detail

// Job kinds of the Error event.
constexpr int rptAsyncPreview = 0;
constexpr int rptAsyncPrint = 1;
constexpr int rptAsyncExport = 2;
// PrintReport's range.
constexpr int rptRangeAllPages = 0;
constexpr int rptRangeFromTo = 1;

constexpr long errPrinter = 482;  // "Printer error"

// Where print jobs go when no printer is installed: the folder "Printouts" in the program
// folder, unless set otherwise (empty: back to that).
QString PrintoutFolder();
void setPrintoutFolder(const QString& folder);

class DataReport {
  public:
    // The layout "<LayoutFolder()>/<name>.json".
    explicit DataReport(const QString& name);
    explicit DataReport(Definition definition);
    virtual ~DataReport();
    DataReport(const DataReport&) = delete;
    DataReport& operator=(const DataReport&) = delete;

    // Runs DataReport_Initialize if it has not run yet. Every member below calls it first.
    void initialize();

    QString Name() const { return def_.name; }
    // The preview window's title.
    QString Caption();
    void setCaption(const QString& caption);
    // The name its print jobs go by in the print system's queue; "" (the default): the caption.
    QString JobName();
    void setJobName(const QString& name);
    // The preview window's size, twips.
    int Width();
    void setWidth(int twips);
    int Height();
    void setHeight(int twips);
    // rptOrientDefault (the program's print orientation), rptOrientPortrait or
    // rptOrientLandscape; it applies to this report's jobs only. vb::Err 380 for other values.
    int Orientation();
    void setOrientation(int orientation);

    // A client-side recordset; nullptr while the report reads forward (ForwardSource).
    std::shared_ptr<ado::Recordset> DataSource();
    void setDataSource(std::shared_ptr<ado::Recordset> recordset);
    // A source read forward-only straight from SQLite (ado::Reader) each time the report is laid
    // out: the report holds one top-level group of its rows at a time, never all of them, and
    // lays its pages out as they come. `command` is a query or a SHAPE command that groups one
    // query; one that cannot be read forward (its groups' rows apart, an APPEND) is read through
    // a client-side recordset on the same connection instead, with the same pages.
    struct ForwardSource {
        std::shared_ptr<ado::Connection> connection;
        std::string command;
    };
    void setDataSource(ForwardSource source);

    ItemList<Section> Sections();
    Section& Sections(const QString& name) { return Sections().Item(name); }
    Section& Sections(int index) { return Sections().Item(index); }

    // Reads the data source anew and lays the pages out again (an open preview shows them).
    void Refresh();
    // Prints on the program's current printer with Printer Setup's job options, in this report's
    // orientation (report::printDocument); with ShowDialog the presenter's print dialog chooses
    // the printer and the job options first (0 when it is cancelled). Returns the job's number.
    long PrintReport(bool ShowDialog = false, int Range = rptRangeAllPages, int PageFrom = 0,
                     int PageTo = 0);
    // Print jobs still running: 0 once PrintReport has returned.
    int AsyncCount() const { return asyncCount_; }
    // What became of the last PrintReport's job.
    const PrintOutcome& LastPrint() const { return lastPrint_; }
    // The PDF file the last PrintReport wrote in place of a printer ("" when it printed).
    QString LastPrintFile() const { return lastPrint_.file; }
    // The caller tells failed jobs itself (a run's log): the runtime then shows no message of
    // its own for them. The Error event is raised all the same.
    void setQuietPrintFailures(bool quiet) { quietPrintFailures_ = quiet; }
    // Writes the report as a PDF file; false (after the Error event) when it cannot.
    bool ExportPdf(const QString& fileName);

    // The preview window: modal (forms::vbModal, through the presenter) or modeless.
    void Show(int modal = 0);
    void Hide();
    void Unload();
    PreviewWindow* previewWindow() const;

    // ---- the laid-out pages (laid out when there are none yet)
    int PageCount();
    // The paper as printed (orientation applied), twips.
    QSizeF pageSize();
    // Paints a page (0-based) on a painter working in twips.
    void paintPage(QPainter& painter, int index);
    // What the page paints as a reader reads it, line by line (PagePainter.h).
    std::vector<detail::ReadLine> readingOrder(int index);
    // The preview's Print: the printer dialog, or with no printer a PDF file and a message
    // that says where it is; a message too when the job waits at a stopped printer, is not yet
    // printed when the print stopped asking, or when the printer ignored or changed what the job
    // asked (two-sided printing, the paper).
    void printInteractive();

  protected:
    virtual void DataReport_Initialize() {}
    // JobType rptAsyncPreview/Print/Export; ShowError is true on entry.
    virtual void DataReport_Error(int JobType, long Cookie, const vb::Err& ErrObj,
                                  bool& ShowError) {
        (void)JobType;
        (void)Cookie;
        (void)ErrObj;
        (void)ShowError;
    }

  private:
    struct Layout;
    void ready() {
        if (!initialized_) initialize();
    }
    // Lays the report out over a fresh read of its data; `keepPages` false keeps only the data
    // and the page count, for a print that lays its pages out again as it paints them.
    void layOut(bool keepPages = true);
    // The laid-out page (0-based) and what its painting needs beside it; nullptr for none.
    const detail::Page* laidPage(int index, detail::PageContext& ctx);
    int effectiveOrientation() const;
    PageSetup paper() const;  // as printed: orientation applied
    Document document(int from, int to);
    void paintPages(QPainter& painter, QPagedPaintDevice& device, int from, int to,
                    const vb::Date& printed, bool reverse = false);
    void raiseError(int jobType, long cookie, const vb::Err& err, bool show = true);

    Definition def_;
    bool initialized_ = false;
    QString caption_;
    QString jobName_;
    int width_ = 0;
    int height_ = 0;
    int orientation_ = rptOrientDefault;
    std::shared_ptr<ado::Recordset> source_;
    std::optional<ForwardSource> forward_;
    std::unique_ptr<Layout> laid_;
    int asyncCount_ = 0;
    long lastCookie_ = 0;
    PrintOutcome lastPrint_;
    bool quietPrintFailures_ = false;
    QPointer<PreviewWindow> window_;
};

// A new report of class T whose DataReport_Initialize has run.
template <class T, class... Args>
std::unique_ptr<T> New(Args&&... args) {
    auto report = std::make_unique<T>(std::forward<Args>(args)...);
    report->initialize();
    return report;
}

}  // namespace report
