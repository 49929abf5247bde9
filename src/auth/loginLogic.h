#pragma once

#include "app/Context.h"

#include <QStringList>

namespace lanxi {

// The operators of the login list, in table order.
QStringList operatorNames(TkavoDMForm& dm);

// Checking a login or re-login: the operator must exist and the typed password, exactly as
// typed, must be his. Tells the operator what is wrong ("查无此人！",
// "您输入的密码不对，不能登录！"). A password still stored in plain text is replaced by its hash
// after a successful check. Every attempt is recorded in the log of sensitive actions; Failed:
// the database did not take the record (its message was shown), and the login is refused.
// After five wrong passwords in a row the operator is locked for five minutes: the next try,
// even with the right password, is refused ("密码错误次数过多，请5分钟后再试！", Locked).
enum class LoginCheck { Ok, UnknownOperator, WrongPassword, Locked, Failed };
LoginCheck checkOperatorPassword(const Context& ctx, const QString& name, const QString& typed);

// The password window's "确定": the owner's old password (as typed) must match; the new one
// is stored trimmed and must not be empty. Messages "操作密码不能为空！" and
// "您输入的原密码不正确，无法更改！".
enum class PasswordChange { Ok, EmptyNew, WrongOld, Failed };
PasswordChange changePassword(const Context& ctx, const QString& owner, const QString& oldTyped,
                              const QString& newTyped);

}  // namespace lanxi
