#pragma once
// The preview window of a report: its pages one below the other, a zoom choice, and Print and
// Export. Shown modally through the presenter like every window of the program. Its buttons are
// reached by Tab and by their access keys (Alt+P, Alt+E, Alt+C); Ctrl+P prints, Esc closes. It
// opens at the zoom that shows a page's whole width in the window ("Page Width"), which it keeps
// as the window is resized, until a percentage is chosen.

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
    // A fixed zoom: page width fitting ends.
    void setZoom(double zoom);
    // The zoom that shows a page's whole width, from now on and whenever the window is resized.
    void fitPageWidth();
    bool fitsPageWidth() const { return fitWidth_; }

  public slots:
    // The Print button: the printer dialog, or without a printer a PDF file (and where it is).
    void Print();
    // The Export button: the report as a PDF file chosen in the file dialog.
    void Export();

  protected:
    void Form_Resize() override;

  private:
    void applyZoom(double zoom);
    double pageWidthZoom() const;

    DataReport& report_;
    QWidget* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLabel* pages_ = nullptr;
    double zoom_ = 1.0;
    bool fitWidth_ = true;
};

}  // namespace report
