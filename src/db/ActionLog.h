#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// The record of sensitive actions: one row per log-in, rights change, voided or free bill,
// sign-off, manual price, returned or given item, member money change and maintenance run,
// written inside the transaction of the action itself (last, after every other lock the
// action takes), so an action that rolls back leaves no row and a row never stands for an
// action that did not happen.
//
// Tamper-evident: each row carries the SHA-256 of its content and of the row before it. A
// row edited afterwards no longer matches its hash; a row deleted leaves a gap in the
// numbers and the next row's hash no longer follows. Each row is also signed (HMAC-SHA-256
// of its hash) with a key kept outside the database, so a row edited with every later hash
// recomputed is found where the key is; and the chain's head (the last number and its
// signature) is kept in a table of its own that every append updates in the same
// transaction, so rows cut off the end are found. Rows are appended one at a time across
// stations (SQLite's write lock; on PostgreSQL a row's number is unique, and an append that
// finds its number taken meanwhile builds its row again after the new last one), so the
// chain never forks.
namespace lanxi::actionlog {

inline const QString table = QStringLiteral("_操作日志");
inline const QString headTable = QStringLiteral("_操作日志链头");

// What an action records; the time, station and operator come from who signs it.
struct Entry {
    QString action{};  // one of the names below
    QString bill{};    // open-bill or settlement number; empty for none
    QString member{};  // member number; empty for none
    std::optional<double> before{};
    std::optional<double> after{};
    QString detail{};
    QString operatorName{};  // empty: the signer's operator (a log-in names the one logging in)
};

// The names of the actions recorded.
namespace act {
inline const QString login = QStringLiteral("登录");
inline const QString loginFailed = QStringLiteral("登录失败");
inline const QString rightsChanged = QStringLiteral("权限变更");
inline const QString operatorAdded = QStringLiteral("增加操作员");
inline const QString operatorDeleted = QStringLiteral("删除操作员");
inline const QString billVoided = QStringLiteral("退单");
inline const QString billFree = QStringLiteral("免费");
inline const QString billHung = QStringLiteral("挂帐");
inline const QString signOff = QStringLiteral("签单优惠");
inline const QString manualRatio = QStringLiteral("手工打折");
inline const QString manualAmount = QStringLiteral("手工改价");
inline const QString itemReturned = QStringLiteral("项目退回");
inline const QString itemGiven = QStringLiteral("项目赠送");
inline const QString memberDeleted = QStringLiteral("删除会员");
inline const QString memberRecharged = QStringLiteral("会员充值");
inline const QString memberTransferred = QStringLiteral("会员转帐");
inline const QString backup = QStringLiteral("数据备份");
inline const QString restore = QStringLiteral("数据恢复");
inline const QString compact = QStringLiteral("数据压缩");
inline const QString cleanUp = QStringLiteral("数据清理");
inline const QString receiptReprinted = QStringLiteral("重打小票");
inline const QString drawerOpened = QStringLiteral("开钱箱");
inline const QString couponAccepted = QStringLiteral("团购券核销");
inline const QString paymentWayChanged = QStringLiteral("支付方式变更");
inline const QString couponKindChanged = QStringLiteral("券种变更");
inline const QString cardPasswordWrong = QStringLiteral("会员卡密码错误");
inline const QString passwordLocked = QStringLiteral("密码锁定");
inline const QString passwordUnlocked = QStringLiteral("解除密码锁定");
inline const QString dataImport = QStringLiteral("数据导入");
}  // namespace act

// One stored row, as the chain hashes it.
struct Row {
    qint64 seq = 0;  // 1, 2, 3, ... in the order written
    QString time;    // "yyyy-mm-dd hh:nn:ss" as stored
    QString station;
    QString operatorName;
    QString action;
    QString bill;
    QString member;
    std::optional<double> before;
    std::optional<double> after;
    QString detail;
    QString hash;       // hex SHA-256
    QString signature;  // "<key id>:<hex HMAC-SHA-256 of hash>"; empty for rows signed by none
};

// The signature of a row's hash, and of the chain's head, with key (empty key: none).
QString signatureOf(const QString& hash, const QByteArray& key);
QString headSignatureOf(qint64 seq, const QString& hash, const QByteArray& key);

// The hash of a row following the row whose hash is `previous` (empty for the first): the
// fields in a fixed order, each as its length and UTF-8 bytes, amounts in the one "0.00" form.
QString chainHash(const Row& row, const QString& previous);

// Appends one row at the end of the chain inside the caller's transaction (or a transaction
// of its own outside one). Call it last in the action: on PostgreSQL it takes the log's
// table lock, held to the commit.
void append(Connection& connection, const QDateTime& time, const QString& station,
            const QString& operatorName, const Entry& entry, const QByteArray& key = {});

// The whole chain checked from its first row, and its head. brokenAt is the number of the
// first row that was changed or is missing (0 when the chain holds). Signatures made with
// key are checked; rows signed with another station's key are counted as unchecked. Rows
// from before signing began (none signed yet) need no signature; once one is signed, every
// later row must be.
struct ChainCheck {
    enum Problem { None, Changed, Missing };
    qint64 rows = 0;       // rows read
    qint64 unchecked = 0;  // rows signed with a key not given
    qint64 brokenAt = 0;
    Problem problem = None;
    bool intact() const { return problem == None; }
};
ChainCheck verifyChain(Connection& connection, const QByteArray& key = {});

// Every row, in chain order (a restore keeps them across the database it brings back).
QVector<Row> readAll(Connection& connection);
// After a restore: the rows of `kept` that the restored log lacks (numbers above its last)
// go back onto it unchanged, in one transaction, so the record of what happened since the
// backup stays. Returns the number of rows put back.
// The head follows the last row, signed with key.
int carryOver(Connection& connection, const QVector<Row>& kept, const QByteArray& key = {});

}  // namespace lanxi::actionlog
