/*
 * Checks and writes voucher records, and opens and closes the list that shows them. Issuing and
 * changing share the amount check and the note rule, and both answer with the field at fault, or
 * None once the record is written; deleting answers with a plain bool. Input is checked before the
 * database is touched, so the write steps inside runAction deal only with what the table itself
 * can reveal: numbers already taken, or a row that no longer exists.
 */
#include "checkout/djqglLogic.h"

#include "app/Action.h"
#include "app/Context.h"
#include "checkout/CheckoutState.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <QStringList>
#include <QVariantList>
#include <cmath>

namespace lanxi {

QString djqglText::alreadyIssued(qint64 number) {
    return QStringLiteral("代金券编号") + QString::number(number) +
           QStringLiteral("已经发放，不能重复发放！");
}

// Closes the dataset first so that the new period's parameters are set while it is shut and the
// following open fetches rows for them.
void openVouchers(const Context& ctx, const Period& period) {
    Dataset& list = ctx.dm.ADODS_djq;
    list.close();
    period.setParamsOf(list);
    list.open();
}

// Drops the filter as well as the rows, because the dataset outlives the window that used it.
void closeVouchers(const Context& ctx) {
    ctx.dm.ADODS_djq.clearFilter();
    ctx.dm.ADODS_djq.close();
}

namespace {

// Accepts at most nine characters after trimming, so the largest number is 999999999 and the range
// arithmetic in IssueVouchers cannot overflow. Leading zeros are lost: "000123" becomes 123. Empty
// text, letters and negative numbers give nullopt.
std::optional<qint64> voucherNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() > 9) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

// Reports the first problem and returns the field to correct. The finite test comes first, since
// NaN would slip through comparisons. Zero is judged in cents, so 0.001 is refused as zero
// although the double is not 0.
VoucherField valueProblem(const Context& ctx, double value) {
    if (!std::isfinite(value)) {
        ctx.prompter.error(QStringLiteral("请输入正确的金额！"));
        return VoucherField::Value;
    }
    if (Cents(value).isZero()) {
        ctx.prompter.error(djqglText::zeroValue);
        return VoucherField::Value;
    }
    if (Cents(value) < Cents()) {
        ctx.prompter.error(djqglText::negativeValue);
        return VoucherField::Value;
    }
    if (value > maxAmount) {
        ctx.prompter.error(djqglText::hugeValue);
        return VoucherField::Value;
    }
    return VoucherField::None;
}

// A blank note is stored as code::none, for issued and changed vouchers alike.
QString noteOf(const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? code::none : t;
}

}  // namespace

