/*
 * Holds the preview's page and zoom within their limits. Page jumps are clamped to the page count,
 * which is at least 1, and each zoom change sets slider and percentage together so that the two
 * agree.
 */
#include "report/PreviewState.h"

#include <QtMath>
#include <algorithm>

namespace lanxi {

PreviewState::PreviewState(int pageCount) : m_pageCount(std::max(1, pageCount)) {}

void PreviewState::setPageCount(int pageCount) {
    m_pageCount = std::max(1, pageCount);
    // Pulls the current page back when the new count is smaller.
    setPage(m_page);
}

void PreviewState::setPage(int page) {
    m_page = std::clamp(page, 1, m_pageCount);
}

void PreviewState::setSliderPosition(int position) {
    m_slider = std::clamp(position, 0, sliderMax);
    m_zoom = 2.0 * m_slider;
}

void PreviewState::actualSize() {
    setZoom(100);
}

void PreviewState::fitHeight(const QSizeF& pageMm, double viewHeightPx, double pxPerMm) {
    if (pageMm.height() > 0 && pxPerMm > 0)
        setZoom(100.0 * viewHeightPx / (pageMm.height() * pxPerMm));
}

void PreviewState::fitWidth(const QSizeF& pageMm, double viewWidthPx, double pxPerMm) {
    if (pageMm.width() > 0 && pxPerMm > 0)
        setZoom(100.0 * viewWidthPx / (pageMm.width() * pxPerMm));
}

void PreviewState::setZoom(double percent) {
    m_zoom = std::clamp(percent, 0.0, 2.0 * sliderMax);
    // The zoom keeps its exact value: 75 % puts the slider at 38.
    m_slider = qRound(m_zoom / 2);
}

}  // namespace lanxi
