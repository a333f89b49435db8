#pragma once
// The preview window of a report: its pages one below the other, a zoom choice, and Print and
// Export. Shown modally through the presenter like every window of the program.

#include "forms/Form.h"

class QComboBox;
class QLabel;
class QScrollArea;

namespace report {

class DataReport;

class PreviewWindow : public forms::Form {
    Q_OBJECT
  public:
    explicit PreviewWindow(DataReport& report);

    DataReport& report() const { return report_; }
    // After the report laid its pages out anew.
    void refreshPages();
    // 1.0 is the page at the screen's 15 twips per pixel.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

  public slots:
    // The Print button: the printer dialog, or without a printer a PDF file (and where it is).
    void Print();
    // The Export button: the report as a PDF file chosen in the file dialog.
    void Export();

  private:
    DataReport& report_;
    QWidget* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLabel* pages_ = nullptr;
    double zoom_ = 1.0;
};

}  // namespace report
