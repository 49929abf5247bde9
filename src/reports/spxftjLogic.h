#pragma once

#include "app/Context.h"
#include "app/Period.h"

namespace lanxi {

// The goods consumption statistics ("商品消费统计") over the settled bill lines of a period:
// the summary per goods item in the work table 商品消费汇总 (list ADODS_spxfhz) and the lines
// themselves (ADOQ_spxfmx). Every settled line counts, a voided bill's too (voiding lowers the
// stock as a settlement does), and what of the totals comes from voided bills is read apart;
// the minimum-charge lines never count; a returned or given line counts under its item's
// plain name.
struct VoidedGoods {
    int bills = 0;
    double quantity = 0;
    double amount = 0;
    // The note under the totals ("其中退单 1 笔：销售数量 5，销售金额 50.00…"); none without.
    QStringList notes(const QString& quantityField, const QString& amountField) const;
};

class TspxftjLogic {
public:
    explicit TspxftjLogic(const Context& ctx);

    // "统计" on the summary page: the work table emptied and refilled from one grouped
    // statement, then the summary list opened. name (trimmed) narrows to item names that
    // contain it.
    bool summarize(const Period& period, const QString& name);
    // "统计" on the detail page.
    bool detail(const Period& period, const QString& name);
    void close();
    // What of the summary's and of the detail's totals comes from voided bills.
    const VoidedGoods& summaryVoided() const { return m_summaryVoided; }
    const VoidedGoods& detailVoided() const { return m_detailVoided; }

private:
    Context m_ctx;
    VoidedGoods m_summaryVoided;
    VoidedGoods m_detailVoided;
};

// The average price of a summary row: amount ÷ quantity to the cent (halves to even), or the
// amount itself when the quantity is 0.
double averagePrice(double quantity, double amount);

// The grouped statement of the summary (:begintime, :endtime and, when named, :mc).
QString goodsSummarySql(bool named);
// The detail lines' statement (same parameters).
QString goodsDetailSql(bool named, const QString& extra = {});
// The voided bills' part of the counted lines: 退单笔数, 消费数量, 应收金额.
QString voidedGoodsSql(bool named, const QString& extra = {});

}  // namespace lanxi
