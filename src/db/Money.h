#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace lanxi {

// An amount in whole cents: the one form in which money is compared and added up. A double
// of yuan becomes cents by the one rounding rule of the counter: 100 × value to the nearest
// integer, exact halves to the even neighbour; a value whose binary form lies just off a
// half (1.005, 2.675) counts as the half it was written as. Amounts are still stored as
// doubles of yuan; yuan() gives the stored form back.
class Cents {
public:
    constexpr Cents() = default;
    explicit Cents(double yuan);
    static constexpr Cents fromCount(qint64 count) {
        Cents c;
        c.m_count = count;
        return c;
    }

    constexpr qint64 count() const { return m_count; }
    double yuan() const { return m_count == 0 ? 0.0 : double(m_count) / 100.0; }
    QString text() const;  // "0.00"
    bool isZero() const { return m_count == 0; }

    constexpr bool operator==(const Cents&) const = default;
    constexpr std::strong_ordering operator<=>(const Cents& o) const {
        return m_count <=> o.m_count;
    }
    constexpr Cents operator+(Cents o) const { return fromCount(m_count + o.m_count); }
    constexpr Cents operator-(Cents o) const { return fromCount(m_count - o.m_count); }
    constexpr Cents operator-() const { return fromCount(-m_count); }
    constexpr Cents& operator+=(Cents o) {
        m_count += o.m_count;
        return *this;
    }
    constexpr Cents& operator-=(Cents o) {
        m_count -= o.m_count;
        return *this;
    }

private:
    qint64 m_count = 0;
};

// Typed amounts larger than this are refused as typing errors.
inline constexpr double maxAmount = 10000000.0;

// The amount rounded to cents by the rule above, as yuan: Cents(yuan).yuan().
double roundCents(double yuan);

// A discount ratio as the lists show it: two decimals, or up to four when it has them
// ("0.90", "0.875", "1.00").
QString formatRatio(double ratio);

// The amount as the counter shows it: "0.00".
QString formatMoney(double yuan);

// Reads an amount back from its text ("12.50", " 3 ", "-1.2"); nothing for text that is not
// a number.
std::optional<double> parseMoney(const QString& text);

// Reads an amount as a cashier types it: plain digits with an optional sign and at most two
// decimals (" 12.5 ", "-3", ".5"); nothing for anything else (an exponent, a third decimal,
// letters), so that what is kept is exactly what was typed.
std::optional<double> readAmountText(const QString& text);
// The refusal of a number field's text that is not a number: "“1.2.3”不是有效的数值！".
QString notANumberMessage(const QString& text);

// Reads an amount from text, treating anything that is not a number as 0.
double moneyOrZero(const QString& text);

}  // namespace lanxi
