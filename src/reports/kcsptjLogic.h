#pragma once

#include "app/Context.h"
#include "app/Period.h"

#include <QStringList>

namespace lanxi {

inline const QString allCategories = QStringLiteral("所有类别");

// The stock statistics ("库存商品统计"): the stock and its value per goods item
// (ADODS_kcsptj) and the stock movements of a date range (ADODS_spjth).
class TkcsptjLogic {
public:
    explicit TkcsptjLogic(const Context& ctx);

    QStringList categoryItems() const;  // "所有类别" and every goods category
    // "查询" on the stock page: name contained and category equal (none for "所有类别").
    void queryStock(const QString& category, const QString& name);
    // "查询" on the movement page: the movements dated from the first to the last day.
    bool queryMovements(const QDate& first, const QDate& last, const QString& category,
                        const QString& name);
    void close();

private:
    Context m_ctx;
};

// The movements' statement (:begintime, :endtime, and :xmlb, :mc when given).
QString movementsSql(bool byCategory, bool named);

}  // namespace lanxi
