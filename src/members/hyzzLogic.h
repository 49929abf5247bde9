#pragma once

#include "app/Context.h"

#include <QString>
#include <optional>

namespace lanxi {

// The source card of a transfer as the window shows it.
struct TransferSource {
    QString memberNumber;  // Label7
    double balance = 0;    // Label8, B as shown when the window opened
};

// What the operator typed into the transfer window.
struct TransferInput {
    QString password;  // Edit1
    QString amount;    // CurrencyEdit1, t
    QString receiver;  // Edit2
};

// The transfer window ("储值卡转帐").
class ThyzzLogic {
public:
    explicit ThyzzLogic(const Context& ctx);

    // From the member window's "转帐": the source's figures, or nothing (after the message)
    // when the member is gone or not a stored-value card.
    std::optional<TransferSource> open(const QString& memberNumber);
    // Edit3: the name of the member with that number (trimmed), or empty.
    QString receiverName(const QString& number);

    enum class Outcome { Transferred, FocusPassword, FocusAmount, FocusReceiver, Stopped };
    // "确定": after the checks and "确定转帐吗？", one action: the source is debited only while
    // its balance still covers t, the receiver (an existing stored-value card, not stopped)
    // credited, both transfer rows written; otherwise nothing is.
    Outcome transfer(const TransferSource& source, const TransferInput& input);

private:
    Context m_ctx;
};

namespace hyzzText {
inline const QString notStoredValue = QStringLiteral("非储值卡不能进行转帐！");
inline const QString sourceGone = QStringLiteral("转帐的会员已经不存在，不能转帐！");
inline const QString wrongPassword = QStringLiteral("转帐密码不正确，请重新输入！");
inline const QString noAmount = QStringLiteral("请输入转帐金额！");
inline const QString aboveBalance = QStringLiteral("转帐金额不能大于转帐余额！");
inline const QString noReceiver = QStringLiteral("请输入接收转帐的编号！");
inline const QString sameReceiver = QStringLiteral("接收转帐的编号不能和转帐编号相同！");
inline const QString confirm = QStringLiteral("确定转帐吗？");
inline const QString unknownReceiver =
    QStringLiteral("没有此接收转帐的会员，请查看编号输入是否有误！");
inline const QString receiverNotStored = QStringLiteral("接收编号非储值卡，不能接收转帐！");
inline const QString receiverStopped = QStringLiteral("接收转帐的会员卡已经停用，不能接收转帐！");
inline const QString done = QStringLiteral("会员转帐成功！");
// The source's balance changed at another station and no longer covers t.
QString balanceChanged(double balance);
}  // namespace hyzzText

}  // namespace lanxi
