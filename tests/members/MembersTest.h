#pragma once

#include "Rows.h"
#include "TestDb.h"
#include "Text.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/Session.h"
#include "db/Codes.h"

#include <QMap>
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
        // more names its columns by these short names
        static const QMap<QString, QString> column{{"hydj", "会员等级"}, {"mm", "密码"},
                                                   {"zp", "照片"},       {"yjhy", "永久会员"},
                                                   {"yxrq", "有效日期"}, {"lx", "会员卡类型"}};
        QVariantMap c{{"会员编号", number},
                      {"会员姓名", name},
                      {"性别", QString("男")},
                      {"会员卡类型", code::cardDiscount},
                      {"储值卡余额", 0},
                      {"会员等级", QString("普通会员")},
                      {"当前积分", 7},
                      {"密码", QString("")},
                      {"生日", QDateTime(QDate(1980, 5, 6), QTime(0, 0))},
                      {"电话", QString("123")},
                      {"登记日期", QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
                      {"当前状态", QString("可用")},
                      {"永久会员", true},
                      {"有效日期", QDate(2027, 12, 20)},
                      {"备注", QString("")},
                      {"照片", QString("")}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            EXPECT_TRUE(column.contains(it.key())) << it.key().toStdString();
            c.insert(column.value(it.key()), it.value());
        }
        lanxi::test::addMember(db(), c);
    }
    int members() { return scalar("SELECT count(*) FROM [会员信息]").toInt(); }

    Session session{code::superUser, QString("岚汐足浴")};
    NoBoard board;
};

}  // namespace lanxi::test
