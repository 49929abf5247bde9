/*
 * Works out what a shift has taken, checks the amounts typed in, and stores, re-reads and lists
 * handovers. A shift is the time after one handover up to and including the next, and
 * `figuresSince` reads it for the running shift, for the record being written and for a past one,
 * so the three count alike. Each stored handover supplies the next shift's start, opening balance
 * and operator. Writing depends on order: lock, find the latest handover, read the figures,
 * compare them with what the operator saw, insert. The figures pass between the functions as
 * `ShiftFigures`, and sums are taken in whole cents.
 */
#include "auth/hbdlLogic.h"

#include "app/Action.h"
#include "app/Period.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace lanxi {

namespace {

// The start used when no handover is stored yet, so the first shift takes in every payment made
// after this moment.
const QDateTime firstShiftStart(QDate(2000, 1, 1), QTime(0, 0, 0));

struct Latest {
    QDateTime time;
    double handedOver = 0;
    QString takenOverBy;
};

// Reads at most one row. An empty result is no error: it yields the fixed first start, nothing
// carried over and the first operator, so callers need no special case.
Latest latestOf(Query& q) {
    q.exec();
    if (!q.next()) return {firstShiftStart, 0, handover::firstOperator};
    return {q.dateTime(QStringLiteral("交班时间")), q.decimal(QStringLiteral("交接金额")),
            q.text(QStringLiteral("接班员工"))};
}

Latest latestHandover(Connection& c) {
    Query q(c, QStringLiteral("SELECT [交班时间], [交接金额], [接班员工] FROM [交班信息] "
                              "ORDER BY [交班时间] DESC, [_seq] DESC LIMIT 1"));
    return latestOf(q);
}

// The handover before the one at `time` with row `seq`: where that one's shift began.
Latest handoverBefore(Connection& c, const QDateTime& time, qint64 seq) {
    // "Before" goes by time and then by `_seq`, the reverse of the sort order, so two handovers at
    // the same moment still have an order. With rows 5 and 6 both at 18:00, row 6 gets row 5 as
    // its predecessor and its shift (18:00, 18:00] is empty; comparing the time alone would skip
    // row 5 and count its takings twice.
    Query q(c, QStringLiteral("SELECT [交班时间], [交接金额], [接班员工] FROM [交班信息] "
                              "WHERE [交班时间] < :jbsj OR ([交班时间] = :jbsj AND [_seq] < :seq) "
                              "ORDER BY [交班时间] DESC, [_seq] DESC LIMIT 1"));
    q.bind(QStringLiteral("jbsj"), time).bind(QStringLiteral("seq"), seq);
    return latestOf(q);
}

// The figures of (start, end]; the caller holds the transaction.
ShiftFigures figuresSince(Connection& c, const Latest& latest, const QDateTime& end) {
    ShiftFigures f;
    f.start = latest.time;
    f.end = end;
    f.previous = latest.handedOver;
    f.handingOver = latest.takenOverBy;
    // The start is excluded and the end included. With handovers at 08:00 and 18:00, a bill paid
    // at 18:00:00 counts in the shift ending then and not in the one that follows.
    Query q(c, QStringLiteral("SELECT sum([现金]) AS [现金], sum([储值卡]) AS [储值卡], "
                              "sum([代金券]) AS [代金券], sum([信用卡]) AS [信用卡], "
                              "sum([签单/抹零]) AS [签单] FROM [结帐单] "
                              "WHERE [收款时间] > :sksj AND [收款时间] <= :jssj"));
    q.bind(QStringLiteral("sksj"), f.start).bind(QStringLiteral("jssj"), end);
    q.exec();
    if (q.next()) {
        f.cash = roundCents(q.decimal(QStringLiteral("现金")));
        f.card = roundCents(q.decimal(QStringLiteral("储值卡")));
        f.voucher = roundCents(q.decimal(QStringLiteral("代金券")));
        f.credit = roundCents(q.decimal(QStringLiteral("信用卡")));
        f.signOff = roundCents(q.decimal(QStringLiteral("签单")));
    }
    // The join keeps only ways listed in 支付方式. 排列 is in the grouping because the rows are sorted
    // by it; that order matters, since `sameFigures` compares the ways position by position.
    Query ways(c, QStringLiteral("SELECT p.[名称] AS [名称], sum(s.[金额]) AS [金额] FROM "
                                 "[结帐收款] s JOIN [支付方式] p ON p.[名称]=s.[支付方式] "
                                 "WHERE s.[收款时间] > :sksj AND s.[收款时间] <= :jssj "
                                 "GROUP BY p.[名称], p.[排列] ORDER BY p.[排列], p.[名称]"));
    ways.bind(QStringLiteral("sksj"), f.start).bind(QStringLiteral("jssj"), end);
    ways.exec();
    while (ways.next())
        f.ways.push_back(
            {ways.text(QStringLiteral("名称")), roundCents(ways.decimal(QStringLiteral("金额")))});
    // No time range applies here: these are the deposits of bills open at the moment of reading,
    // whatever `end` is. For a past shift the number is therefore of no use, and `pastHandover`
    // replaces it.
    f.deposits = roundCents(
        Query::scalar(c,
                      QStringLiteral("SELECT sum([押金金额]) FROM [顾客开单] WHERE [结帐标志] = 0"))
            .toDouble());
    return f;
}

// A typed amount; nothing (after its message) when it is not one within the ceiling.
std::optional<double> readAmount(const QString& text, Prompter& prompter) {
    // The sign is let through so that the callers can answer a negative amount with a message of
    // their own. "12", "12." and "-3.50" match; "12.345", ".5" and an empty text do not.
    static const QRegularExpression shape(QStringLiteral("^\\s*-?\\d+(\\.\\d{0,2})?\\s*$"));
    if (!shape.match(text).hasMatch()) {
        prompter.warning(handover::notAnAmount);
        return std::nullopt;
    }
    const std::optional<double> v = parseMoney(text);
    // The ceiling is tested on the absolute value and before the callers test the sign, so a
    // hugely negative amount is reported as too large, not as negative.
    if (v && std::fabs(*v) > maxAmount) {
        prompter.warning(handover::tooLarge);
        return std::nullopt;
    }
    if (!v) prompter.warning(handover::notAnAmount);
    return v;
}

}  // namespace

