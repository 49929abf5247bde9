#pragma once

#include "app/Context.h"
#include "app/Period.h"
#include "reports/yybbLogic.h"

#include <QStringList>

namespace lanxi {

// The "过滤" menu of the bill query, in menu order.
enum class BillStateFilter { Settled, Hung, Free, Voided };
QStringList billStateFilterCaptions();  // "结帐宾客", "挂帐宾客", "免费宾客", "退单宾客"

// The bill query ("结帐单查询") over the bill states (ADODS_jzdcx) settled in a period; it
// opens on today, never on the whole history.
class TjzdcxLogic {
public:
    explicit TjzdcxLogic(const Context& ctx);

    // "查询": the bills settled in the period whose number contains the trimmed text, with a
    // column per active payment way beyond the four (wayColumn(i)) of what it took.
    bool query(const Period& period, const QString& billNumber);
    // The active ways of the last query and what each took of the bills listed.
    const QStringList& ways() const { return m_ways; }
    const QVector<std::pair<QString, double>>& wayTotals() const { return m_wayTotals.ways; }
    void filter(BillStateFilter which);  // the "过滤" menu
    void refresh();                      // "刷新": the menu's filter removed
    // "列清单": the settled lines of the current bill (ADOQ_grxfmx); false on an empty list.
    bool openItems();
    void close();

private:
    Context m_ctx;
    QStringList m_ways;
    Takings m_wayTotals;
};

// The lines of the bill that is current in `bills` (column 帐单号) into ADOQ_grxfmx;
// false when the list is empty.
bool openBillItems(TkavoDMForm& dm, const Dataset& bills);

}  // namespace lanxi
