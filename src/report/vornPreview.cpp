/*
 * Shows a prepared report one page at a time in its own window and sends it to a printer or a PDF
 * file. The zoom and page handlers change m_state and then call showState, which brings the
 * slider, the page label and the page widget into line with it. A report that is not laid out to
 * its end is continued in slices by a timer, while actions that need the final page count first
 * call finishLayout and give up when it returns false. showPreview chooses between opening on the
 * first pages and preparing the whole report beforehand.
 */
#include "report/vornPreview.h"

#include "app/kit/FilePicker.h"
#include "app/kit/MessagePrompter.h"
#include "report/ReportPainter.h"
#include "report/ReportPreview.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace lanxi {

namespace {
// Shared by the previews that were given no picker; being static it outlives them, so m_files may
// hold a plain pointer to it.
FilePicker& systemFilePicker() {
    static QtFilePicker picker;
    return picker;
}
}  // namespace

// Holds references, not copies: pages added to the report and changes of the state show at the
// next paint, and both objects must live as long as the widget is used.
PreviewPage::PreviewPage(const PreparedReport& report, const PreviewState& state, QWidget* parent)
    : QWidget(parent), m_report(report), m_state(state) {
    updateSize();
}

// Pixels per millimetre at 100 %, from 25.4 mm to the inch: about 3.78 on a 96 dpi screen.
double PreviewPage::pxPerMm() const {
    return logicalDpiX() / 25.4;
}

// Sizes the widget to the paper at the current zoom: a page 210 mm wide is 794 pixels wide at 96
// dpi and 100 %, and 397 at 50 %. The lower limits keep the zoom at 1 % or more and each side at
// one pixel or more. The update at the end is needed because turning a page leaves the size alone,
// and setFixedSize would then repaint nothing.
void PreviewPage::updateSize() {
    const double scale = pxPerMm() * std::max(1.0, m_state.zoomPercent()) / 100.0;
    setFixedSize(std::max(1, qRound(m_report.page.sizeMm.width() * scale)),
                 std::max(1, qRound(m_report.page.sizeMm.height() * scale)));
    update();
}

void PreviewPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The state counts pages from 1, paintPage from 0.
    paintPage(painter, m_report, m_state.page() - 1, QRectF(rect()));
}