void holdShiftCut(Connection& c) {
    // `false` asks for the shared form of the lock that `writeHandover` takes with `true`. An
    // empty statement means the dialect has nothing to run here.
    const QString lock = c.dialect().lockTable(QStringLiteral("交班信息"), false);
    if (!lock.isEmpty()) c.run(lock);
}

bool sameFigures(const ShiftFigures& a, const ShiftFigures& b) {
    // Amounts are compared as cents, so rounding noise in the doubles does not count as a change.
    // The ways must agree in number, order, name and amount; `end` is left out because it differs
    // with every reading.
    return a.start == b.start && a.handingOver == b.handingOver &&
           Cents(a.previous) == Cents(b.previous) && Cents(a.cash) == Cents(b.cash) &&
           Cents(a.card) == Cents(b.card) && Cents(a.voucher) == Cents(b.voucher) &&
           Cents(a.credit) == Cents(b.credit) && Cents(a.signOff) == Cents(b.signOff) &&
           Cents(a.deposits) == Cents(b.deposits) &&
           std::equal(a.ways.begin(), a.ways.end(), b.ways.begin(), b.ways.end(),
                      [](const auto& x, const auto& y) {
                          return x.first == y.first && Cents(x.second) == Cents(y.second);
                      });
}

double ShiftFigures::byWays() const {
    Cents sum;
    for (const auto& w : ways) sum += Cents(w.second);
    return sum.yuan();
}

// Stored-value card payments, sign-offs and deposits stay out. With previous 200, cash 1000,
// voucher 50, credit 300 and other ways 150 the total is 1700, whatever `card` holds.
double ShiftFigures::total() const {
    return (Cents(previous) + Cents(cash) + Cents(voucher) + Cents(credit) + Cents(byWays()))
        .yuan();
}

ShiftFigures currentShift(Connection& c, const QDateTime& now) {
    // Though nothing is written, the transaction ties the search for the latest handover to the
    // sums that start from it.
    Transaction t(c);
    ShiftFigures f = figuresSince(c, latestHandover(c), now);
    t.commit();
    return f;
}

