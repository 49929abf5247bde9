#pragma once

#include "app/Context.h"
#include "app/Period.h"
#include "reports/yybbLogic.h"

#include <QStringList>

namespace lanxi {

inline const QString allCashiers = QStringLiteral("所有收银员");
inline const QString allPaymentWays = QStringLiteral("所有方式");
QStringList paymentWayItems();  // "所有方式", "现金", "信用卡", "储值卡", "代金券", "联合"

// The takings by cashier ("按收银员查询收款") over the settled bills (ADODS_jzd) paid in a
// period, with their totals read in the same transaction.
class TsymxcxLogic {
public:
    explicit TsymxcxLogic(const Context& ctx);

    QStringList cashierItems() const;  // "所有收银员" and every operator
    // paymentWayItems() and then each active way beyond the four.
    QStringList wayItems() const;
    // The bills of the cashier (or all) by the way: one of the four, "联合", or a way beyond
    // the four, which lists every bill it took part in (alone or in a split). The list holds
    // a column per active way (wayColumn(i)), the totals what each took.
    bool query(const Period& period, const QString& cashier, const QString& way);
    // The active ways of the last query, in the order of their columns.
    const QStringList& ways() const { return m_ways; }
    bool openItems();  // "列清单"
    void close();
    const Takings& totals() const { return m_totals; }

private:
    Context m_ctx;
    Takings m_totals;
    QStringList m_ways;
};

}  // namespace lanxi
