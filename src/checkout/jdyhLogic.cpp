/*
 * Works out a signed reduction of the amount to collect and writes it into the cashier's checkout.
 * OpenSignOff captures the current amount, SetSignOffMode chooses how the entry is read, and
 * SignOffEntryChanged recomputes the result from it. ApplySignOff checks the password and then the
 * entry, and changes the checkout only after both have passed.
 */
#include "checkout/jdyhLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "app/Context.h"
#include "checkout/syjzLogic.h"
#include "db/Money.h"
#include "db/Password.h"
#include "db/Query.h"

namespace lanxi {

namespace {
// Indexed by the mode's value in SetSignOffMode, so the order must follow SignOff::Mode, and a
// further mode needs its own caption.
const QString captions[3] = {QStringLiteral("签单扣减金额："), QStringLiteral("签单打折比例："),
                             QStringLiteral("最终收取金额：")};
}

QString jdyhText::tooMuch(double current) {
    return QStringLiteral("签单金额最多不能超过") + formatMoney(current) + QStringLiteral("！");
}

namespace {
SignOff openSignOff(Context& ctx, const CheckoutState& state) {
    SignOff s;
    Query q(ctx.db(), QStringLiteral("SELECT [操作人员] FROM [操作人员] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) s.operators << q.text(QStringLiteral("操作人员"));
    s.chosen = ctx.session.currentOperator;
    s.current = roundCents(state.collect);
    // Must come after current is set, because the mode change copies it into after.
    SetSignOffMode(s, SignOff::ByAmount);
    return s;
}
}  // namespace

SignOff OpenSignOff(Context& ctx, const CheckoutState& state) {
    return failedAsResult(ctx.prompter, SignOff(), [&] { return openSignOff(ctx, state); });
}

void SetSignOffMode(SignOff& s, SignOff::Mode mode) {
    s.mode = mode;
    s.entryCaption = captions[mode];
    s.ratioNoteVisible = mode == SignOff::ByRatio;
    s.entry.clear();
    s.after = s.current;
    s.reduction = 0;
}

// With 200.00 to collect, 30 by amount, 0.85 by ratio and 170 as final amount each give after
// 170.00 and reduction 30.00. Text that cannot be read counts as 0.
void SignOffEntryChanged(SignOff& s) {
    const double v = parseMoney(s.entry).value_or(0.0);
    const double l = s.current;
    switch (s.mode) {
        case SignOff::ByAmount:
            s.after = roundCents(l - v);
            s.reduction = roundCents(v);
            break;
        case SignOff::ByRatio:
            s.after = roundCents(l * v);
            s.reduction = roundCents(l - s.after);
            break;
        case SignOff::FinalAmount:
            s.after = roundCents(v);
            s.reduction = roundCents(l - v);
            break;
    }
}

namespace {
SignOffOutcome applySignOff(Context& ctx, CheckoutState& state, SignOff& s) {
    const QVariant stored = Query::scalar(
        ctx.db(), QStringLiteral("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]=:czry"),
        {{QStringLiteral("czry"), s.chosen}});
    // An operator name with no row ends the sign-off without a message.
    if (!stored.isValid()) return SignOffOutcome::Silent;
    if (!VerifyPassword(stored.toString(), s.password)) {
        ctx.prompter.error(jdyhText::wrongPassword);
        s.password.clear();
        return SignOffOutcome::FocusPassword;
    }
    const QString text = s.entry.trimmed();
    const std::optional<double> typed =
        text.isEmpty() ? std::optional<double>(0.0) : parseMoney(text);
    if (!typed || *typed < 0 || *typed > maxAmount) {
        ctx.prompter.error(s.mode == SignOff::ByRatio ? amountText::ratioAboveOne
                                                      : amountText::bad);
        return SignOffOutcome::FocusEntry;
    }
    const double v = *typed;
    if (s.mode == SignOff::ByAmount && Cents(v) > Cents(s.current)) {
        ctx.prompter.error(jdyhText::tooMuch(s.current));
        return SignOffOutcome::FocusEntry;
    }
    if (s.mode == SignOff::ByRatio) {
        if (const std::optional<QString> problem = ratioProblem(v)) {
            ctx.prompter.error(*problem);
            return SignOffOutcome::FocusEntry;
        }
    }
    // A final amount above the current one is allowed once confirmed. With 200.00 current and 250
    // typed, the reduction is -50.00, so due rises and discount falls by 50.00.
    if (s.mode == SignOff::FinalAmount && Cents(v) > Cents(s.current) &&
        !ctx.prompter.question(jdyhText::negative))
        return SignOffOutcome::Cancelled;
    // Recomputes after and reduction from the entry just checked, so the amounts written below do
    // not depend on an earlier call.
    SignOffEntryChanged(s);
    state.signOffOperator = s.chosen;
    state.signOffAmount = s.reduction;
    state.collect = s.after;
    state.due = roundCents(state.due - s.reduction);
    state.discount = roundCents(state.discount + s.reduction);
    // Payment has to follow the new collect before AmountsChanged runs on the state.
    if (state.storedValueMode()) state.payment = state.collect;
    AmountsChanged(state);
    state.signOffEnabled = false;
    return SignOffOutcome::Applied;
}
}  // namespace

SignOffOutcome ApplySignOff(Context& ctx, CheckoutState& state, SignOff& s) {
    return failedAsResult(ctx.prompter, SignOffOutcome::Silent,
                          [&] { return applySignOff(ctx, state, s); });
}

}  // namespace lanxi