// The phone payments and coupons never reach the drawer, so they are not handed over.
double drawerAmount(const ShiftFigures& f, double paidIn, double floatDown) {
    // With deposits 400, total 1700, other ways 150, 1000 paid in and 100 handed down: 400 + 1700
    // - 150 - 1000 + 100 = 1050.
    return roundCents(f.deposits + f.total() - f.byWays() - paidIn + floatDown);
}

double handedOverAmount(const ShiftFigures& f, double paidIn, double floatDown) {
    // The same example without the deposits gives 650. This is the amount stored, and it comes
    // back as `previous` of the next shift; with deposits in it, they would be carried forward and
    // then added again.
    return roundCents(f.total() - f.byWays() - paidIn + floatDown);
}

std::optional<double> checkPaidIn(const QString& text, const ShiftFigures& f, Prompter& prompter) {
    const std::optional<double> v = readAmount(text, prompter);
    if (!v) return std::nullopt;
    if (*v < 0) {
        prompter.warning(handover::paidInNegative);
        return std::nullopt;
    }
    // Paying in exactly the total is allowed. The limit holds for the figures passed in, so
    // `writeHandover` tests it again on those it reads itself.
    if (roundCents(*v) > f.total()) {
        prompter.warning(handover::paidInTooLarge);
        return std::nullopt;
    }
    return roundCents(*v);
}

std::optional<double> checkFloatDown(const QString& text, Prompter& prompter) {
    const std::optional<double> v = readAmount(text, prompter);
    if (!v) return std::nullopt;
    if (*v < 0) {
        prompter.warning(handover::floatNegative);
        return std::nullopt;
    }
    return roundCents(*v);
}

void openHandoverHistory(Dataset& list, const QDate& day, const QString& handingOver) {
    // The condition on the operator and its parameter depend on this one flag, so `:jbyg` is bound
    // exactly when the statement contains it.
    const bool everyone = handingOver.isEmpty() || handingOver == allOperators;
    list.close();
    list.setSql(
        QStringLiteral("SELECT [交班时间], [交班员工], [接班员工], [交接金额], [本班收款金额], "
                       "[上交营业款], [下放营业款], [签单金额], [_seq] FROM [交班信息] "
                       "WHERE [交班时间] >= :from AND [交班时间] < :to") +
        (everyone ? QString() : QStringLiteral(" AND [交班员工] = :jbyg")) +
        QStringLiteral(" ORDER BY [交班时间] DESC, [_seq] DESC"));
    // The list is reused for each search: a `jbyg` left from a search for one operator has no
    // place in the statement for all of them.
    list.clearParams();
    const Period period = Period::day(day);
    list.setParam(QStringLiteral("from"), period.fromText());
    list.setParam(QStringLiteral("to"), period.untilText());
    if (!everyone) list.setParam(QStringLiteral("jbyg"), handingOver);
    list.open();
}

