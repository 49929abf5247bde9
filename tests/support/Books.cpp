/*
 * Counts the receipts that break each of several bookkeeping rules, one query per rule. A check
 * pairs a label with a WHERE condition that is true for a faulty row, and the loop puts each
 * condition behind the same SELECT.
 */
#include "Books.h"

#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::test {

namespace {
// Adds the quotes only; a text passed in must hold no single quote itself.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}
}  // namespace

QStringList receiptFaults(Connection& db) {
    const QString unpaid =
        QStringLiteral("(%1, %2, %3)")
            .arg(quoted(code::hung), quoted(code::freeOfCharge), quoted(code::voided));
    const std::pair<const char*, QString> checks[] = {
        {"挂帐单没有会员",
         QStringLiteral("[结帐状态]=%1 AND ([会员编号] IS NULL OR trim([会员编号]) IN ('', %2))")
             .arg(quoted(code::hung), quoted(code::none))},
        {"挂帐、免费或退单收了钱",
         QStringLiteral("[结帐状态] IN %1 AND ([押金]<>0 OR [实收金额]<>0 OR [现金]<>0 OR "
                        "[储值卡]<>0 OR [代金券]<>0 OR [信用卡]<>0)")
             .arg(unpaid)},
        {"收款人不是操作人员",
         QStringLiteral(
             "NOT EXISTS (SELECT 1 FROM [操作人员] o WHERE o.[操作人员]=[结帐单].[收款人])")},
        {"结帐单没有结帐状态",
         QStringLiteral(
             "NOT EXISTS (SELECT 1 FROM [结帐状态] s WHERE s.[帐单号]=[结帐单].[帐单号])")},
        {"储值卡付款的不是储值卡",
         QStringLiteral("[储值卡]<>0 AND NOT EXISTS (SELECT 1 FROM [会员信息] m WHERE "
                        "m.[会员编号]=[结帐单].[会员编号] AND m.[会员卡类型]=%1)")
             .arg(quoted(code::cardStored))},
    };
    QStringList faults;
    for (const auto& [what, where] : checks) {
        const qint64 n =
            Query::scalar(db, QStringLiteral("SELECT count(*) FROM [结帐单] WHERE ") + where)
                .toLongLong();
        // Three receipts matching the first check give 挂帐单没有会员：3. No match adds nothing, so an
        // empty list means that no check found a fault; one receipt can count under several
        // labels.
        if (n > 0) faults << QString::fromUtf8(what) + QStringLiteral("：%1").arg(n);
    }
    return faults;
}

}  // namespace lanxi::test
