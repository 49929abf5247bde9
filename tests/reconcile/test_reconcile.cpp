/*
 * Checks the matching of a provider's statement against the program's own payments, without any
 * window. One test takes a whole day through the full path: bytes to records, records to guessed
 * columns, columns to payments, then match() and the result list in the database. The
 * parameterized cases call match() directly on hand-made payments to pin down the time window, the
 * nearest-first rule and the precedence of the transaction number. The last test covers the text
 * form in which chosen columns are kept and read back.
 */
#include "StatementDay.h"

#include "reconcile/dzLogic.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace lanxi;
using namespace lanxi::reconcile;
using namespace lanxi::test;

namespace {

// Puts one group's figures on one line as count, statement amount/fee, program amount/fee, so that
// a single comparison covers all five: "1 88.00/0.53 80.00/0.48".
QString totals(const GroupTotals& t) {
    return QStringLiteral("%1 %2/%3 %4/%5")
        .arg(t.count)
        .arg(t.statementAmount.text(), t.statementFee.text(), t.programAmount.text(),
             t.programFee.text());
}

class Reconcile : public DbTest {};

// The day's statement, in the encoding the provider chose, gives exact counts and totals per
// outcome; reading and matching write nothing of the business.
TEST_F(Reconcile, AStatementWithOneOfEachMismatchGivesExactCountsAndTotals) {
    // Written once, ahead of the loop, so both encodings are matched against the same eight rows
    // and the count at the end covers both passes.
    writeStatementDay(db());
    for (const bool gb : {false, true}) {
        SCOPED_TRACE(gb ? "GB18030" : "UTF-8 with its mark");
        // toUtf8() writes no byte order mark, so it is put in front by hand. The GB18030 bytes
        // carry none.
        const QByteArray bytes = gb ? QByteArray(QStringEncoder("GB18030").encode(statementText))
                                    : QByteArray("\xEF\xBB\xBF") + statementText.toUtf8();
        const transfer::CsvRecords file = readStatementFile(bytes);
        ASSERT_TRUE(file.error.isEmpty());
        const StatementColumns columns = guessColumns(file.records.value(0));
        EXPECT_EQ(columns.time, 0);
        EXPECT_EQ(columns.reference, 3);
        EXPECT_EQ(columns.amount, 6);
        EXPECT_EQ(columns.fee, 7);
        const Statement statement = readStatement(file, columns);
        EXPECT_EQ(statement.problems, QStringList{s("第7行：金额“5O.00”无法识别，未参加对帐。")});
        // The day and the way leave five payments, JZ0 to JZ4, to set against five readable
        // statement lines. Four pairs and one left over on each side make the six results.
        const Result r =
            match(statement.payments, dayPayments(db(), s("微信支付"), QDate(2026, 12, 20)), 3);
        EXPECT_EQ(totals(r.of(Group::Matched)), s("3 170.00/1.02 170.00/1.02"));
        EXPECT_EQ(totals(r.of(Group::AmountDiffers)), s("1 88.00/0.53 80.00/0.48"));
        EXPECT_EQ(totals(r.of(Group::StatementOnly)), s("1 60.00/0.36 0.00/0.00"));
        EXPECT_EQ(totals(r.of(Group::ProgramOnly)), s("1 0.00/0.00 60.00/0.36"));
        // The totals add up the groups: 170 + 88 + 60 = 318 for the statement and 170 + 80 + 60 =
        // 310 for the program.
        EXPECT_EQ(totals(r.all), s("6 318.00/1.91 310.00/1.86"));
        QStringList pairs;
        for (const Pair& p : r.pairs)
            pairs << groupCaption(p.group) + s(" ") +
                         (p.statement ? p.statement->reference : s("-")) + s(" ") +
                         (p.program ? p.program->receipt : s("-"));
        EXPECT_EQ(pairs, (QStringList{s("已对平 4200000000 JZ0"), s("已对平 4200000001 JZ1"),
                                      s("已对平 4200000002 JZ2"), s("金额不符 4200000003 JZ3"),
                                      s("仅对帐单有 4200000004 -"), s("仅系统有 - JZ4")}));
        fillResultList(db(), r);
        // Still six on the second pass, so fillResultList() must replace the earlier rows. Adding
        // to them would give twelve.
        EXPECT_EQ(scalar(s("SELECT count(*) FROM [对帐明细]")).toInt(), 6);
    }
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [结帐收款]")).toInt(), 8);
}

// Builds a payment from the parts match() is tested on. The time must be in ISO form, and line,
// receipt and fee stay empty or zero.
Payment at(const char* time, double amount, const char* reference = "") {
    return {.line = 0,
            .receipt = {},
            .time = QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate),
            .reference = QString::fromUtf8(reference),
            .amount = Cents(amount),
            .fee = Cents()};
}

