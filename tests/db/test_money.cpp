/*
 * Fixes how amounts are rounded, shown and read, how dates are written and parsed, how bracketed
 * names become PostgreSQL's quoted ones and how a filter matches a row in memory. The tests call
 * these functions with fixed inputs and share no state, so none needs a database or a certain
 * order. Rounding and showing have to agree: 2.675 gives 2.68 from roundCents and from formatMoney
 * alike.
 */
#include "db/Dialect.h"
#include "db/Filter.h"
#include "db/Formats.h"
#include "db/Money.h"

#include <gtest/gtest.h>

using namespace lanxi;

struct RoundCase {
    double in;
    double out;
};

class RoundCents : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundCents, HalvesGoToTheEvenCent) {
    EXPECT_DOUBLE_EQ(roundCents(GetParam().in), GetParam().out) << GetParam().in;
}

// A half is judged by the decimal value meant, not by the stored double: 2.675 is held as slightly
// less than that and still goes to 2.68, the even cent, while 1.005 goes down to 1.00. 0.124999 is
// truly below the half and gives 0.12. Negative amounts mirror the positive ones.
INSTANTIATE_TEST_SUITE_P(Table, RoundCents,
                         ::testing::Values(RoundCase{0.125, 0.12}, RoundCase{0.375, 0.38},
                                           RoundCase{1.005, 1.00}, RoundCase{2.675, 2.68},
                                           RoundCase{1.015, 1.02}, RoundCase{0.124999, 0.12},
                                           RoundCase{0.126, 0.13}, RoundCase{-0.125, -0.12},
                                           RoundCase{-2.675, -2.68}, RoundCase{-0.375, -0.38},
                                           RoundCase{12345678.905, 12345678.90},
                                           RoundCase{0.0, 0.0}, RoundCase{30.0 / 7.0, 4.29}));

TEST(Money, FormatsAndReadsBack) {
    EXPECT_EQ(formatMoney(0), QStringLiteral("0.00"));
    EXPECT_EQ(formatMoney(12.5), QStringLiteral("12.50"));
    // This rounds to zero from below, and the minus sign must not survive as "-0.00".
    EXPECT_EQ(formatMoney(-0.001), QStringLiteral("0.00"));
    EXPECT_EQ(formatMoney(2.675), QStringLiteral("2.68"));
    EXPECT_EQ(formatMoney(1234567.891), QStringLiteral("1234567.89"));
    EXPECT_DOUBLE_EQ(parseMoney(QStringLiteral(" 12.50 ")).value(), 12.5);
    // A comma is refused rather than taken as a decimal point or skipped, which would turn 12,5
    // into 125.
    EXPECT_FALSE(parseMoney(QStringLiteral("12,5")).has_value());
    EXPECT_FALSE(parseMoney(QStringLiteral("")).has_value());
    EXPECT_FALSE(parseMoney(QStringLiteral("abc")).has_value());
    // Text that cannot be read counts as zero here, where parseMoney would return no value.
    EXPECT_DOUBLE_EQ(moneyOrZero(QStringLiteral("x")), 0.0);
}

// What a cashier types is an amount only as plain digits with at most two decimals: an
// exponent or a third decimal would keep something other than what was typed.
TEST(Money, TypedAmountsAreTakenAsTyped) {
    // An empty optional means the text is refused. 1e3 is refused though it is exactly 1000, and
    // "nan" and "inf" because common number parsers accept them.
    const std::pair<const char*, std::optional<double>> cases[] = {{" 12.5 ", 12.5},
                                                                   {"-3", -3.0},
                                                                   {".5", 0.5},
                                                                   {"7.", 7.0},
                                                                   {"+2.25", 2.25},
                                                                   {"99999999999", 99999999999.0},
                                                                   {"0.005", std::nullopt},
                                                                   {"1e309", std::nullopt},
                                                                   {"1e3", std::nullopt},
                                                                   {"12,5", std::nullopt},
                                                                   {"", std::nullopt},
                                                                   {".", std::nullopt},
                                                                   {"nan", std::nullopt},
                                                                   {"inf", std::nullopt}};
    for (const auto& [typed, value] : cases)
        EXPECT_EQ(readAmountText(QString::fromUtf8(typed)), value) << typed;
}

