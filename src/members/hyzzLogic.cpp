/*
 * Moves money from one stored-value card to another and reports which entry the caller should
 * return to when a transfer is refused. The caller gets a TransferSource from open and hands it to
 * transfer; receiverName is a separate lookup. transfer works in two stages: plain reads and
 * operator messages first, then one runAction in which both cards are held, judged again and
 * rewritten, together with the two history rows and the log entry. The second judgement decides,
 * because another station may change either card between the first reads and the hold.
 */
#include "members/hyzzLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "app/CardBalance.h"
#include "app/LogAction.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "members/MemberPassword.h"
#include "members/hyglLogic.h"

#include <tuple>
#include <utility>

namespace lanxi {

// Takes yuan; transfer passes the balance of the held card here, not the one the window showed.
QString hyzzText::balanceChanged(double balance) {
    return QStringLiteral("储值卡余额已经变动，当前卡内余额") + formatMoney(balance) +
           QStringLiteral("元，不足以转帐！");
}

namespace {
// A card read without holding it, so its figures may be outdated a moment later. transfer uses it
// for the early checks, the password and the names, while the balances it writes come from
// HeldCard.
struct Card {
    QString name;
    QString kind;
    QString state;
    QString password;
    double balance = 0;
};

// Gives nullopt when no row has this number, which differs from an existing card whose balance is
// zero.
std::optional<Card> readCard(Connection& db, const QString& number) {
    Query q(db, QStringLiteral("SELECT [会员姓名], [会员卡类型], [当前状态], [密码], [储值卡余额] "
                               "FROM [会员信息] WHERE [会员编号]=:hybh"));
    q.bind(QStringLiteral("hybh"), number);
    q.exec();
    if (!q.next()) return std::nullopt;
    return Card{q.text(QStringLiteral("会员姓名")).trimmed(), q.text(QStringLiteral("会员卡类型")),
                q.text(QStringLiteral("当前状态")), q.text(QStringLiteral("密码")),
                roundCents(q.decimal(QStringLiteral("储值卡余额")))};
}

// The transfer's two rows of 会员转帐: out of the payer's card, into the payee's.
void recordTransfer(Connection& db, const std::pair<QString, QString>& payer,
                    const std::pair<QString, QString>& payee, double amount, const QDateTime& now,
                    const QString& clerk) {
    // One statement serves both rows: the loop binds all six parameters again before each exec.
    Query row(db, QStringLiteral("INSERT INTO [会员转帐] ([会员编号], [会员姓名], [转帐类型], "
                                 "[转帐金额], [转帐时间], [经手人]) VALUES (:hybh, :hyxm, "
                                 ":zzlx, :zzje, :zzsj, :jsr)"));
    // The sign carries the direction as well as the kind: a transfer of 30 writes -30 as 转出 for
    // the payer and 30 as 转入 for the payee, so the pair sums to zero.
    for (const auto& [card, kind, signedAmount] :
         {std::tuple{payer, QStringLiteral("转出"), -amount},
          std::tuple{payee, QStringLiteral("转入"), amount}}) {
        row.bind(QStringLiteral("hybh"), card.first)
            .bind(QStringLiteral("hyxm"), card.second)
            .bind(QStringLiteral("zzlx"), kind)
            .bind(QStringLiteral("zzje"), signedAmount)
            .bind(QStringLiteral("zzsj"), now)
            .bind(QStringLiteral("jsr"), clerk);
        row.exec();
    }
}
}  // namespace

ThyzzLogic::ThyzzLogic(const Context& ctx) : m_ctx(ctx) {}

// The balance returned is a snapshot that transfer later uses as its first limit. No password is
// asked for at this point.
std::optional<TransferSource> ThyzzLogic::open(const QString& memberNumber) {
    const std::optional<Card> card = readCard(m_ctx.db(), memberNumber);
    if (!card) {
        m_ctx.prompter.error(hyzzText::sourceGone);
        return std::nullopt;
    }
    if (card->kind != code::cardStored) {
        m_ctx.prompter.error(hyzzText::notStoredValue);
        return std::nullopt;
    }
    return TransferSource{memberNumber, card->balance};
}

// A blank number and an unknown one both give an empty name, and neither raises a message.
QString ThyzzLogic::receiverName(const QString& number) {
    const QString n = number.trimmed();
    if (n.isEmpty()) return {};
    const std::optional<Card> card = readCard(m_ctx.db(), n);
    return card ? card->name : QString();
}

// Each early return names the entry to correct; Stopped means that no entry is to blame or that
// the operator declined.
ThyzzLogic::Outcome ThyzzLogic::transfer(const TransferSource& source, const TransferInput& in) {
    Connection& db = m_ctx.db();
    const std::optional<Card> from = readCard(db, source.memberNumber);
    if (!from) {
        m_ctx.prompter.error(hyzzText::sourceGone);
        return Outcome::Stopped;
    }
    if (checkCardPassword(m_ctx, source.memberNumber, from->password, in.password,
                          hyzzText::wrongPassword) != CardPassword::Right)
        return Outcome::FocusPassword;
    // Needs the entry already proven right above. It runs before the amount and receiver are
    // checked, so it takes place even if the transfer is refused afterwards.
    upgradePlainMemberPassword(m_ctx, source.memberNumber, from->password, in.password);

    // No value can mean a blank entry or unreadable text. Unreadable text stops here, while a
    // blank becomes 0 and gets the noAmount message below.
    const std::optional<double> typed = parseMoney(in.amount);
    if (!typed && !in.amount.trimmed().isEmpty()) {
        m_ctx.prompter.error(amountText::bad);
        return Outcome::FocusAmount;
    }
    // Rounding comes before the zero test, so an entry such as 0.004 counts as no amount.
    const double t = typed ? roundCents(*typed) : 0;
    if (Cents(t).isZero()) {
        m_ctx.prompter.error(hyzzText::noAmount);
        return Outcome::FocusAmount;
    }
    if (const auto problem = amountProblem(t, false)) {
        m_ctx.prompter.error(*problem);
        return Outcome::FocusAmount;
    }
    // The limit here is the balance shown in the window, not the one just read. If the window
    // shows 100 and another station has since spent 60, an entry of 80 passes here and is refused
    // inside the action, with a message naming the 40 that is left.
    if (Cents(t) > Cents(source.balance)) {
        m_ctx.prompter.error(hyzzText::aboveBalance);
        return Outcome::FocusAmount;
    }
    const QString to = in.receiver.trimmed();
    if (to.isEmpty()) {
        m_ctx.prompter.error(hyzzText::noReceiver);
        return Outcome::FocusReceiver;
    }
    // Also keeps the action simple: payer and payee would otherwise be one row, and the second
    // balance write would start from a figure the first had already changed.
    if (to == source.memberNumber) {
        m_ctx.prompter.error(hyzzText::sameReceiver);
        return Outcome::FocusReceiver;
    }
    // Asked before the action starts, so no card is held while the operator thinks.
    if (!m_ctx.prompter.question(hyzzText::confirm)) return Outcome::Stopped;

    const std::optional<Card> receiver = readCard(db, to);
    if (!receiver) {
        m_ctx.prompter.error(hyzzText::unknownReceiver);
        return Outcome::FocusReceiver;
    }
    if (receiver->kind != code::cardStored) {
        m_ctx.prompter.error(hyzzText::receiverNotStored);
        return Outcome::FocusReceiver;
    }
    if (receiver->state == code::memberBlocked) {
        m_ctx.prompter.error(hyzzText::receiverStopped);
        return Outcome::FocusReceiver;
    }

    // Carries the entry to focus out of the action. It stays Stopped when the action fails for a
    // reason other than the refusals below.
    Outcome refused = Outcome::Stopped;
    // A deadlock the server still chose (the rows are held in one order) runs the transfer once
    // more: it reads both cards again and has done nothing outside the database.
    const bool written = runAction(
        db, m_ctx.prompter,
        [&] {
            const QDateTime now = m_ctx.clock.now();
            // Both rows are held in the order of their numbers, so two transfers between the
            // same cards in opposite directions never wait on each other.
            const bool sourceFirst = source.memberNumber < to;
            // Numbers compare as text. For a transfer from 1002 to 0999, sourceFirst is false, so
            // 0999 is held first and payer below refers to the second card.
            const std::optional<HeldCard> first =
                holdCard(db, sourceFirst ? source.memberNumber : to);
            const std::optional<HeldCard> second =
                holdCard(db, sourceFirst ? to : source.memberNumber);
            const std::optional<HeldCard>& payer = sourceFirst ? first : second;
            const std::optional<HeldCard>& payee = sourceFirst ? second : first;
            // The missing card must be tested first, since the later branches dereference payer.
            // The balance is compared in Cents, so an amount equal to the whole balance is
            // accepted.
            const QString payerRefusal =
                !payer                            ? hyzzText::sourceGone
                : payer->kind != code::cardStored ? hyzzText::notStoredValue
                : payer->balance() < Cents(t) ? hyzzText::balanceChanged(payer->balance().yuan())
                                              : QString();
            const QString payeeRefusal =
                !payee                                ? hyzzText::unknownReceiver
                : payee->kind != code::cardStored     ? hyzzText::receiverNotStored
                : payee->state == code::memberBlocked ? hyzzText::receiverStopped
                                                      : QString();
            // When both sides refuse, only the payer's message is shown and the amount gets the
            // focus.
            if (!payerRefusal.isEmpty() || !payeeRefusal.isEmpty()) {
                m_ctx.prompter.error(payerRefusal.isEmpty() ? payeeRefusal : payerRefusal);
                refused = payerRefusal.isEmpty() ? Outcome::FocusReceiver : Outcome::FocusAmount;
                return false;
            }
            // Each write passes the stored value read under the hold along with the new balance.
            // With balances of 100 and 20 and an amount of 30, they become 70 and 50. The credit
            // is tried only if the debit succeeded, and returning false keeps either from standing
            // alone.
            if (!setCardBalance(db, source.memberNumber, payer->stored,
                                payer->balance() - Cents(t)) ||
                !setCardBalance(db, to, payee->stored, payee->balance() + Cents(t))) {
                m_ctx.prompter.error(hyzzText::sourceGone);
                return false;
            }
            recordTransfer(db, {source.memberNumber, from->name}, {to, receiver->name}, t, now,
                           m_ctx.session.currentOperator);
            // Before and after are the payer's balances; the payee appears only in the detail
            // text.
            logAction(m_ctx,
                      {.action = actionlog::act::memberTransferred,
                       .member = source.memberNumber,
                       .before = payer->balance().yuan(),
                       .after = (payer->balance() - Cents(t)).yuan(),
                       .detail = QStringLiteral("转入会员 %1 金额 %2").arg(to, formatMoney(t))});
            return true;
        },
        OnConflict::RetryOnce);
    if (!written) return refused;
    refreshMemberLists(m_ctx.dm);
    m_ctx.prompter.information(hyzzText::done);
    return Outcome::Transferred;
}

}  // namespace lanxi
