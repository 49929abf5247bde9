#pragma once

#include "app/Context.h"

#include <optional>

namespace lanxi::bills {

// The tag whose registration "修改登记" changes, as the window shows it.
struct Registration {
    QString caption;  // the board caption ("普通手牌 101")
    QString tag;
    QString bill;
    double deposit = 0;  // 已交押金
    QString remark;
};

// The main menu and tag pop-up "修改登记": the room page, the selection and the tag's state.
std::optional<Registration> prepareRegistration(const Context& ctx, bool roomPageShown,
                                                const QString& caption);

// "确定": adds the top-up to the deposit in the database and stores the remark, while the
// tag's bill is still open. False (after a message) for a bad top-up or a bill settled
// meanwhile; the window stays open.
bool ModifyRegistration(const Context& ctx, const Registration& registration,
                        const QString& topUpText, const QString& remark);

namespace xgdjText {
inline const QString roomPage =
    QStringLiteral("不能对包间直接修改，请找到此包间\n所属宾客的手牌后进行操作！");
inline const QString noTag = QStringLiteral("请选择手牌后修改登记！");
inline const QString done = QStringLiteral("修改信息成功！");
inline const QString badTopUp = QStringLiteral("续交押金不是有效的金额，请重新输入！");
inline const QString negativeTopUp = QStringLiteral("续交押金不能为负数，请重新输入！");
inline const QString hugeTopUp = QStringLiteral("续交押金过大，请重新输入！");
inline const QString settled = QStringLiteral("此手牌的帐单已经结帐，不能修改登记！");
}  // namespace xgdjText

}  // namespace lanxi::bills
