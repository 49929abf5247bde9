/*
 * Tests the print preview from the inside out: first the paging and zoom arithmetic of
 * PreviewState, then printPages() writing a real PDF, and last the window whose buttons and slider
 * drive that state. The reports used have blank pages, since only their number matters here. The
 * window tests need a running QApplication and often let the event loop turn, because a preview
 * frees itself some time after it is closed.
 */
#include "app/kit/FilePicker.h"
#include "report/PreviewState.h"
#include "report/ReportPainter.h"
#include "report/ReportPreview.h"
#include "report/vornPreview.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lanxi;

namespace {

TEST(PreviewState, OpensAtAThirdOfTheSlider) {
    // Zoom is twice the slider position, so position 33 reads 66 percent.
    const PreviewState s(3);
    EXPECT_EQ(s.sliderPosition(), 33);
    EXPECT_DOUBLE_EQ(s.zoomPercent(), 66);
    EXPECT_EQ(s.page(), 1);
}

// The slider's range of 0 to 100 covers 0 to 200 percent, and the actualSize() button must land on
// the same middle position as dragging does.
TEST(PreviewState, SliderAtFiftyIsActualSize) {
    PreviewState slider, actual;
    slider.setSliderPosition(50);
    actual.actualSize();
    EXPECT_DOUBLE_EQ(slider.zoomPercent(), 100);
    EXPECT_DOUBLE_EQ(actual.zoomPercent(), 100);
    EXPECT_EQ(actual.sliderPosition(), 50);
    slider.setSliderPosition(0);
    EXPECT_DOUBLE_EQ(slider.zoomPercent(), 0);
    slider.setSliderPosition(100);
    EXPECT_DOUBLE_EQ(slider.zoomPercent(), 200);
}

TEST(PreviewState, PagingStaysWithinTheReport) {
    PreviewState s(3);
    // Pages count from 1. Stepping past either end stays on the first or last page and does not
    // wrap round.
    s.priorPage();
    EXPECT_EQ(s.page(), 1);
    s.nextPage();
    s.nextPage();
    s.nextPage();
    EXPECT_EQ(s.page(), 3);
    s.firstPage();
    EXPECT_EQ(s.page(), 1);
    s.lastPage();
    EXPECT_EQ(s.page(), 3);
    PreviewState empty(0);  // an empty report still has its one page
    empty.nextPage();
    EXPECT_EQ(empty.page(), 1);
}

TEST(PreviewState, FitsThePageToTheView) {
    PreviewState s;
    // At 4 px/mm a page 297 mm high takes 1188 px at full size. The view has 594, so the zoom is
    // 50 percent and the slider stands at 25.
    s.fitHeight(QSizeF(210, 297), 297 * 2.0, 4.0);  // view half the page at 4 px/mm
    EXPECT_DOUBLE_EQ(s.zoomPercent(), 50);
    EXPECT_EQ(s.sliderPosition(), 25);
    // The width works the same way: 58 mm takes 232 px, and a view of 348 gives 150 percent.
    s.fitWidth(QSizeF(58, 80), 58 * 6.0, 4.0);
    EXPECT_DOUBLE_EQ(s.zoomPercent(), 150);
}

// Three default-made pages are enough for paging and for counting what is printed.
PreparedReport threePages() {
    PreparedReport r;
    r.name = "testreportForm";
    r.caption = "测试报表";
    r.pages.resize(3);
    return r;
}

// The range asked for, the copies, and the number of pages expected in one copy.
struct RangeCase {
    int from, to, copies, pages;
};

class Printing : public ::testing::TestWithParam<RangeCase> {};

// The printer gets the chosen pages, the range held within the report, once per copy.
TEST_P(Printing, PrintsTheRangeWithinTheReport) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Writing to a PDF file lets the test count the printed pages without a device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("p.pdf"));
    printer.setPageLayout(pageLayoutOf(PageSetup::receipt(80)));
    printer.setCopyCount(GetParam().copies);
    ASSERT_TRUE(printPages(threePages(), printer, GetParam().from, GetParam().to));
    QFile file(dir.filePath("p.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // Where the printer makes the copies itself, the pages are sent once. Otherwise they are
    // expected in the file once per copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : GetParam().copies;
    // "/Type /Page" is also the beginning of "/Type /Pages", which marks the nodes of the page
    // tree, so those are taken off the count.
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), GetParam().pages * copies);
}

// Of three pages, 2 to 99 prints two and 0 to 1 prints one. The reversed range 3 to 2 still prints
// one page. The last case asks for two copies of two pages.
INSTANTIATE_TEST_SUITE_P(Cases, Printing,
                         ::testing::Values(RangeCase{1, 3, 1, 3}, RangeCase{2, 99, 1, 2},
                                           RangeCase{0, 1, 1, 1}, RangeCase{3, 2, 1, 1},
                                           RangeCase{1, 2, 2, 2}));

