/*
 * Puts together the texts and the paper length of the checkout receipt from the checkout state,
 * plus two reads of the database: the venue's name and telephone, and the number of work-list
 * lines. It stores nothing. The inner function does the work, and the exported one runs it through
 * failedAsResult with an empty receipt as the result for a failure.
 */
#include "checkout/jzdreportLogic.h"

#include "app/Action.h"
#include "app/Context.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <algorithm>

namespace lanxi {

namespace {
CheckoutReceipt receiptOf(Context& ctx, const CheckoutState& s) {
    CheckoutReceipt r;
    QString venue, phone;
    {
        // Only the first row by [_seq] counts. With no row, name and telephone stay empty and the
        // title begins with its line break.
        Query q(ctx.db(),
                QStringLiteral("SELECT [用户名称], [联系电话] FROM [用户信息] ORDER BY [_seq]"));
        q.exec();
        if (q.next()) {
            venue = q.text(QStringLiteral("用户名称"));
            phone = q.text(QStringLiteral("联系电话")).trimmed();
        }
    }
    r.rows = Query::scalar(ctx.db(), QStringLiteral("SELECT count(*) FROM [临时结帐单]")).toInt();
    // Three lines give 80 + 18 = 98 mm.
    r.lengthMm = 80 + 6.0 * r.rows;
    r.title = venue + QStringLiteral("\n欢迎光临");
    const QString member =
        s.isMember() ? s.plainMemberName() + QStringLiteral("\\") + s.memberNumber.trimmed()
                     : syjz::ordinaryGuest;
    r.headingLines = {QStringLiteral("会员姓名:") + member,
                      QStringLiteral("结帐单号:") + s.settlementNumber,
                      QStringLiteral("收 银 员:") + ctx.session.currentOperator,
                      QStringLiteral("收银时间:") +
                          ctx.clock.now().toString(QStringLiteral("yy-MM-dd HH:mm:ss"))};
    // The card pays what the deposit leaves to collect, never less than nothing.
    const double balance =
        s.memberCardKind == code::cardStored ? s.cardBalance - std::max(s.collect, 0.0) : 0.0;
    // The telephone line is written with the full-width colon, unlike the money lines, and the
    // window that prints tells the two apart by that.
    r.footerLines = {QStringLiteral("合计:") + formatMoney(s.amount),
                     QStringLiteral("优惠:") + formatMoney(s.discount),
                     QStringLiteral("实收:") + formatMoney(s.collect),
                     QStringLiteral("卡内余额:") + formatMoney(balance),
                     QStringLiteral("押金:") + formatMoney(s.deposit),
                     phone.isEmpty() ? QString() : QStringLiteral("联系电话：") + phone,
                     QStringLiteral("谢谢惠顾")};
    return r;
}
}  // namespace

CheckoutReceipt checkoutReceipt(Context& ctx, const CheckoutState& s) {
    return failedAsResult(ctx.prompter, CheckoutReceipt(), [&] { return receiptOf(ctx, s); });
}

}  // namespace lanxi
