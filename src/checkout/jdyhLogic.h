#pragma once

#include "checkout/CheckoutState.h"

#include <QString>
#include <QStringList>

namespace lanxi {
struct Context;

// The sign-off discount window "签单优惠": an operator, with that operator's own password,
// takes an amount or a ratio off the amount to collect, or sets the final amount.
struct SignOff {
    enum Mode { ByAmount, ByRatio, FinalAmount };
    QStringList operators;  // ComboBox1
    QString chosen;
    QString password;     // Edit1
    QString explanation;  // Edit2, not stored
    Mode mode = ByAmount;
    QString entry;                  // Edit3
    QString entryCaption;           // Label6
    bool ratioNoteVisible = false;  // Label11
    double current = 0;             // Label8, L
    double after = 0;               // Label9
    double reduction = 0;           // Label10
};

SignOff OpenSignOff(Context& ctx, const CheckoutState& state);
void SetSignOffMode(SignOff& signOff, SignOff::Mode mode);
// Label9 and Label10 follow the entry (0 while it is empty or not a number).
void SignOffEntryChanged(SignOff& signOff);

enum class SignOffOutcome { Silent, FocusPassword, FocusEntry, Cancelled, Applied };

// "确定": checks the signer's password and the entry, then reduces the cashier's amounts.
SignOffOutcome ApplySignOff(Context& ctx, CheckoutState& state, SignOff& signOff);

namespace jdyhText {
inline const QString wrongPassword = QStringLiteral("签单密码不正确！");
inline const QString negative = QStringLiteral("实际优惠金额是负数，确定优惠吗？");
QString tooMuch(double current);
}  // namespace jdyhText

}  // namespace lanxi
