#pragma once

#include "TestDb.h"
#include "Text.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/Session.h"
#include "db/Codes.h"

#include <functional>
#include <ostream>
#include <utility>

namespace lanxi::test {

// Answers as the scripted prompter does, and lets another station act while the next
// question is open (the operator is still reading it).
class InterruptingPrompter final : public Prompter {
public:
    explicit InterruptingPrompter(ScriptedPrompter& inner) : m_inner(inner) {}
    void error(const QString& t) override { m_inner.error(t); }
    void warning(const QString& t) override { m_inner.warning(t); }
    void information(const QString& t) override { m_inner.information(t); }
    bool question(const QString& t) override {
        const bool answer = m_inner.question(t);
        if (meanwhile) std::exchange(meanwhile, {})();
        return answer;
    }
    std::function<void()> meanwhile;

private:
    ScriptedPrompter& m_inner;
};

class MembersTest : public DbTest {
protected:
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    // The same, with another station acting while the next question is open.
    Context interruptedCtx() { return Context{dm(), interrupting, clock, session, board}; }
    InterruptingPrompter interrupting{prompter};

    // A member row with the columns a test cares about; the rest as a new member has them.
    void addMember(const QString& number, const QString& name, const QVariantMap& more = {}) {
        QVariantMap p{{"hybh", number},
                      {"hyxm", name},
                      {"hydj", QString("普通会员")},
                      {"mm", QString("")},
                      {"zp", QString("")},
                      {"yjhy", true},
                      {"yxrq", QDate(2027, 12, 20)},
                      {"lx", code::cardDiscount}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) p.insert(it.key(), it.value());
        exec(
            "INSERT INTO [会员信息] "
            "([会员编号],[会员姓名],[性别],[会员卡类型],[储值卡余额],[会员等级],"
            "[当前积分],[密码],[生日],[电话],[登记日期],[当前状态],[永久会员],[有效日期],[备注],["
            "照片]) "
            "VALUES (:hybh,:hyxm,'男',:lx,0,:hydj,7,:mm,'1980-05-06 00:00:00','123','2026-01-01 "
            "00:00:00',"
            "'可用',:yjhy,:yxrq,'',:zp)",
            p);
    }
    int members() { return scalar("SELECT count(*) FROM [会员信息]").toInt(); }

    Session session{code::superUser, QString("岚汐足浴")};
    NoBoard board;
};

}  // namespace lanxi::test
