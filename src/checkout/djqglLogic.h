#pragma once

#include "app/Period.h"

#include <QDateTime>
#include <QString>

namespace lanxi {
struct Context;

// The voucher register (代金券): the list of issued vouchers and its changes.

// Opening and "查询": the vouchers issued in the period (ADODS_djq). The window opens on this
// month so far (Period::monthSoFar).
void openVouchers(const Context& ctx, const Period& period);
void closeVouchers(const Context& ctx);

// The issue window's fields as typed.
struct VoucherEntry {
    QString start;  // 代金券编号 (the only number when changing)
    QString end;    // 至
    double faceValue = 0;
    QDateTime issued;
    QString state = QStringLiteral("有效");
    QString note;
};

// Which field a refusal sends the operator back to; None when the vouchers were written.
enum class VoucherField { None, Start, End, Value };

// "发放": one row per number from start to end, in one action. Numbers are never issued
// twice; a range holds at most maxVouchersPerIssue numbers.
VoucherField IssueVouchers(const Context& ctx, const VoucherEntry& entry);
// "修改" of the row with that 编号: value, time, state and note.
VoucherField ChangeVoucher(const Context& ctx, qint64 id, const VoucherEntry& entry);
// "删除" of the row with that 编号, after the question. True when deleted.
bool DeleteVoucher(const Context& ctx, qint64 id);

inline constexpr qint64 maxVouchersPerIssue = 10000;

namespace djqglText {
inline const QString noStart = QStringLiteral("代金券起始编号不能为空！");
inline const QString noEnd = QStringLiteral("代金券终止编号不能为空！");
inline const QString startAboveEnd = QStringLiteral("代金券起始编号不能大于终止编号！");
inline const QString zeroValue = QStringLiteral("票面金额不能为零！");
inline const QString negativeValue = QStringLiteral("票面金额不能为负数！");
inline const QString hugeValue = QStringLiteral("票面金额过大，请重新输入！");
inline const QString badNumber = QStringLiteral("代金券编号只能是不超过9位的数字！");
inline const QString tooMany = QStringLiteral("一次最多发放10000张代金券！");
inline const QString confirmDelete = QStringLiteral("您确定删除本记录吗？");
inline const QString gone = QStringLiteral("此代金券已被其他操作删除！");
QString alreadyIssued(qint64 number);
}  // namespace djqglText

}  // namespace lanxi
