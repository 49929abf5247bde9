/*
 * Formats and claims the numbers of a series; uniqueness rests on the caller's `claim`, not on a
 * check made here.
 */
#include "app/NumberSeries.h"

namespace lanxi {

// Pads with zeros: sequence 7 gives the prefix followed by 0007.
QString NumberSeries::number(int sequence) const {
    return prefix + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

QString NumberSeries::claim(int first, const std::function<bool(const QString&)>& claim,
                            const std::function<int(int)>& next) const {
    // `next` must return a larger sequence for the loop to end; a `first` above 9999 claims
    // nothing.
    for (int sequence = first; sequence <= last; sequence = next(sequence)) {
        QString candidate = number(sequence);
        if (claim(candidate)) return candidate;
    }
    return QString();
}

}  // namespace lanxi
