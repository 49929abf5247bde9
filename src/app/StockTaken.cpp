/*
 * Adds up quantities in memory, then lowers the stock with one UPDATE. The sums travel as a single
 * JSON parameter, which the statement reads as a table and joins to the stocked rows by name or
 * code; goods that match no such row change nothing.
 */
#include "app/StockTaken.h"

#include "db/JsonRows.h"
#include "db/Kind.h"
#include "db/Query.h"

namespace lanxi {

void StockTaken::add(const QString& goods, Cents quantity) {
    // Two lines of the same goods, 100 and 250, become one entry of 350.
    if (!m_quantity.contains(goods)) m_goods << goods;
    m_quantity[goods] += quantity;
}

void StockTaken::write(Connection& db) const {
    if (isEmpty()) return;
    JsonRows json;
    for (const QString& goods : m_goods)
        json.row()
            .text(QLatin1StringView("gk"), goods)
            .hundredths(QLatin1StringView("qc"), m_quantity.value(goods));
    const Dialect& d = db.dialect();
    const QString column =
        m_key == Key::Name ? QStringLiteral("[项目名称]") : QStringLiteral("[项目编码]");
    const QString held = d.heldInOrder(
        QStringLiteral("h"),
        QStringLiteral("SELECT g.[_seq] AS seq, v.qc AS qc FROM [商品信息] g JOIN %1 ON "
                       "g.%2=v.gk WHERE g.[进货标记]=:shi ORDER BY g.[_seq]")
            .arg(d.jsonRows(
                     QStringLiteral("rows"), QStringLiteral("v"),
                     {{QStringLiteral("gk"), Kind::Text}, {QStringLiteral("qc"), Kind::Integer}}),
                 column),
        QStringLiteral("g"));
    // A sum of 250 takes 2.5 from the stock; dividing by 100.0 keeps the fraction that integer
    // division would drop. A NULL stock counts as 0.
    Query q(db, held + QStringLiteral("UPDATE [商品信息] SET [当前库存]=coalesce([当前库存],0)-"
                                      "h.qc / 100.0 FROM h WHERE [商品信息].[_seq]=h.seq"));
    q.bind(QStringLiteral("rows"), json.json()).bind(QStringLiteral("shi"), QStringLiteral("是"));
    q.exec();
}

}  // namespace lanxi
