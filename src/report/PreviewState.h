#pragma once

#include <QSizeF>

namespace lanxi {

// What the print preview shows: the current page (1 to pageCount) and the zoom in per cent.
// The slider runs 0 to 100 and sets the zoom to twice its position; the preview opens at a
// third of the slider (33, 66 %).
class PreviewState {
public:
    static constexpr int sliderMax = 100;
    static constexpr int sliderStart = sliderMax / 3;

    explicit PreviewState(int pageCount = 1);

    int pageCount() const { return m_pageCount; }
    void setPageCount(int pageCount);  // a report still being laid out grows
    int page() const { return m_page; }
    void firstPage() { m_page = 1; }
    void priorPage() { setPage(m_page - 1); }
    void nextPage() { setPage(m_page + 1); }
    void lastPage() { m_page = m_pageCount; }
    void setPage(int page);

    double zoomPercent() const { return m_zoom; }
    int sliderPosition() const { return m_slider; }
    void setSliderPosition(int position);  // zoom = 2 × position
    void actualSize();                     // 100 %
    // Zooms so that the page's height (width) fits a view of the given size; pageMm is the
    // paper, pxPerMm the view's pixels per millimetre at 100 %.
    void fitHeight(const QSizeF& pageMm, double viewHeightPx, double pxPerMm);
    void fitWidth(const QSizeF& pageMm, double viewWidthPx, double pxPerMm);

private:
    void setZoom(double percent);

    int m_pageCount = 1;
    int m_page = 1;
    int m_slider = sliderStart;
    double m_zoom = 2.0 * sliderStart;
};

}  // namespace lanxi
