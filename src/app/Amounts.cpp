/*
 * Checks typed amounts and ratios, giving the first message that applies or nothing.
 */
#include "app/Amounts.h"

#include <cmath>

namespace lanxi {

std::optional<QString> amountProblem(double value, bool negativeAllowed) {
    // Has to come first: NaN fails both comparisons below and would pass.
    if (!std::isfinite(value)) return amountText::bad;
    if (!negativeAllowed && value < 0) return amountText::negative;
    if (std::fabs(value) > maxAmount) return amountText::huge;
    return std::nullopt;
}

std::optional<QString> ratioProblem(std::optional<double> ratio) {
    if (!ratio || !(*ratio >= 0 && *ratio <= 1)) return amountText::ratioAboveOne;
    return std::nullopt;
}

}  // namespace lanxi
