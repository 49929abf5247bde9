#pragma once

#include "app/Prompter.h"
#include "db/Connection.h"
#include "db/Dataset.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace lanxi {

// The takings of the shift now running: everything collected after the latest handover.
struct ShiftFigures {
    QDateTime start;      // the latest handover, or 2000-01-01 00:00:00
    QDateTime end;        // now
    double previous = 0;  // 前班结余: what the latest handover handed over
    double cash = 0;
    double card = 0;  // stored-value card payments: shown, not money taken in
    double voucher = 0;
    double credit = 0;
    // The other ways (phone payments, coupons), each on a line of its own, in their order:
    // added to the total like the credit card, never in the drawer.
    QVector<std::pair<QString, double>> ways;
    double signOff = 0;     // 签单金额
    double deposits = 0;    // 帐面押金: deposits of the open bills
    QString handingOver;    // 交班员工: who took over at the latest handover, or "超级用户"
    double total() const;   // 营业款总额: previous + cash + voucher + credit + the ways
    double byWays() const;  // what the other ways took
};
// Whether two readings of a shift show the same figures (the moment read aside).
bool sameFigures(const ShiftFigures& a, const ShiftFigures& b);

// The shift's figures as of now, read in one transaction so they agree with each other.
ShiftFigures currentShift(Connection& connection, const QDateTime& now);

// 交接金额 as the drawer counts it (with the deposits on the books) and as it is stored
// (without: they are counted again in every shift).
double drawerAmount(const ShiftFigures& f, double paidIn, double floatDown);
double handedOverAmount(const ShiftFigures& f, double paidIn, double floatDown);

// The entered amounts: a number of at least 0 with at most two decimals; what is paid in is
// at most the takings total. Tells the operator what is wrong; nothing when the text is bad.
std::optional<double> checkPaidIn(const QString& text, const ShiftFigures& f, Prompter& prompter);
std::optional<double> checkFloatDown(const QString& text, Prompter& prompter);

struct Handover {
    QString handingOver;  // 交班员工 as the window shows it
    QString takingOver;   // chosen in the re-login window
    double paidIn = 0;
    double floatDown = 0;
};

// Writes the handover record in one transaction. The shift ends now: its figures are read
// again inside the transaction, after the lock that settlements also take, so a settlement
// made while the window was open falls in exactly one shift. When another station handed
// over since the window opened (the latest handover is no longer `read.start`), nothing is
// written and the operator is told. When the figures are no longer the ones shown (a
// settlement made meanwhile), nothing is written: `showChanged` shows the new figures and
// the operator is asked again (handover::figuresChanged); only figures the operator saw
// are stored. Returns the figures written.
using ShowFiguresFn = std::function<void(const ShiftFigures&)>;
std::optional<ShiftFigures> writeHandover(Connection& connection, Prompter& prompter,
                                          const ShiftFigures& read, const Handover& h,
                                          const QDateTime& now,
                                          const ShowFiguresFn& showChanged = {});
// The figures to print at `now`: when they are no longer the ones shown, `showChanged`
// shows them and the operator is asked whether to go on with them; nothing when not.
std::optional<ShiftFigures> figuresToPrint(Connection& connection, Prompter& prompter,
                                           const ShiftFigures& shown, const QDateTime& now,
                                           const ShowFiguresFn& showChanged);

// Taken first, inside its transaction and before it reads its time, by every action that
// writes takings a shift counts (a settlement, a recharge): shared, so such actions run side
// by side, while a handover (which takes it exclusively) waits for those under way and they
// wait for it. Each one thus lands wholly before or after a handover's cut. On SQLite the
// write transaction already holds the whole database.
void holdShiftCut(Connection& connection);

// The history page: the handovers of one day (from 00:00:00, before the next day's), of one
// operator unless `allOperators` is chosen, latest first.
void openHandoverHistory(Dataset& list, const QDate& day, const QString& handingOver);
inline const QString allOperators = QStringLiteral("所有收银员");

// A handover of the history page as its receipt printed it, for "重打小票": the figures of
// its shift read again, from the handover before it to its time, with what it stored (paid
// in, handed down, who handed over, the deposits on the books). A handover stored before the
// deposits were kept with it has none (`depositsKnown` false). Nothing when the row is gone.
struct PastHandover {
    ShiftFigures figures;
    double paidIn = 0;
    double floatDown = 0;
    QDateTime at;
    bool depositsKnown = true;
};
std::optional<PastHandover> pastHandover(Connection& connection, qint64 seq);

namespace handover {
inline const QString changedElsewhere =
    QStringLiteral("其他电脑已经交班，请关闭换班窗口后重新打开。");
inline const QString paidInNegative = QStringLiteral("上交营业款不能为负数！");
inline const QString paidInTooLarge = QStringLiteral("上交营业款不能大于营业款总额！");
inline const QString floatNegative = QStringLiteral("下放营业款不能为负数！");
inline const QString notAnAmount = QStringLiteral("请输入正确的金额（最多两位小数）！");
inline const QString tooLarge = QStringLiteral("金额过大，请重新输入！");
inline const QString figuresChanged = QStringLiteral(
    "交班数字已有变化（期间有新的收款），已按最新数字显示，请核对。\r是否按新的数字继续？");
inline const QString firstOperator = QStringLiteral("超级用户");
inline const QString chooseHandover = QStringLiteral("请先选择要重打小票的交班记录！");
inline const QString handoverGone = QStringLiteral("此交班记录已经不存在，不能重打小票！");
inline const QString depositsNotKept = QStringLiteral("未记录");
}  // namespace handover

}  // namespace lanxi
