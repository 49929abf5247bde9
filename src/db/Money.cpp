#include "db/Money.h"

#include <cmath>

namespace lanxi {

double roundCents(double yuan) {
    if (!std::isfinite(yuan)) return 0.0;
    const double x = yuan * 100.0;
    const double lower = std::floor(x);
    const double frac = x - lower;
    // Tolerance for the binary error of a written half: a few ulps of x.
    const double eps = std::max(1e-9, std::fabs(x) * 1e-13);
    double cents;
    if (std::fabs(frac - 0.5) <= eps)
        cents = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        cents = std::round(x);
    const double result = cents / 100.0;
    return result == 0.0 ? 0.0 : result;  // no "-0.00"
}

qint64 cents(double yuan) {
    if (!std::isfinite(yuan)) return 0;
    return std::llround(yuan * 100.0);
}

QString formatMoney(double yuan) {
    return QString::number(roundCents(yuan), 'f', 2);
}

std::optional<double> parseMoney(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double moneyOrZero(const QString& text) {
    return parseMoney(text).value_or(0.0);
}

}  // namespace lanxi
