#pragma once

#include "app/Context.h"

#include <QString>

namespace lanxi {

// The exchange window ("选择兑换商品"): a member's points spent on exchangeable goods. The
// goods list is ADODS_dhspqd, the chosen rows the work list 临时兑换商品 (ADODS_tmpdhsp).
class TxzdhspLogic {
public:
    explicit TxzdhspLogic(const Context& ctx);

    // Opening for a member: the goods list opened, the work list emptied, P read, S = 0.
    // False (after the message) when the member no longer exists.
    bool open(const QString& memberNumber);
    // Closing: both lists closed, the work list emptied.
    void close();

    const QString& memberNumber() const { return m_number; }
    const QString& memberName() const { return m_name; }
    qint64 points() const { return m_points; }  // P
    qint64 chosen() const { return m_chosen; }  // S

    enum class AddOutcome { Added, FocusQuantity, Refused };
    // "增加" or a double click: the goods row current in the goods list, quantity as typed.
    AddOutcome add(const QString& quantityText);
    // "删除": the current row of the work list.
    void removeCurrent();

    enum class SaveOutcome { Saved, Refused };
    // "保存": points spent (only while the member still has them), the records written and
    // the stock of stocked goods lowered, as one action.
    SaveOutcome save();

private:
    void recount();

    Context m_ctx;
    QString m_number;
    QString m_name;
    qint64 m_points = 0;
    qint64 m_chosen = 0;
};

namespace xzdhspText {
inline const QString memberGone = QStringLiteral("此会员已经不存在，不能兑换商品！");
inline const QString noQuantity = QStringLiteral("兑换商品数量不能为空或零！");
inline const QString hugeQuantity = QStringLiteral("兑换数量过大，请重新输入！");
inline const QString noGoods = QStringLiteral("请先在兑换商品清单中选择商品！");
inline const QString twice = QStringLiteral("该商品已存在已选商品列表中！");
inline const QString nothingChosen = QStringLiteral("请先选择要兑换的商品！");
inline const QString tooFewPoints = QStringLiteral("会员积分不够，无法兑换！");
// Asked before an exchange that takes more than the stock holds.
QString stockShort(const QString& goods, double stock, double quantity);
}  // namespace xzdhspText

}  // namespace lanxi