// The initialisers after m_report read the member, as the parameter has been moved from by then;
// this holds only while m_report is declared before m_state and m_settings.
TVornPreview::TVornPreview(PreparedReport report, QWidget* parent, FilePicker* files)
    : QMainWindow(parent, Qt::Window),
      m_report(std::move(report)),
      m_state(m_report.pageCount()),
      m_settings(printerSettingsOf(m_report.name)),
      m_files(files ? files : &systemFilePicker()) {
    setObjectName(QStringLiteral("VornPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setAttribute(Qt::WA_DeleteOnClose);
    // m_settings is a reference to what printerSettingsOf gives for this report name. Only
    // settings not yet set up take the orientation of the report's page; otherwise the one stored
    // there stands.
    if (!m_settings.setUp) {
        m_settings.setUp = true;
        m_settings.landscape = m_report.page.landscape();
    }

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, bar);
    // Buttons appear in the bar in the order of these calls.
    auto add = [&](const char* name, const QString& hint, void (TVornPreview::*handler)()) {
        QToolButton* b = addButton(name, hint, handler);
        bar->addWidget(b);
        return b;
    };
    // The page buttons show their pictures only, so the whole bar fits a 1024-pixel screen.
    auto addPicture = [&](const char* name, const QString& hint, QStyle::StandardPixmap picture,
                          void (TVornPreview::*handler)()) {
        QToolButton* b = add(name, hint, handler);
        b->setIcon(style()->standardIcon(picture));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    add("ToolButton1", QStringLiteral("按页面高度显示"), &TVornPreview::ToolButton1Click);
    add("ToolButton2", QStringLiteral("按页面宽度显示"), &TVornPreview::ToolButton2Click);
    add("ToolButton3", QStringLiteral("按实际大小显示"), &TVornPreview::ToolButton3Click);
    TrackBar1 = new QSlider(Qt::Horizontal, bar);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setToolTip(QStringLiteral("任意比例调节"));
    TrackBar1->setRange(0, PreviewState::sliderMax);
    TrackBar1->setValue(PreviewState::sliderStart);
    TrackBar1->setFixedWidth(80);
    bar->addWidget(TrackBar1);
    bar->addSeparator();
    addPicture("ToolButton5", QStringLiteral("第一页"), QStyle::SP_MediaSkipBackward,
               &TVornPreview::ToolButton5Click);
    addPicture("ToolButton6", QStringLiteral("前一页"), QStyle::SP_MediaSeekBackward,
               &TVornPreview::ToolButton6Click);
    addPicture("ToolButton7", QStringLiteral("后一页"), QStyle::SP_MediaSeekForward,
               &TVornPreview::ToolButton7Click);
    addPicture("ToolButton8", QStringLiteral("最后一页"), QStyle::SP_MediaSkipForward,
               &TVornPreview::ToolButton8Click);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("Label1"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    add("ToolButton10", QStringLiteral("打印机和页面设置"), &TVornPreview::ToolButton10Click);
    add("ToolButton11", QStringLiteral("打印"), &TVornPreview::ToolButton11Click);
    add("ToolButton12", QStringLiteral("保存为PDF文件"), &TVornPreview::ToolButton12Click);
    bar->addSeparator();
    BitBtn1 = new QPushButton(QStringLiteral("关闭"), bar);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("关闭"));
    BitBtn1->setFixedWidth(BitBtn1->fontMetrics().horizontalAdvance(BitBtn1->text()) + 28);
    connect(BitBtn1, &QPushButton::clicked, this, &TVornPreview::BitBtn1Click);
    bar->addWidget(BitBtn1);
    // Escape closes the preview as "关闭" does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &TVornPreview::BitBtn1Click);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_page = new PreviewPage(m_report, m_state, m_scroll);
    m_page->setObjectName(QStringLiteral("QRPreview1"));
    m_scroll->setWidget(m_page);
    setCentralWidget(m_scroll);
    // Connected only after the starting value is set and the page exists, because the handler ends
    // in showState, which uses m_page and m_pageLabel.
    connect(TrackBar1, &QSlider::valueChanged, this, &TVornPreview::TrackBar1Change);

    // As large as a page wants, within the screen it opens on (less its title bar).
    QSize size(1180, 800);
    // A screen with 1024 x 768 pixels available cuts the window to 1024 x 728.
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(0, 40));
    resize(size);
    showState();
    // A zero interval fires each time the event loop comes round, so a slice of layout alternates
    // with the operator's input. A report that is already finished gets no timer, and m_layout
    // stays null.
    if (!m_report.finished()) {
        m_layout = new QTimer(this);
        m_layout->setInterval(0);
        connect(m_layout, &QTimer::timeout, this, &TVornPreview::layOutNextPart);
        m_layout->start();
    }
}

// Lays out one slice, then passes the new page count on to the state and the label. The timer
// calls it over and over and finishLayout once at its end, so the check for a null m_layout and
// the stop serve both.
void TVornPreview::layOutNextPart() {
    m_report.layOutMore(300);
    if (m_report.finished() && m_layout) m_layout->stop();
    m_state.setPageCount(m_report.pageCount());
    showState();
    m_page->update();
}

namespace {
// The progress of a long wait in the preview: shown after half a second, with "取消".
class Waiting {
public:
    Waiting(QWidget* parent, const QString& text)
        : m_dialog(text, QStringLiteral("取消"), 0, 0, parent) {
        m_dialog.setWindowTitle(QStringLiteral("打印预览"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        // Left on, these two would reset and hide the dialog as soon as the value reached the
        // maximum; now it stays until the Waiting object goes out of scope or the operator
        // cancels.
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setValue(0);
    }
    // Says how far it is; false once the operator cancelled.
    bool step(const QString& text, int done, int total) {
        // The maximum is set before the value, which has to lie within it. With a total of 0 the
        // bar shows activity without an end.
        m_dialog.setLabelText(text);
        m_dialog.setMaximum(total);
        m_dialog.setValue(std::min(done, total));
        // Lets the click on the cancel button arrive during a long loop. It also lets the layout
        // timer fire, so layOutNextPart may do a slice of its own between two steps of
        // finishLayout.
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};
}  // namespace

// Goes on until layOutMore reports nothing left; the closing layOutNextPart then takes over the
// last page count and stops the timer. When the operator cancels, the pages laid out so far stay
// and the timer keeps working in the background, so the caller must drop its action but the
// preview remains usable.
bool TVornPreview::finishLayout() {
    if (m_report.finished()) return true;
    Waiting waiting(this, QStringLiteral("正在排版……"));
    while (m_report.layOutMore(300)) {
        m_state.setPageCount(m_report.pageCount());
        showState();
        // The rows left are not known before they are read: the bar runs without an end.
        if (!waiting.step(QStringLiteral("正在排版，已排 %1 页……").arg(m_report.pageCount()), 0, 0))
            return false;
    }
    layOutNextPart();
    return true;
}

// The handler comes in as a member pointer, so one function wires up all the tool buttons; the
// hint serves as both text and tooltip.
QToolButton* TVornPreview::addButton(const char* name, const QString& hint,
                                     void (TVornPreview::*handler)()) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(hint);
    b->setToolTip(hint);
    connect(b, &QToolButton::clicked, this, handler);
    return b;
}

void TVornPreview::showState() {
    if (TrackBar1->value() != m_state.sliderPosition()) {
        // Without the blocker setValue would call TrackBar1Change, which would write the slider's
        // whole-number position back into the state that had just been set, for instance by
        // fitHeight.
        const QSignalBlocker quiet(TrackBar1);
        TrackBar1->setValue(m_state.sliderPosition());
    }
    // While the rest is laid out the count still grows: it is not given yet.
    m_pageLabel->setText(
        m_report.finished()
            ? QStringLiteral("第 %1 页 / 共 %2 页").arg(m_state.page()).arg(m_state.pageCount())
            : QStringLiteral("第 %1 页 / 共 … 页 (排版中)").arg(m_state.page()));
    m_page->updateSize();
}

// Offers the viewport's height less 4 pixels: a viewport of 704 pixels gives the page 700.
void TVornPreview::ToolButton1Click() {
    const double view = m_scroll->viewport()->height() - 4;
    m_state.fitHeight(m_report.page.sizeMm, view, m_page->pxPerMm());
    showState();
}

// The width of the vertical scroll bar is taken off beforehand, since a page fitted to the width
// may be taller than the window and the bar would then narrow the viewport. A viewport of 1000
// pixels and a bar of 17 leave 979.
void TVornPreview::ToolButton2Click() {
    const double view =
        m_scroll->viewport()->width() - m_scroll->verticalScrollBar()->sizeHint().width() - 4;
    m_state.fitWidth(m_report.page.sizeMm, view, m_page->pxPerMm());
    showState();
}

void TVornPreview::ToolButton3Click() {
    m_state.actualSize();
    showState();
}

// Reached when the slider itself is moved; changes made by showState are blocked and do not come
// back here.
void TVornPreview::TrackBar1Change(int position) {
    m_state.setSliderPosition(position);
    showState();
}

void TVornPreview::ToolButton5Click() {
    m_state.firstPage();
    showState();
}

void TVornPreview::ToolButton6Click() {
    m_state.priorPage();
    showState();
}

// Does not wait for the layout, so it works with the page count the state has been told so far.
void TVornPreview::ToolButton7Click() {
    m_state.nextPage();
    showState();
}

void TVornPreview::ToolButton8Click() {
    // Until the layout is finished the last page is not known.
    if (!finishLayout()) return;
    m_state.lastPage();
    showState();
}

// Carries the stored settings over to a fresh printer, for the set-up dialog and for printing
// alike. It needs a finished layout, since the page range is limited to the present page count.
void TVornPreview::configure(QPrinter& printer) const {
    if (!m_settings.printerName.isEmpty()) printer.setPrinterName(m_settings.printerName);
    printer.setPageLayout(pageLayoutOf(m_report.page));
    // Set after the page layout, which brings the report's own orientation along and would
    // overwrite the chosen one.
    printer.setPageOrientation(m_settings.landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, m_settings.copies));
    const int n = m_report.pageCount();
    if (m_settings.allPages) {
        printer.setPrintRange(QPrinter::AllPages);
    } else {
        printer.setPrintRange(QPrinter::PageRange);
        // Pages 3 to 9 of a 5-page report become 3 to 5. std::clamp requires n to be at least 1.
        printer.setFromTo(std::clamp(m_settings.fromPage, 1, n),
                          std::clamp(m_settings.toPage, 1, n));
    }
}

void TVornPreview::ToolButton10Click() {
    if (!finishLayout()) return;
    // This printer only carries values into the dialog and back out; nothing is printed with it.
    QPrinter printer(QPrinter::HighResolution);
    configure(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印机和页面设置"));
    dialog.setMinMax(1, m_report.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    const int answer = dialog.exec();
    activateWindow();  // the keyboard back from the dialog
    // Cancelling leaves the stored settings untouched.
    if (answer != QDialog::Accepted) return;
    const int n = m_report.pageCount();
    m_settings.printerName = printer.printerName();
    m_settings.copies = std::max(1, printer.copyCount());
    m_settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Whatever is not an explicit page range counts as all pages.
    m_settings.allPages = printer.printRange() != QPrinter::PageRange;
    // An unset range reads as 0 and is raised to 1; with allPages set these numbers are not used.
    m_settings.fromPage = std::clamp(printer.fromPage(), 1, n);
    // The lower limit is the first page just stored, so the range cannot run backwards: 6 to 2 of
    // 10 pages becomes 6 to 6.
    m_settings.toPage = std::clamp(printer.toPage(), m_settings.fromPage, n);
}

void TVornPreview::ToolButton11Click() {
    if (!finishLayout()) return;
    // Asked before a QPrinter is set up, so that a computer without printers gets this message and
    // not a failed start.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        MessagePrompter(this).warning(QStringLiteral("没有可用的打印机，请先安装打印机！"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    configure(printer);
    const int n = m_report.pageCount();
    const int from = m_settings.allPages ? 1 : m_settings.fromPage;
    const int to = m_settings.allPages ? n : m_settings.toPage;
    Waiting waiting(this, QStringLiteral("正在打印……"));
    // The callback passes the operator's cancel on to printPages as false, which ends the job.
    // That is no failure to start, so no error message follows.
    const bool started = printPages(m_report, printer, from, to, [&](int done, int total) {
        return waiting.step(QStringLiteral("正在打印第 %1 页，共 %2 页……").arg(done).arg(total),
                            done, total);
    });
    if (!started)
        MessagePrompter(this).error(QStringLiteral("打印机无法开始打印：") + printer.printerName());
}

void TVornPreview::ToolButton12Click() {
    if (!finishLayout()) return;
    QString path = m_files->saveFile(this, QStringLiteral("保存为PDF文件"),
                                     m_report.caption + QStringLiteral(".pdf"),
                                     QStringLiteral("PDF 文件 (*.pdf)"));
    activateWindow();  // the keyboard back from the file dialog (Escape closes the preview)
    // An empty path means that the file dialog was cancelled.
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    Waiting waiting(this, QStringLiteral("正在保存……"));
    // Progress and cancel work as in printing; a save stopped by the operator counts as written
    // here and shows no error.
    const bool written = writePdf(m_report, path, [&](int done, int total) {
        return waiting.step(QStringLiteral("正在保存第 %1 页，共 %2 页……").arg(done).arg(total),
                            done, total);
    });
    if (!written) MessagePrompter(this).error(QStringLiteral("无法写入文件：") + path);
}

void TVornPreview::BitBtn1Click() {
    close();
}

// The window deletes itself when closed, so the caller must neither delete the pointer nor use it
// after that.
TVornPreview* showPreview(PreparedReport report, QWidget* parent, FilePicker* files) {
    auto* preview = new TVornPreview(std::move(report), parent, files);
    preview->show();
    return preview;
}

TVornPreview* showPreview(const ReportForm& form, QWidget* parent, FilePicker* files) {
    // A long list read page by page: its first pages at once, the rest in the preview.
    if (form.list && form.list->canFetchMore())
        return showPreview(prepareFirstPages(form), parent, files);
    // A long report shows how far it is after half a second and can be stopped.
    QProgressDialog progress(QStringLiteral("正在准备报表……"), QStringLiteral("取消"), 0, 1,
                             parent);
    progress.setWindowTitle(QStringLiteral("打印预览"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Otherwise the dialog would reset itself whenever the value reached the maximum.
    progress.setAutoReset(false);
    PreparedReport report = prepareReport(form, [&progress](int done, int total) {
        progress.setMaximum(total);
        // For a window-modal dialog setValue processes events itself, so the cancel button works
        // here without a processEvents call.
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    // The caller gets null and no window, so the result has to be checked before use.
    if (report.cancelled) return nullptr;
    return showPreview(std::move(report), parent, files);
}

}  // namespace lanxi
