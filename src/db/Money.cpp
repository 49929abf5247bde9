/*
 * Rounds, shows and reads amounts of money. The Cents constructor holds the rounding rule, and
 * roundCents() and formatMoney() go through it. Reading text does not round: readAmountText()
 * checks the shape and then leaves the conversion to parseMoney().
 */
#include "db/Money.h"

#include <QRegularExpression>

#include <cmath>

namespace lanxi {

Cents::Cents(double yuan) {
    // NaN and infinity become zero cents.
    if (!std::isfinite(yuan)) return;
    const double x = yuan * 100.0;
    // Far beyond any amount of the counter: kept at the limit instead of overflowing.
    constexpr double limit = 9.0e17;
    if (std::fabs(x) >= limit) {
        m_count = x < 0 ? -qint64(limit) : qint64(limit);
        return;
    }
    const double lower = std::floor(x);
    // 1.005 * 100 falls just below 100.5, yet lies within eps of the half, so it goes to the even
    // 100; 2.675 goes from 267.5 to 268. floor() makes this work below zero too: -2.5 has lower
    // -3, which is odd, and gives -2.
    const double frac = x - lower;
    // Tolerance for the binary error of a written half: a few ulps of x.
    const double eps = std::max(1e-9, std::fabs(x) * 1e-13);
    double cents;
    if (std::fabs(frac - 0.5) <= eps)
        cents = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        cents = std::round(x);
    m_count = qint64(cents);
}

QString Cents::text() const {
    return QString::number(yuan(), 'f', 2);
}

double roundCents(double yuan) {
    return Cents(yuan).yuan();
}

QString formatMoney(double yuan) {
    return Cents(yuan).text();
}

std::optional<double> parseMoney(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString formatRatio(double ratio) {
    QString text = QString::number(std::round(ratio * 10000.0) / 10000.0, 'f', 4);
    // Zeros are cut only while more than two decimals remain: "0.9000" ends as "0.90", "0.8750" as
    // "0.875".
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

std::optional<double> readAmountText(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d{0,2})?|\\.\\d{1,2})\\s*$"));
    if (!shape.match(text).hasMatch()) return std::nullopt;
    return parseMoney(text);
}

QString notANumberMessage(const QString& text) {
    return QStringLiteral("“%1”不是有效的数值！").arg(text.trimmed());
}

double moneyOrZero(const QString& text) {
    return parseMoney(text).value_or(0.0);
}

}  // namespace lanxi