// Finds a control by object name and class together, so T has to fit the widget. The name goes
// into the failure message, which tells the controls apart in a loop.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST(VornPreview, CarriesEveryControlWithItsHint) {
    // The QPointer turns null when the preview is deleted, which is how the test sees that closing
    // also frees it.
    QPointer<TVornPreview> w = showPreview(threePages(), nullptr);
    EXPECT_EQ(w->windowTitle(), "打印预览");
    // It opens within the screen (offscreen: 800 × 600), not at its full 1180 × 800.
    const QSize screen = w->screen()->availableGeometry().size();
    EXPECT_LE(w->width(), screen.width());
    EXPECT_LE(w->height(), screen.height());
    const std::pair<const char*, const char*> hints[] = {
        {"ToolButton1", "按页面高度显示"}, {"ToolButton2", "按页面宽度显示"},
        {"ToolButton3", "按实际大小显示"}, {"ToolButton5", "第一页"},
        {"ToolButton6", "前一页"},         {"ToolButton7", "后一页"},
        {"ToolButton8", "最后一页"},       {"ToolButton10", "打印机和页面设置"},
        {"ToolButton11", "打印"}};
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(child<QToolButton>(w, name)->toolTip(), QString(hint)) << name;
    EXPECT_EQ(child<QSlider>(w, "TrackBar1")->toolTip(), "任意比例调节");
    EXPECT_EQ(child<QSlider>(w, "TrackBar1")->value(), 33);
    EXPECT_EQ(child<QPushButton>(w, "BitBtn1")->text(), "关闭");

    child<QSlider>(w, "TrackBar1")->setValue(50);
    EXPECT_DOUBLE_EQ(w->state().zoomPercent(), 100);
    // The report opens on its first page, so going back one must leave it there.
    child<QToolButton>(w, "ToolButton6")->click();
    EXPECT_EQ(w->state().page(), 1);
    child<QToolButton>(w, "ToolButton8")->click();
    EXPECT_EQ(w->state().page(), 3);

    child<QPushButton>(w, "BitBtn1")->click();
    QTRY_VERIFY(w.isNull());  // closed and freed
}

// On a 1024-pixel screen the whole bar shows, nothing behind the "»" of an overflow; Escape
// closes the preview as "关闭" does.
TEST(VornPreview, FitsA1024PixelScreenAndClosesWithEscape) {
    QPointer<TVornPreview> w = showPreview(threePages(), nullptr);
    w->resize(1024, 700);
    w->activateWindow();
    // The toolbar decides what fits while events are handled, so the loop runs for a moment before
    // visibility is read.
    QTest::qWait(20);
    // This is Qt's own object name for the toolbar's overflow button, which is shown only when
    // some controls don't fit.
    auto* extension = w->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(extension, nullptr);
    EXPECT_FALSE(extension->isVisible());
    for (const char* name : {"ToolButton10", "ToolButton11", "ToolButton12"})
        EXPECT_TRUE(child<QToolButton>(w, name)->isVisible()) << name;
    EXPECT_TRUE(child<QPushButton>(w, "BitBtn1")->isVisible());
    // The key goes to the slider and not to the window, so Escape has to work while a control of
    // the bar has the focus.
    QTest::keyClick(child<QSlider>(w, "TrackBar1"), Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());
}

TEST(VornPreview, TwoPreviewsAreIndependent) {
    QWidget caller;
    caller.show();
    QPointer<TVornPreview> a = showPreview(threePages(), &caller);
    QPointer<TVornPreview> b = showPreview(threePages(), &caller);
    ASSERT_NE(a.data(), b.data());
    EXPECT_TRUE(a->isVisible() && b->isVisible());
    EXPECT_FALSE(a->isModal() || b->isModal());
    child<QToolButton>(a, "ToolButton7")->click();
    child<QSlider>(a, "TrackBar1")->setValue(80);
    // Only the first preview was paged and zoomed. The second must keep its opening page and its
    // 66 percent.
    EXPECT_EQ(a->state().page(), 2);
    EXPECT_EQ(b->state().page(), 1);
    EXPECT_DOUBLE_EQ(b->state().zoomPercent(), 66);
    a->close();
    QTRY_VERIFY(a.isNull());
    EXPECT_TRUE(b->isVisible());
    // This preview was never closed, so it is deleted by hand while its caller still exists.
    delete b.data();
}

TEST(VornPreview, SavesThePagesAsPdf) {
    QTemporaryDir dir;
    ScriptedFilePicker files;
    // The name is given without an extension, and the file is expected as out.pdf. This is the
    // only answer queued, so the second click gets none.
    files.answer(dir.filePath("out"));
    // Built directly so that the scripted picker can be passed in. The test never closes this
    // window and therefore deletes it itself.
    auto* w = new TVornPreview(threePages(), nullptr, &files);
    child<QToolButton>(w, "ToolButton12")->click();
    EXPECT_EQ(files.captions(), QList<QString>{"保存为PDF文件"});
    EXPECT_TRUE(QFile::exists(dir.filePath("out.pdf")));
    child<QToolButton>(w, "ToolButton12")->click();  // cancelled: nothing happens
    delete w;
}

}  // namespace