// Each round ends in one of three ways: the record is written; the figures differ and `changed`
// carries the new ones to the question below; or neither, and the handover is given up. Every
// round uses the same `now`, so the shift's end does not move while the operator thinks.
std::optional<ShiftFigures> writeHandover(Connection& c, Prompter& prompter,
                                          const ShiftFigures& read, const Handover& h,
                                          const QDateTime& now, const ShowFiguresFn& showChanged) {
    ShiftFigures shown = read;
    for (;;) {
        std::optional<ShiftFigures> written, changed;
        const bool ok = runAction(c, prompter, [&] {
            // Settlements and recharges take the same lock, shared (holdShiftCut): a handover
            // waits for those under way, and they wait for it.
            const QString lock = c.dialect().lockTable(QStringLiteral("交班信息"), true);
            if (!lock.isEmpty()) c.run(lock);
            // Must follow the lock: read earlier, the latest handover could be overtaken by
            // another station's before the insert.
            const Latest latest = latestHandover(c);
            if (latest.time != shown.start) {
                prompter.warning(handover::changedElsewhere);
                return false;
            }
            const ShiftFigures f = figuresSince(c, latest, now);
            if (!sameFigures(f, shown)) {
                changed = f;
                return false;
            }
            // The amount was checked against earlier figures. If 900 was accepted against a total
            // of 1000 and the operator has since agreed to a total of 800, it is refused here.
            if (h.paidIn > f.total()) {
                prompter.warning(handover::paidInTooLarge);
                return false;
            }
            Query q(c,
                    QStringLiteral(
                        "INSERT INTO [交班信息] ([交班时间], [交班员工], [接班员工], "
                        "[交接金额], [本班收款金额], [上交营业款], [下放营业款], [签单金额]) "
                        "VALUES (:jbsj, :jaobyg, :jiebyg, :jjje, :skje, :sjyyk, :xfyyk, :jdje)"));
            // The next shift reads three of these back through `latestOf`: the time as its start,
            // 交接金额 as its opening balance and 接班员工 as the one handing over.
            q.bind(QStringLiteral("jbsj"), now)
                .bind(QStringLiteral("jaobyg"), h.handingOver)
                .bind(QStringLiteral("jiebyg"), h.takingOver)
                .bind(QStringLiteral("jjje"), handedOverAmount(f, h.paidIn, h.floatDown))
                .bind(QStringLiteral("skje"), f.total())
                .bind(QStringLiteral("sjyyk"), h.paidIn)
                .bind(QStringLiteral("xfyyk"), h.floatDown)
                .bind(QStringLiteral("jdje"), f.signOff);
            q.exec();
            // The row just written is the newest: the lock above keeps every other handover out.
            Query deposits(c, QStringLiteral("INSERT INTO [交班押金] ([交班], [账面押金]) SELECT "
                                             "max([_seq]), :zmyj FROM [交班信息]"));
            // Kept with the handover because it cannot be worked out later: once a bill is
            // settled, its deposit drops out of the sum over open bills.
            deposits.bind(QStringLiteral("zmyj"), f.deposits);
            deposits.exec();
            written = f;
            return true;
        });
        if (ok) return written;
        if (!changed) return std::nullopt;
        // Asked outside the transaction: nothing waits on the operator's answer.
        shown = *changed;
        if (showChanged) showChanged(shown);
        if (!prompter.question(handover::figuresChanged)) return std::nullopt;
    }
}

std::optional<ShiftFigures> figuresToPrint(Connection& c, Prompter& prompter,
                                           const ShiftFigures& shown, const QDateTime& now,
                                           const ShowFiguresFn& showChanged) {
    const ShiftFigures f = currentShift(c, now);
    // Returns `shown` and not the new reading, so the printed end time stays the one on display.
    if (sameFigures(f, shown)) return shown;
    if (showChanged) showChanged(f);
    if (!prompter.question(handover::figuresChanged)) return std::nullopt;
    return f;
}

std::optional<PastHandover> pastHandover(Connection& c, qint64 seq) {
    Transaction t(c);
    Query q(c, QStringLiteral("SELECT h.[交班时间] AS [交班时间], h.[交班员工] AS [交班员工], "
                              "h.[上交营业款] AS [上交营业款], h.[下放营业款] AS [下放营业款], "
                              "d.[账面押金] AS [账面押金] FROM [交班信息] h LEFT JOIN [交班押金] d "
                              "ON d.[交班] = h.[_seq] WHERE h.[_seq] = :seq"));
    q.bind(QStringLiteral("seq"), seq);
    q.exec();
    if (!q.next()) return std::nullopt;
    PastHandover past;
    past.at = q.dateTime(QStringLiteral("交班时间"));
    past.paidIn = q.decimal(QStringLiteral("上交营业款"));
    past.floatDown = q.decimal(QStringLiteral("下放营业款"));
    // NULL from the left join means no deposits were stored with this handover, which is not the
    // same as a stored 0.
    past.depositsKnown = !q.value(QStringLiteral("账面押金")).isNull();
    const double deposits = q.decimal(QStringLiteral("账面押金"));
    const QString handingOver = q.text(QStringLiteral("交班员工"));
    // The takings are summed again from the payments. The next two lines must come after this
    // call, as it fills in today's open deposits and the operator named by the preceding handover.
    past.figures = figuresSince(c, handoverBefore(c, past.at, seq), past.at);
    past.figures.deposits = past.depositsKnown ? roundCents(deposits) : 0;
    past.figures.handingOver = handingOver;
    t.commit();
    return past;
}

}  // namespace lanxi
