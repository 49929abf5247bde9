#pragma once

#include "app/Context.h"

#include <QString>

namespace lanxi {

// The password change window ("修改密码") for one member.
class TxgmmLogic {
public:
    enum class Outcome {
        Changed,   // "密码修改成功！" shown; the window closes
        Stopped,   // the member no longer exists (or the write failed, already shown)
        WrongOld,  // old entry emptied and focused
        Differ,    // new and confirmation emptied, new focused
    };

    TxgmmLogic(const Context& ctx, QString memberNumber);
    const QString& memberNumber() const { return m_number; }

    // "确定" with the three entries as typed.
    Outcome confirm(const QString& oldEntry, const QString& newEntry, const QString& confirmation);

private:
    Context m_ctx;
    QString m_number;
};

}  // namespace lanxi
