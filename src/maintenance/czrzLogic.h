#pragma once

#include "app/Context.h"
#include "app/Period.h"
#include "db/ActionLog.h"
#include "db/Dataset.h"

#include <QStringList>

namespace lanxi::maintenance {

inline const QString allOperators = QStringLiteral("所有操作员");

namespace czrzText {
inline const QString superUserOnly = QStringLiteral("只有超级用户才能查看操作日志！");
QString intact(qint64 rows);  // "操作日志校验通过，共 N 条记录，没有发现改动。"
QString changed(qint64 seq);  // "操作日志在第 N 条记录处断开：这条记录写入后被改动过！"
QString missing(qint64 seq);  // "操作日志在第 N 条记录处断开：这条记录已被删除！"
}  // namespace czrzText

// "操作日志": the record of sensitive actions, for the super user. Lists the rows of a period
// (half-open, on the stored times) and of one operator or all, and checks the whole chain.
class TczrzLogic {
public:
    explicit TczrzLogic(const Context& ctx);

    // Only the super user reads the log; anyone else is told so.
    bool mayOpen() const;
    QStringList operatorItems() const;  // "所有操作员" and every operator
    bool query(const Period& period, const QString& operatorName);
    // "校验": checks the chain from its first row and tells the outcome; the first broken
    // row becomes the current row of the list when it is listed.
    actionlog::ChainCheck verify();
    Dataset& list() { return m_list; }
    void close();

private:
    Context m_ctx;
    Dataset m_list;
};

}  // namespace lanxi::maintenance