// One call of match() and what it should give. The digits are the values of Group: 0 matched, 1
// amount differs, 2 on the statement only, 3 in the program only. A case that leaves out minutes
// gets a window of 3.
struct MatchCase {
    const char* name;
    QVector<Payment> statement;
    QVector<Payment> program;
    int minutes = 3;
    QString groups;  // the group of each pair, in the result's order, as digits
};

class Matching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matching, OneToOneByNumberThenByAmountAndNearestTime) {
    const MatchCase& c = GetParam();
    const Result r = match(c.statement, c.program, c.minutes);
    QString groups;
    for (const Pair& p : r.pairs) groups += QString::number(int(p.group));
    EXPECT_EQ(groups, c.groups);
}

// In "NearestFirstAndOnce" the lines at 10:02:50 and 10:00:10 are each ten seconds from a payment
// and take them, so the line at 10:01:00 is left over: "002". In "TheNumberFirst" the first T1
// takes the payment of 12 an hour off, which differs in amount, and the second falls back to
// amount and time: "01", since results are ordered by group. The names become part of the test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    , Matching,
    ::testing::Values(
        MatchCase{.name = "TheWindowsEdgeIsIn",
                  .statement = {at("2026-12-20T10:03:00", 10)},
                  .program = {at("2026-12-20T10:00:00", 10)},
                  .groups = s("0")},
        MatchCase{.name = "ASecondPastItIsOut",
                  .statement = {at("2026-12-20T10:03:01", 10)},
                  .program = {at("2026-12-20T10:00:00", 10)},
                  .groups = s("23")},
        MatchCase{.name = "TheVenuesWindow",
                  .statement = {at("2026-12-20T10:09:59", 10)},
                  .program = {at("2026-12-20T10:00:00", 10)},
                  .minutes = 10,
                  .groups = s("0")},
        MatchCase{.name = "ACentApartIsNoMatchByTime",
                  .statement = {at("2026-12-20T10:00:00", 10.01)},
                  .program = {at("2026-12-20T10:00:00", 10)},
                  .groups = s("23")},
        // Two payments of one amount: each statement line takes the nearer one, once.
        MatchCase{.name = "NearestFirstAndOnce",
                  .statement = {at("2026-12-20T10:02:50", 10), at("2026-12-20T10:00:10", 10),
                                at("2026-12-20T10:01:00", 10)},
                  .program = {at("2026-12-20T10:00:00", 10, "A"), at("2026-12-20T10:03:00", 10)},
                  .groups = s("002")},
        // The number wins over a nearer payment of the same amount, and is taken once.
        MatchCase{
            .name = "TheNumberFirst",
            .statement = {at("2026-12-20T10:00:00", 10, "T1"), at("2026-12-20T10:00:05", 10, "T1")},
            .program = {at("2026-12-20T10:00:05", 10), at("2026-12-20T11:00:00", 12, "T1")},
            .groups = s("01")}),
    [](const auto& info) { return std::string(info.param.name); });

// The columns are kept by header text: they hold for a file whose columns moved, and a
// column the file no longer has leaves the guess.
TEST(StatementColumnsKept, ByHeaderTextWhateverTheOrder) {
    const QStringList header{s("时间"), s("券码"), s("券面值"), s("实收"), s("佣金")};
    StatementColumns chosen = guessColumns(header);
    EXPECT_EQ(chosen.amount, 2);
    // Moved off the guess on purpose: the kept text must carry the choice, not what guessing would
    // find again.
    chosen.amount = 3;
    const QString kept = columnsText(header, chosen);
    EXPECT_EQ(kept, s("时间=时间;交易单号=券码;金额=实收;手续费=佣金"));
    // An empty name after the equals sign means "none" and overrides the guess, which would have
    // taken 佣金.
    EXPECT_EQ(readColumnsText(header, s("手续费=")).fee, -1);  // none, as chosen
    const StatementColumns moved =
        readColumnsText({s("佣金"), s("实收"), s("券码"), s("时间"), s("券面值")}, kept);
    EXPECT_EQ(moved.time, 3);
    EXPECT_EQ(moved.reference, 2);
    EXPECT_EQ(moved.amount, 1);
    EXPECT_EQ(moved.fee, 0);
    // None of the kept headings is in this file. Time and amount fall back to what is guessed from
    // the header, and the reference, for which there is no guess, becomes -1.
    const StatementColumns fewer = readColumnsText({s("交易时间"), s("券面值")}, kept);
    EXPECT_EQ(fewer.time, 0);
    EXPECT_EQ(fewer.amount, 1);
    EXPECT_EQ(fewer.reference, -1);
}

}  // namespace
