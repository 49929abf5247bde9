/*
 * Reads the registration of a tag's open bill for editing, then writes a deposit top-up and a
 * remark back to the same row. ModifyRegistration checks the typed amount before it touches the
 * database, then rereads the deposit and updates it inside runAction. The reads and the write all
 * require [结帐标志]=0, so a bill settled while the window was open is refused.
 */
#include "bills/xgdjLogic.h"

#include "app/Action.h"
#include "app/Place.h"
#include "bills/BillItems.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <cmath>

namespace lanxi::bills {

std::optional<Registration> prepareRegistration(const Context& ctx, bool roomPageShown,
                                                const QString& caption) {
    if (roomPageShown) {
        ctx.prompter.warning(xgdjText::roomPage);
        return std::nullopt;
    }
    const std::optional<Place> ref = occupiedPlace(ctx, code::natureTag, caption, xgdjText::noTag);
    if (!ref) return std::nullopt;
    // The tag number is looked up among unsettled bills only, so finding no row is reported as a
    // settled bill.
    Query q(ctx.db(), QStringLiteral("SELECT [帐单号], [押金金额], [备注] FROM [顾客开单] WHERE "
                                     "[手牌号]=:sph AND [结帐标志]=0"));
    q.bind(QStringLiteral("sph"), ref->number);
    q.exec();
    if (!q.next()) {
        ctx.prompter.warning(xgdjText::settled);
        return std::nullopt;
    }
    Registration r{caption, ref->number, q.text(QStringLiteral("帐单号")),
                   roundCents(q.decimal(QStringLiteral("押金金额"))),
                   q.text(QStringLiteral("备注"))};
    q.raw().finish();
    return r;
}

bool ModifyRegistration(const Context& ctx, const Registration& registration,
                        const QString& topUpText, const QString& remark) {
    const QString typed = topUpText.trimmed();
    // This reading serves only the size check, so a huge number gets its own message. Text that
    // parseMoney cannot read passes on to the stricter readAmountText below, and an empty field
    // counts as 0.
    const std::optional<double> number = typed.isEmpty() ? 0.0 : parseMoney(typed);
    // The absolute value is compared, so a huge negative amount is reported as too large, not as
    // negative.
    if (number && std::fabs(*number) > maxAmount) {
        ctx.prompter.error(xgdjText::hugeTopUp);
        return false;
    }
    // Only an amount as typed (at most two decimals) is kept: nothing else is rounded into one.
    const std::optional<double> read = typed.isEmpty() ? 0.0 : readAmountText(typed);
    if (!read) {
        ctx.prompter.error(xgdjText::badTopUp);
        return false;
    }
    const double topUp = roundCents(*read);
    if (topUp < 0) {
        ctx.prompter.error(xgdjText::negativeTopUp);
        return false;
    }
    // The limit is tested again on the rounded value, which is the one added to the deposit.
    if (topUp > maxAmount) {
        ctx.prompter.error(xgdjText::hugeTopUp);
        return false;
    }
    Connection& db = ctx.db();
    const bool written = runAction(db, ctx.prompter, [&] {
        // The deposit is added in cents from the row held here, and written only while the
        // row still holds what was read: the database never adds money itself.
        Query held(db, QStringLiteral("SELECT coalesce([押金金额],0) FROM [顾客开单] WHERE "
                                      "[帐单号]=:zdh AND [手牌号]=:sph AND [结帐标志]=0") +
                           db.dialect().forUpdate());
        held.bind(QStringLiteral("zdh"), registration.bill)
            .bind(QStringLiteral("sph"), registration.tag);
        held.exec();
        // Empty means that no open row was found. A NULL deposit is read as 0 by the coalesce and
        // still counts as found.
        const std::optional<double> stored =
            held.next() ? std::optional<double>(held.value(0).toDouble()) : std::nullopt;
        held.raw().finish();
        Query q(db, QStringLiteral("UPDATE [顾客开单] SET [押金金额]=:yj, [备注]=:bz WHERE "
                                   "[帐单号]=:zdh AND [手牌号]=:sph AND [结帐标志]=0 AND "
                                   "coalesce([押金金额],0)=:old"));
        // For example, a stored 100.10 and a top-up of 50.20 are added as 10010 + 5020 = 15030
        // cents and written as 150.30.
        q.bind(QStringLiteral("yj"), (Cents(stored.value_or(0)) + Cents(topUp)).yuan())
            .bind(QStringLiteral("bz"), remark.trimmed())
            .bind(QStringLiteral("zdh"), registration.bill)
            .bind(QStringLiteral("sph"), registration.tag)
            .bind(QStringLiteral("old"), stored.value_or(0));
        // A missing row is tested first, so the UPDATE does not run for it. Zero rows updated
        // means the bill was settled or its deposit changed after the read.
        if (!stored || q.exec() == 0) {
            ctx.prompter.warning(xgdjText::settled);
            return false;
        }
        return true;
    });
    if (written) ctx.prompter.warning(xgdjText::done);
    return written;
}

}  // namespace lanxi::bills