// At least two decimals are shown, and further ones only where the ratio has them: 0.9 becomes
// 0.90, while 0.8765 keeps all four.
TEST(Money, RatiosShowTheDecimalsTheyHave) {
    const std::pair<double, const char*> cases[] = {{1, "1.00"},      {0.9, "0.90"},
                                                    {0.875, "0.875"}, {0.8765, "0.8765"},
                                                    {0, "0.00"},      {0.85, "0.85"}};
    for (const auto& [ratio, shown] : cases) EXPECT_EQ(formatRatio(ratio), shown) << ratio;
}

TEST(Formats, PatternsAndParsing) {
    // Each part below the year has one digit, so a pattern that forgets to pad with a zero shows
    // up.
    const QDateTime t(QDate(2026, 2, 3), QTime(4, 5, 6));
    EXPECT_EQ(formatDateTime(t), QStringLiteral("2026-02-03 04:05:06"));
    EXPECT_EQ(t.toString(fmt::monthDayTime), QStringLiteral("02-03 04:05"));
    EXPECT_EQ(t.toString(fmt::shortDateTime), QStringLiteral("26-02-03 04:05"));
    EXPECT_EQ(formatCompactDate(t.date()), QStringLiteral("20260203"));
    EXPECT_EQ(parseDateTime(QStringLiteral("2026-02-03 04:05:06")), t);
    EXPECT_EQ(parseDateTime(QStringLiteral("2026-02-03T04:05:06.000")), t);
    EXPECT_EQ(parseDateTime(QStringLiteral("2026-02-03")), QDateTime(t.date(), QTime(0, 0)));
    // Only the time is compared; the test leaves open which date a bare time is given.
    EXPECT_EQ(parseDateTime(QStringLiteral("04:05:06")).time(), t.time());
    // A day that does not exist makes the result invalid instead of rolling over into March.
    EXPECT_FALSE(parseDateTime(QStringLiteral("2026-02-30 00:00:00")).isValid());
    EXPECT_EQ(parseTime(QStringLiteral("18:30:00")), QTime(18, 30));
}

TEST(Dialect, BracketsBecomeQuotedIdentifiersOutsideStrings) {
    const Dialect d(Engine::PostgreSQL);
    EXPECT_EQ(d.translate(QStringLiteral("select [单位价格(元)], [签单/抹零] from [钟点计费]")),
              QStringLiteral("select \"单位价格(元)\", \"签单/抹零\" from \"钟点计费\""));
    // The doubled quote is an escaped quote inside the string, so the translator must still count
    // itself inside it and leave [x] alone.
    EXPECT_EQ(d.translate(QStringLiteral("where [a]='[not]' and [b]='it''s [x]'")),
              QStringLiteral("where \"a\"='[not]' and \"b\"='it''s [x]'"));
}

TEST(Filter, LikeMatchesTypedTextLiterally) {
    // The value holds *, %, _ and a quote, the characters that mean something to a pattern or to
    // SQL.
    const QVariantMap row{{QStringLiteral("n"), QStringLiteral("a*b%c_'d")}};
    auto col = [&](const QString& c) { return row.value(c); };
    EXPECT_TRUE(Filter::contains(QStringLiteral("n"), QStringLiteral("*b%")).matches(col));
    EXPECT_TRUE(Filter::contains(QStringLiteral("n"), QStringLiteral("_'")).matches(col));
    // In the value a star stands between a and b, so "ab" is not in it.
    EXPECT_FALSE(Filter::contains(QStringLiteral("n"), QStringLiteral("ab")).matches(col));
    // In like, unlike contains, the star is a wildcard: "a*" asks for a value beginning with a,
    // and "*a" for one ending with it, but this one ends with d.
    EXPECT_TRUE(Filter::like(QStringLiteral("n"), QStringLiteral("a*")).matches(col));
    EXPECT_FALSE(Filter::like(QStringLiteral("n"), QStringLiteral("*a")).matches(col));
}
