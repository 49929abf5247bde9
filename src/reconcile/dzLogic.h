#pragma once

#include "db/Money.h"
#include "transfer/CsvText.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace lanxi {
class Connection;

namespace reconcile {

// The columns of a provider's statement the reconciliation reads (-1: none). Time and amount
// are needed; the provider's transaction number and the fee when the file has them.
struct StatementColumns {
    int time = -1;
    int reference = -1;
    int amount = -1;
    int fee = -1;
    bool complete() const { return time >= 0 && amount >= 0; }
};
// The captions the window and the settings file name the four by.
QStringList columnCaptions();  // "时间", "交易单号", "金额", "手续费"
// The columns whose header names them as the providers' statements usually do.
StatementColumns guessColumns(const QStringList& header);
// As the settings file keeps them per way ("时间=交易时间;金额=订单金额"): by header text, so
// that they hold for the next day's file whatever its column order; one chosen as none is
// kept as none. Read back against a header, a kept name missing from it leaves the guess.
QString columnsText(const QStringList& header, const StatementColumns& columns);
StatementColumns readColumnsText(const QStringList& header, const QString& text);

// One payment of the statement, or one of the program's 结帐收款 rows.
struct Payment {
    int line = 0;     // the statement's file line; the program's row number
    QString receipt;  // the program's settlement number
    QDateTime time;
    QString reference;
    Cents amount;
    Cents fee;
    Cents net() const { return amount - fee; }
};

// The statement's lines under the columns (the first record is the header). A line whose
// time or amount cannot be read is left out and named in problems; blank lines and the
// providers' summary lines (no digit where the time is) are passed over silently.
struct Statement {
    QVector<Payment> payments;
    QStringList problems;
};
Statement readStatement(const transfer::CsvRecords& file, const StatementColumns& columns);
// The bytes of a statement file as records: its encoding and separator found as the import
// finds them.
transfer::CsvRecords readStatementFile(const QByteArray& bytes);

// What the program took by one way on one day, from midnight to midnight, in time order.
QVector<Payment> dayPayments(Connection& db, const QString& way, const QDate& day);

enum class Group { Matched, AmountDiffers, StatementOnly, ProgramOnly };
inline constexpr int groupCount = 4;
QString groupCaption(Group g);  // "已对平", "金额不符", "仅对帐单有", "仅系统有"

struct Pair {
    Group group = Group::Matched;
    std::optional<Payment> statement;
    std::optional<Payment> program;
};

struct GroupTotals {
    int count = 0;
    Cents statementAmount, statementFee, programAmount, programFee;
};

struct Result {
    QVector<Pair> pairs;  // by group, then by time
    std::array<GroupTotals, groupCount> groups{};
    GroupTotals all;
    const GroupTotals& of(Group g) const { return groups[std::size_t(g)]; }
};

// Matches one to one: first by the provider's transaction number where the cashier typed it
// (the same number: matched, or amount differs), then the rest by equal amount within
// ±minutes, the nearest times first. What is left is on one side only.
Result match(const QVector<Payment>& statement, const QVector<Payment>& program, int minutes);

// The window of the time match the venue sets when nothing is kept.
inline constexpr int defaultMinutes = 3;

// Fills this connection's working list [对帐明细] with the result, one row per pair, for the
// print and the export. Writes no business table.
void fillResultList(Connection& db, const Result& result);

namespace text {
inline const QString needColumns = QStringLiteral("请选择对帐单的时间列和金额列！");
inline const QString noFile = QStringLiteral("请先导入对帐单文件！");
inline const QString chooseWay = QStringLiteral("请选择支付方式！");
QString badTime(int line, const QString& value);
QString badAmount(int line, const QString& value);
}  // namespace text

}  // namespace reconcile
}  // namespace lanxi
