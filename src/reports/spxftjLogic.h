#pragma once

#include "app/Context.h"
#include "reports/QueryPeriod.h"

namespace lanxi {

// The goods consumption statistics ("商品消费统计") over the settled bill lines of a period:
// the summary per goods item in the work table 商品消费汇总 (list ADODS_spxfhz) and the lines
// themselves (ADOQ_spxfmx). Lines of voided bills and the minimum-charge lines never count;
// a returned or given line counts under its item's plain name.
class TspxftjLogic {
public:
    explicit TspxftjLogic(const Context& ctx);

    // "统计" on the summary page: the work table emptied and refilled from one grouped
    // statement, then the summary list opened. name (trimmed) narrows to item names that
    // contain it.
    bool summarize(const QueryPeriod& period, const QString& name);
    // "统计" on the detail page.
    bool detail(const QueryPeriod& period, const QString& name);
    void close();

private:
    Context m_ctx;
};

// The average price of a summary row: amount ÷ quantity to the cent (halves to even), or the
// amount itself when the quantity is 0.
double averagePrice(double quantity, double amount);

// The grouped statement of the summary (:begintime, :endtime and, when named, :mc).
QString goodsSummarySql(bool named);
// The detail lines' statement (same parameters).
QString goodsDetailSql(bool named, const QString& extra = {});

}  // namespace lanxi
