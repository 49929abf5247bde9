#pragma once

#include "app/Context.h"

#include <QStringList>

namespace lanxi::settings {

// A numbered series of tags or rooms as the series window collects it.
struct PlaceSeries {
    QString from, to;         // 编号范围, digits
    QString marker;           // 标记字符
    bool markerFirst = true;  // "置前", else "置后"
    QString typeEntry;        // "name(nature)"
    QString area;
};

// The most rows one series may create.
inline constexpr int maxSeries = 500;

// The numbers a series makes: the trimmed marker before or after n, n without leading zeros.
QStringList seriesNumbers(qint64 from, qint64 to, const QString& marker, bool markerFirst);

// Checks the series, asks to confirm the count and writes every row (and every room's goods
// row) in one action: all of them or, on a refused number, none.
bool saveSeries(const Context& ctx, const PlaceSeries& series);

}  // namespace lanxi::settings