// Issues one voucher for each number from start to end, both included, all with the same value,
// time, state and note. Equal start and end issue a single voucher.
VoucherField IssueVouchers(const Context& ctx, const VoucherEntry& entry) {
    if (entry.start.trimmed().isEmpty()) {
        ctx.prompter.error(djqglText::noStart);
        return VoucherField::Start;
    }
    if (entry.end.trimmed().isEmpty()) {
        ctx.prompter.error(djqglText::noEnd);
        return VoucherField::End;
    }
    const std::optional<qint64> start = voucherNumber(entry.start);
    const std::optional<qint64> end = voucherNumber(entry.end);
    if (!start || !end) {
        ctx.prompter.error(djqglText::badNumber);
        // When both numbers are bad, the start is named first.
        return start ? VoucherField::End : VoucherField::Start;
    }
    if (*end < *start) {
        ctx.prompter.error(djqglText::startAboveEnd);
        return VoucherField::Start;
    }
    // The + 1 counts both ends: 101 to 200 is 100 vouchers, not 99.
    if (*end - *start + 1 > maxVouchersPerIssue) {
        ctx.prompter.error(djqglText::tooMany);
        return VoucherField::End;
    }
    if (const VoucherField f = valueProblem(ctx, entry.faceValue); f != VoucherField::None)
        return f;
    Connection& db = ctx.db();
    const bool written = runAction(db, ctx.prompter, [&] {
        // min gives NULL when no number in the range is taken; otherwise it gives the lowest one
        // for the message. With 150 and 170 taken, issuing 100 to 200 names 150. This runs before
        // the first INSERT, so a refused range adds no rows.
        const QVariant taken = Query::scalar(
            db,
            QStringLiteral("SELECT min([代金券编号]) FROM [代金券] WHERE [代金券编号]>=:qs AND "
                           "[代金券编号]<=:zz"),
            {{QStringLiteral("qs"), *start}, {QStringLiteral("zz"), *end}});
        if (!taken.isNull()) {
            ctx.prompter.error(djqglText::alreadyIssued(taken.toLongLong()));
            return false;
        }
        // A hundred rows a statement.
        constexpr qint64 perStatement = 100;
        const double value = roundCents(entry.faceValue);
        const QString note = noteOf(entry.note);
        // For 1 to 250 the batches are 1–100, 101–200 and 201–250; min cuts the last one short at
        // the end number.
        for (qint64 first = *start; first <= *end; first += perStatement) {
            const qint64 last = std::min(*end, first + perStatement - 1);
            QStringList rows;
            // Number parameters count from the start of the batch, n0 to n99 at most, and the
            // binding loop below must use the same offset. The other four parameters are shared by
            // the rows and bound once.
            for (qint64 n = first; n <= last; ++n)
                rows << QStringLiteral("(:n%1, :je, :sj, :zt, :sm)").arg(n - first);
            Query q(db,
                    QStringLiteral("INSERT INTO [代金券] ([代金券编号], [票面金额], [发放时间], "
                                   "[是否有效], [说明]) VALUES ") +
                        rows.join(QStringLiteral(", ")));
            for (qint64 n = first; n <= last; ++n) q.bind(QStringLiteral("n%1").arg(n - first), n);
            q.bind(QStringLiteral("je"), value)
                .bind(QStringLiteral("sj"), entry.issued)
                .bind(QStringLiteral("zt"), entry.state)
                .bind(QStringLiteral("sm"), note);
            q.exec();
        }
        return true;
    });
    // A failed write points back to the start number, as a taken number is cured by choosing
    // another range.
    return written ? VoucherField::None : VoucherField::Start;
}

// Updates the row with key id. The voucher number is not among the columns set, so entry.start and
// entry.end are ignored here.
VoucherField ChangeVoucher(const Context& ctx, qint64 id, const VoucherEntry& entry) {
    if (const VoucherField f = valueProblem(ctx, entry.faceValue); f != VoucherField::None)
        return f;
    Connection& db = ctx.db();
    const bool written = runAction(db, ctx.prompter, [&] {
        Query q(db, QStringLiteral("UPDATE [代金券] SET [票面金额]=:je, [发放时间]=:sj, "
                                   "[是否有效]=:zt, [说明]=:sm WHERE [编号]=:bh"));
        q.bind(QStringLiteral("je"), roundCents(entry.faceValue))
            .bind(QStringLiteral("sj"), entry.issued)
            .bind(QStringLiteral("zt"), entry.state)
            .bind(QStringLiteral("sm"), noteOf(entry.note))
            .bind(QStringLiteral("bh"), id);
        // No row affected means the voucher was removed after the list was read.
        if (q.exec() == 0) {
            ctx.prompter.warning(djqglText::gone);
            return false;
        }
        return true;
    });
    return written ? VoucherField::None : VoucherField::Value;
}

// Asks before touching the database. False covers both a declined question and a row that was
// already gone; only the latter shows a warning.
bool DeleteVoucher(const Context& ctx, qint64 id) {
    if (!ctx.prompter.question(djqglText::confirmDelete)) return false;
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        Query q(db, QStringLiteral("DELETE FROM [代金券] WHERE [编号]=:bh"));
        q.bind(QStringLiteral("bh"), id);
        if (q.exec() == 0) {
            ctx.prompter.warning(djqglText::gone);
            return false;
        }
        return true;
    });
}

}  // namespace lanxi
