#pragma once

#include "app/Context.h"

namespace lanxi {

// The rights administration on the data module's operator list (ADODS_gzry, everyone but
// the super user) and the rights of the operator picked there (ADOQ_czqx, changes held in
// its cache until written back in one batch).
class RightsAdmin {
public:
    explicit RightsAdmin(const Context& ctx) : m_ctx(ctx) {}

    // Opening the window: the operator list and the rights of its first operator. False when
    // there is no ordinary operator (both lists stay empty).
    bool open();
    // Another operator picked in the list (its row): writes back the cached ticks first.
    void selectOperator(int row);
    // Flips the right of the current rights row into the cache; false when there is none.
    bool toggleRight();
    // Closing the window, however it is closed: writes back and closes both lists.
    void close();

    // The operator window's "确定". Messages: "操作人员不能为空！", "操作密码不能为空！",
    // "请输入不同的操作人员！", "两次密码不同,请重新输入！".
    enum class AddResult { Ok, EmptyName, EmptyPassword, Duplicate, Mismatch, Failed };
    AddResult addOperator(const QString& name, const QString& password, const QString& repeated);

    // "删除" on the current operator, after "您确定删除本记录吗？". Returns true when the last
    // ordinary operator is gone and the window should close.
    enum class DeleteResult { Nothing, Cancelled, Deleted, LastDeleted, Failed };
    DeleteResult deleteOperator();

    QString currentOperator() const;

private:
    void openRightsOf(const QString& name);
    bool writeBack();

    Context m_ctx;
};

}  // namespace lanxi
