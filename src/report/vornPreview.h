#pragma once

#include "report/PreparedReport.h"
#include "report/PreviewState.h"

#include <QMainWindow>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;
class QToolButton;
class QPrinter;

namespace lanxi {

class FilePicker;
struct ReportPrinterSettings;

// The page of a preview at its zoom.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    PreviewPage(const PreparedReport& report, const PreviewState& state, QWidget* parent);
    void updateSize();
    double pxPerMm() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreparedReport& m_report;
    const PreviewState& m_state;
};

// "打印预览": shows the prepared pages of one report, zooms and pages through them, sets up
// the printer, prints and saves as PDF. Never modal; frees itself when closed. A long list
// prepared in parts (prepareFirstPages) shows its first pages at once and lays out the rest
// in the background; printing, saving or going to the last page waits for the rest.
class TVornPreview : public QMainWindow {
    Q_OBJECT
public:
    TVornPreview(PreparedReport report, QWidget* parent = nullptr, FilePicker* files = nullptr);

    const PreparedReport& report() const { return m_report; }
    const PreviewState& state() const { return m_state; }

    void ToolButton1Click();  // page height
    void ToolButton2Click();  // page width
    void ToolButton3Click();  // 100 %
    void TrackBar1Change(int position);
    void ToolButton5Click();   // first page
    void ToolButton6Click();   // previous page
    void ToolButton7Click();   // next page
    void ToolButton8Click();   // last page
    void ToolButton10Click();  // printer and page set-up
    void ToolButton11Click();  // print
    void ToolButton12Click();  // save as PDF
    void BitBtn1Click();       // close

private:
    QToolButton* addButton(const char* name, const QString& hint, void (TVornPreview::*handler)());
    void showState();
    void configure(QPrinter& printer) const;
    // A report laid out in parts: the next part, in the background while the first pages
    // show; finishLayout lays out what is left (before printing, saving or the last page),
    // with its progress after half a second; false when the operator stopped the wait.
    void layOutNextPart();
    bool finishLayout();

    PreparedReport m_report;
    PreviewState m_state;
    ReportPrinterSettings& m_settings;
    FilePicker* m_files;
    QScrollArea* m_scroll = nullptr;
    PreviewPage* m_page = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTimer* m_layout = nullptr;
};

}  // namespace lanxi
