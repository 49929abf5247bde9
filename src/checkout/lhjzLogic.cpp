/*
 * Holds the rules for paying one bill in several ways, apart from the window. OpenCombinedPayment
 * decides whether a split may start and presets it, TogglePayment keeps the amounts in step with
 * the ticks, and SettleCombined checks the split and hands it to WriteSettlement as one set of
 * figures. Amounts are added and compared as Cents, so rounding in doubles does not decide whether
 * the parts meet the total.
 */
#include "checkout/lhjzLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "app/Context.h"
#include "checkout/Settlement.h"
#include "db/Codes.h"
#include "db/Money.h"

namespace lanxi {

std::optional<CombinedPayment> OpenCombinedPayment(Context& ctx, const CheckoutState& state) {
    // A deposit of 100 on 80 due is turned away, and so is a deposit that matches exactly. An
    // ending other than the normal one gets the same message.
    if (Cents(state.deposit) >= Cents(state.due) || state.ending != Ending::Normal) {
        ctx.prompter.warning(lhjzText::notNeeded);
        return std::nullopt;
    }
    if (state.storedValueMode() && !Cents(state.deposit).isZero() &&
        !ctx.prompter.question(lhjzText::depositBack))
        return std::nullopt;
    CombinedPayment p;
    p.settlement = state.collect;
    p.cardAllowed = state.storedValueMode();
    p.hungBillMode = state.hungBillMode;
    return p;
}

void TogglePayment(CombinedPayment& p, CombinedPayment::Kind kind, bool ticked) {
    // The refused tick continues as an untick, so the card's amount is emptied on the usual path.
    if (kind == CombinedPayment::Card && !p.cardAllowed) ticked = false;
    p.ticked[kind] = ticked;
    if (!ticked) {
        p.amounts[kind] = 0;
        if (kind == CombinedPayment::Credit) p.creditCardNumber.clear();
        return;
    }
    // With 100 to settle, 30 in cash and 20 by voucher, the credit card gets 50. When the others
    // already reach the total it gets 0, never a negative amount.
    Cents rest(p.settlement);
    for (int k = 0; k < 4; ++k)
        if (k != kind) rest -= Cents(p.amounts[k]);
    p.amounts[kind] = rest > Cents() ? rest.yuan() : 0.0;
}

QString combinedPaymentKind(const CombinedPayment& p) {
    static const QString kinds[4] = {code::payCash, code::payVoucher, code::payCredit,
                                     code::payCard};
    // Ticks are counted, not amounts, so a ticked kind with 0 still counts. No tick and no further
    // way also gives the combined kind.
    int count = 0, last = -1;
    for (int k = 0; k < 4; ++k)
        if (p.ticked[k]) {
            ++count;
            last = k;
        }
    if (!p.ways.isEmpty())
        return count == 0 && p.ways.size() == 1 ? p.ways.front().way : code::payCombined;
    return count == 1 ? kinds[last] : code::payCombined;
}

namespace {
CombinedOutcome settleCombined(Context& ctx, CheckoutState& state, const CombinedPayment& p,
                               const OpenRechargeFn& openRecharge, QString* written) {
    for (double amount : p.amounts) {
        if (const auto problem = amountProblem(amount, false)) {
            ctx.prompter.error(*problem);
            return CombinedOutcome::Refused;
        }
    }
    if (!ctx.prompter.question(syjzText::confirm)) return CombinedOutcome::NotConfirmed;
    const double x = p.amounts[CombinedPayment::Cash], v = p.amounts[CombinedPayment::Voucher],
                 k = p.amounts[CombinedPayment::Credit],
                 sv = p.ticked[CombinedPayment::Card] ? p.amounts[CombinedPayment::Card] : 0.0;
    Cents byWays;
    for (const WayPayment& w : p.ways) {
        if (const auto problem = amountProblem(w.amount, false)) {
            ctx.prompter.error(*problem);
            return CombinedOutcome::Refused;
        }
        byWays += Cents(w.amount);
    }
    // The parts must match to the cent: 30 + 20 + 50 settles 100, while 99.99 or 100.01 is
    // refused. No change is worked out here.
    if (Cents(x) + Cents(v) + Cents(k) + Cents(sv) + byWays != Cents(p.settlement)) {
        ctx.prompter.error(lhjzText::notEqual);
        return CombinedOutcome::Refused;
    }
    if (!Cents(k).isZero() && p.creditCardNumber.trimmed().isEmpty()) {
        ctx.prompter.error(lhjzText::needCardNumber);
        return CombinedOutcome::FocusCardNumber;
    }
    // The attempt ends as refused even when the card is recharged now; the cashier confirms again
    // against the new balance.
    if (p.ticked[CombinedPayment::Card] && Cents(sv) > Cents(state.cardBalance)) {
        offerRecharge(ctx, state, openRecharge);
        return CombinedOutcome::Refused;
    }

    const bool cardMode = state.storedValueMode();
    SettlementFigures f;
    f.status = code::settled;
    f.paymentKind = combinedPaymentKind(p);
    f.receiptDeposit = f.statusDeposit = cardMode ? 0 : state.deposit;
    // With 30 in cash and a deposit of 50, these three figures are 80, while hungCash keeps the 30
    // paid now.
    f.collected = f.cash = f.statusCollected = x + state.deposit;
    f.hungCash = x;
    f.card = f.statusCard = sv;
    f.voucher = v;
    f.credit = k;
    f.creditCardNumber = p.creditCardNumber.trimmed();
    f.remark = p.remark;
    f.cardCharge = sv;
    f.memberTotals = true;
    f.ways = p.ways;
    state.hungBillMode = p.hungBillMode;
    const QString number = WriteSettlement(ctx, state, f);
    // An empty number means that nothing was settled, and the caller's string is left untouched.
    if (number.isEmpty()) return CombinedOutcome::Refused;
    if (written) *written = number;
    return CombinedOutcome::Settled;
}
}  // namespace

CombinedOutcome SettleCombined(Context& ctx, CheckoutState& state, const CombinedPayment& p,
                               const OpenRechargeFn& openRecharge, QString* written) {
    return failedAsResult(ctx.prompter, CombinedOutcome::Refused,
                          [&] { return settleCombined(ctx, state, p, openRecharge, written); });
}

}  // namespace lanxi
