/*
 * Rebuilds a settlement's receipt from its stored rows and, for a reprint, carries it through the
 * mark, the log and the printer. settlementReceipt reads the bill's head, its phone payments, the
 * venue, the member and the item lines, then lays them out in printing order.
 * reprintSettlementReceipt calls it and swaps in the marked copy. ReprintReceipt wraps that in a
 * callback for printReprint, which runs it only when a printer is set, so an unusable printer
 * costs neither a read nor a log row.
 */
#include "receipts/SettlementReceipt.h"

#include "app/Action.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "receipts/ReceiptDesk.h"
#include "receipts/Reprint.h"

namespace lanxi {

namespace {

QString money(const Cents& c) {
    return c.text();
}

}  // namespace

std::optional<StoredReceipt> settlementReceipt(Connection& db, const QString& number) {
    Query head(db, QStringLiteral("SELECT [押金], [消费金额], [优惠金额], [现金], [储值卡], "
                                  "[代金券], [信用卡], [收款时间], [收款人], [结帐状态], "
                                  "[会员编号] FROM [结帐单] WHERE [帐单号]=:zdh"));
    head.bind(QStringLiteral("zdh"), number);
    head.exec();
    // Only the head row decides whether there is a receipt. The later queries may find nothing and
    // then leave blanks, a zero balance or an empty item list.
    if (!head.next()) return std::nullopt;
    const Cents deposit(head.decimal(QStringLiteral("押金")));
    const Cents amount(head.decimal(QStringLiteral("消费金额")));
    const Cents discount(head.decimal(QStringLiteral("优惠金额")));
    const Cents cash(head.decimal(QStringLiteral("现金")));
    // The four ways that are columns of the bill itself. Payments kept as rows of 结帐收款 are summed
    // apart in paidByWays, and the amount received needs both.
    const Cents paid = cash + Cents(head.decimal(QStringLiteral("储值卡"))) +
                       Cents(head.decimal(QStringLiteral("代金券"))) +
                       Cents(head.decimal(QStringLiteral("信用卡")));
    // The phone payments and coupons, each with the last four characters of its code.
    QVector<ReceiptLine> byWays;
    Cents paidByWays;
    {
        Query ways(db, QStringLiteral("SELECT [支付方式], [金额], [参考号] FROM [结帐收款] WHERE "
                                      "[帐单号]=:zdh ORDER BY [序号]"));
        ways.bind(QStringLiteral("zdh"), number);
        ways.exec();
        while (ways.next()) {
            const Cents v(ways.decimal(QStringLiteral("金额")));
            paidByWays += v;
            // Trimmed first so that trailing blanks don't use up the four characters. A shorter
            // reference prints whole, an empty one leaves nothing after 尾号.
            const QString ref = ways.text(QStringLiteral("参考号")).trimmed();
            byWays.push_back({ways.text(QStringLiteral("支付方式")) + QStringLiteral(" 尾号") +
                                  ref.right(4) + QLatin1Char(':'),
                              money(v)});
        }
    }
    const QDateTime at = head.dateTime(QStringLiteral("收款时间"));
    const QString cashier = head.text(QStringLiteral("收款人"));
    const QString status = head.text(QStringLiteral("结帐状态"));
    const QString memberNumber = head.text(QStringLiteral("会员编号")).trimmed();
    // Both an empty number and code::none mean a guest without membership, who keeps the default
    // name and a zero balance.
    const bool member = !memberNumber.isEmpty() && memberNumber != code::none;

    QString venue, phone;
    {
        Query q(db,
                QStringLiteral("SELECT [用户名称], [联系电话] FROM [用户信息] ORDER BY [_seq]"));
        q.exec();
        // Just the first row by [_seq] is used; without one the venue line is blank and the
        // telephone line is left out.
        if (q.next()) {
            venue = q.text(QStringLiteral("用户名称"));
            phone = q.text(QStringLiteral("联系电话")).trimmed();
        }
    }
    QString memberName = QStringLiteral("普通宾客");
    Cents balance;
    if (member) {
        Query name(db, QStringLiteral("SELECT [会员姓名] FROM [结帐状态] WHERE [帐单号]=:zdh"));
        name.bind(QStringLiteral("zdh"), number);
        name.exec();
        // Name and number joined by a backslash. With no name row for the bill, member 8001 prints
        // as \8001.
        memberName = (name.next() ? name.text(QStringLiteral("会员姓名")) : QString()) +
                     QStringLiteral("\\") + memberNumber;
        // The balance comes from the member's present row, not from the bill, so a reprint after
        // further card use shows the later figure.
        Query card(db, QStringLiteral("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]=:hybh "
                                      "AND [会员卡类型]=:czk"));
        card.bind(QStringLiteral("hybh"), memberNumber)
            .bind(QStringLiteral("czk"), code::cardStored);
        card.exec();
        if (card.next()) balance = Cents(card.decimal(QStringLiteral("储值卡余额")));
    }

    StoredReceipt out;
    Receipt& r = out.receipt;
    r.caption = QStringLiteral("结帐单");
    r.number = number;
    r.title = {venue, QStringLiteral("欢迎光临")};
    r.heading = {{QStringLiteral("会员姓名:") + memberName},
                 {QStringLiteral("结帐单号:") + number},
                 {QStringLiteral("收 银 员:") + cashier},
                 {QStringLiteral("收银时间:") + at.toString(QStringLiteral("yy-MM-dd HH:mm:ss"))}};
    r.columns = {QStringLiteral("手牌 消费项目 服务生"), QStringLiteral("金额")};
    Query lines(db, QStringLiteral("SELECT [手牌号], [消费项目], [服务生], [应收金额] FROM "
                                   "[结帐清单] WHERE [帐单号]=:zdh ORDER BY [_seq]"));
    lines.bind(QStringLiteral("zdh"), number);
    lines.exec();
    while (lines.next()) {
        QString left = lines.text(QStringLiteral("手牌号")).trimmed() + QLatin1Char(' ') +
                       lines.text(QStringLiteral("消费项目")).trimmed();
        const QString technician = lines.text(QStringLiteral("服务生")).trimmed();
        // The technician is added only when there is one: "12 足浴 8" with technician 8, "12 足浴"
        // without.
        if (!technician.isEmpty() && technician != code::none)
            left += QLatin1Char(' ') + technician;
        r.items.push_back({left, money(Cents(lines.decimal(QStringLiteral("应收金额"))))});
    }
    const bool normal = status == code::settled;
    // The deposit is taken off what was paid: with 150.00 in cash, 50.00 by phone and a deposit of
    // 100.00, 实收 is 150.00 + 50.00 - 100.00 = 100.00. A bill in any state but settled shows zero
    // here and, below, no phone payments.
    r.footer = {{QStringLiteral("合计:"), money(amount)},
                {QStringLiteral("优惠:"), money(discount)},
                {QStringLiteral("实收:"), money(normal ? paid + paidByWays - deposit : Cents())}};
    if (normal) r.footer << byWays;
    r.footer << QVector<ReceiptLine>{{QStringLiteral("卡内余额:"), money(balance)},
                                     {QStringLiteral("押金:"), money(deposit)}};
    if (!phone.isEmpty())
        r.footer.push_back(ReceiptLine::centredText(QStringLiteral("联系电话：") + phone));
    r.footer.push_back(ReceiptLine::centredText(QStringLiteral("谢谢惠顾")));
    // On a free or voided bill the deposit counts as handed back, but only when there was one; a
    // zero deposit moves no cash.
    const bool depositBack =
        (status == code::freeOfCharge || status == code::voided) && deposit > Cents();
    out.cashMoved = cash > Cents() || depositBack;
    return out;
}

std::optional<StoredReceipt> reprintSettlementReceipt(Context& ctx, const QString& number) {
    std::optional<StoredReceipt> r = settlementReceipt(ctx.db(), number);
    if (!r) return r;
    std::optional<Receipt> marked =
        markReprint(ctx, r->receipt, number, QStringLiteral("结帐单 ") + number);
    if (!marked) return std::nullopt;
    // Only the receipt is replaced by its marked copy; cashMoved stays as read from the bill.
    r->receipt = *marked;
    return r;
}

bool ReprintReceipt(Context& ctx, const QString& number) {
    // A number of blanks alone counts as no choice, and the lookup below uses the trimmed number
    // too.
    if (number.trimmed().isEmpty()) {
        ctx.prompter.error(receiptText::chooseBill);
        return false;
    }
    return printReprint(ctx, [&]() -> std::optional<Receipt> {
        const std::optional<StoredReceipt> r = reprintSettlementReceipt(ctx, number.trimmed());
        if (!r) return std::nullopt;
        return r->receipt;
    });
}

}  // namespace lanxi
