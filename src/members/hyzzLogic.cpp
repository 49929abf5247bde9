#include "members/hyzzLogic.h"

#include "app/Action.h"
#include "app/LogAction.h"
#include "checkout/CheckoutState.h"
#include "checkout/syjzLogic.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "members/MemberPassword.h"
#include "members/hyglLogic.h"

namespace lanxi {

QString hyzzText::balanceChanged(double balance) {
    return QStringLiteral("储值卡余额已经变动，当前卡内余额") + formatMoney(balance) +
           QStringLiteral("元，不足以转帐！");
}

namespace {
struct Card {
    QString name;
    QString kind;
    QString state;
    QString password;
    double balance = 0;
};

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
}  // namespace

ThyzzLogic::ThyzzLogic(const Context& ctx) : m_ctx(ctx) {}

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

QString ThyzzLogic::receiverName(const QString& number) {
    const QString n = number.trimmed();
    if (n.isEmpty()) return {};
    const std::optional<Card> card = readCard(m_ctx.db(), n);
    return card ? card->name : QString();
}

ThyzzLogic::Outcome ThyzzLogic::transfer(const TransferSource& source, const TransferInput& in) {
    Connection& db = m_ctx.db();
    const std::optional<Card> from = readCard(db, source.memberNumber);
    if (!from) {
        m_ctx.prompter.error(hyzzText::sourceGone);
        return Outcome::Stopped;
    }
    if (!memberPasswordMatches(from->password, in.password)) {
        m_ctx.prompter.error(hyzzText::wrongPassword);
        return Outcome::FocusPassword;
    }
    upgradePlainMemberPassword(m_ctx, source.memberNumber, from->password, in.password);

    const std::optional<double> typed = parseMoney(in.amount);
    if (!typed && !in.amount.trimmed().isEmpty()) {
        m_ctx.prompter.error(syjzText::badAmount);
        return Outcome::FocusAmount;
    }
    const double t = typed ? roundCents(*typed) : 0;
    if (Cents(t).isZero()) {
        m_ctx.prompter.error(hyzzText::noAmount);
        return Outcome::FocusAmount;
    }
    if (const auto problem = amountProblem(t, false)) {
        m_ctx.prompter.error(*problem);
        return Outcome::FocusAmount;
    }
    if (Cents(t) > Cents(source.balance)) {
        m_ctx.prompter.error(hyzzText::aboveBalance);
        return Outcome::FocusAmount;
    }
    const QString to = in.receiver.trimmed();
    if (to.isEmpty()) {
        m_ctx.prompter.error(hyzzText::noReceiver);
        return Outcome::FocusReceiver;
    }
    if (to == source.memberNumber) {
        m_ctx.prompter.error(hyzzText::sameReceiver);
        return Outcome::FocusReceiver;
    }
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

    Outcome refused = Outcome::Stopped;
    const bool written = runAction(db, m_ctx.prompter, [&] {
        const QDateTime now = m_ctx.clock.now();
        Query debit(db, QStringLiteral("UPDATE [会员信息] SET "
                                       "[储值卡余额]=round(([储值卡余额]-:t)*100)/100 WHERE "
                                       "[会员编号]=:hybh AND [会员卡类型]=:czk AND "
                                       "[储值卡余额]>=:t-0.005"));
        debit.bind(QStringLiteral("t"), t)
            .bind(QStringLiteral("hybh"), source.memberNumber)
            .bind(QStringLiteral("czk"), code::cardStored);
        Query credit(db, QStringLiteral("UPDATE [会员信息] SET "
                                        "[储值卡余额]=round((coalesce([储值卡余额],0)+:t)*100)/100 "
                                        "WHERE [会员编号]=:hybh AND [会员卡类型]=:czk AND "
                                        "coalesce([当前状态],'')<>:ty"));
        credit.bind(QStringLiteral("t"), t)
            .bind(QStringLiteral("hybh"), to)
            .bind(QStringLiteral("czk"), code::cardStored)
            .bind(QStringLiteral("ty"), code::memberBlocked);
        const auto debited = [&] {
            if (debit.exec() == 1) return true;
            const std::optional<Card> now = readCard(db, source.memberNumber);
            m_ctx.prompter.error(now ? hyzzText::balanceChanged(now->balance)
                                     : hyzzText::sourceGone);
            refused = Outcome::FocusAmount;
            return false;
        };
        const auto credited = [&] {
            if (credit.exec() == 1) return true;
            m_ctx.prompter.error(hyzzText::receiverNotStored);
            refused = Outcome::FocusReceiver;
            return false;
        };
        // Both rows in the order of their numbers, so two transfers between the same cards
        // in opposite directions never wait on each other.
        const bool ok =
            source.memberNumber < to ? debited() && credited() : credited() && debited();
        if (!ok) return false;
        Query row(db, QStringLiteral("INSERT INTO [会员转帐] ([会员编号], [会员姓名], [转帐类型], "
                                     "[转帐金额], [转帐时间], [经手人]) VALUES (:hybh, :hyxm, "
                                     ":zzlx, :zzje, :zzsj, :jsr)"));
        row.bind(QStringLiteral("hybh"), source.memberNumber)
            .bind(QStringLiteral("hyxm"), from->name)
            .bind(QStringLiteral("zzlx"), QStringLiteral("转出"))
            .bind(QStringLiteral("zzje"), -t)
            .bind(QStringLiteral("zzsj"), now)
            .bind(QStringLiteral("jsr"), m_ctx.session.currentOperator);
        row.exec();
        row.bind(QStringLiteral("hybh"), to)
            .bind(QStringLiteral("hyxm"), receiver->name)
            .bind(QStringLiteral("zzlx"), QStringLiteral("转入"))
            .bind(QStringLiteral("zzje"), t)
            .bind(QStringLiteral("zzsj"), now)
            .bind(QStringLiteral("jsr"), m_ctx.session.currentOperator);
        row.exec();
        const double left = readCard(db, source.memberNumber).value_or(Card{}).balance;
        logAction(m_ctx, {.action = actionlog::act::memberTransferred,
                          .member = source.memberNumber, .before = left + t, .after = left,
                          .detail = QStringLiteral("转入会员 %1 金额 %2").arg(to, formatMoney(t))});
        return true;
    });
    if (!written) return refused;
    refreshMemberLists(m_ctx.dm);
    m_ctx.prompter.information(hyzzText::done);
    return Outcome::Transferred;
}

}  // namespace lanxi
