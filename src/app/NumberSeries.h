#pragma once

#include <QString>
#include <functional>

namespace lanxi {

// A day's series of numbers: prefix + a four-digit sequence, 0001 to 9999.
struct NumberSeries {
    static constexpr int last = 9999;
    QString prefix;

    QString number(int sequence) const;
    // Claims the first number from `first` on that `claim` can write: claim(number) writes
    // the row that carries the number (unique in its table) and is false when another
    // action, here or at another station, holds it already; next(sequence) is the sequence
    // tried after a taken one. Empty when the series is used up.
    QString claim(int first, const std::function<bool(const QString&)>& claim,
                  const std::function<int(int)>& next) const;
};

}  // namespace lanxi
