// Guessing limits on operator and member card passwords, counted in the database.
#include "MembersTest.h"

#include "app/PasswordTries.h"
#include "auth/loginLogic.h"
#include "db/ActionLog.h"
#include "db/Password.h"
#include "db/Transaction.h"
#include "members/MemberPassword.h"
#include "members/hymmLogic.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

// What differs between operator and card passwords; the tests themselves are written once and run
// for both.
struct Guessed {
    const char* name;
    tries::Subject subject;
    const char* wrongMessage;
    const char* missAction;  // the log row of each wrong password
};

class PasswordTries : public MembersTest, public ::testing::WithParamInterface<Guessed> {
protected:
    // Both subjects get the same password, pw, so one test body fits either. The base SetUp() runs
    // first because exec() and addMember() work on the database it provides.
    void SetUp() override {
        MembersTest::SetUp();
        exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('王五', :p)",
             {{"p", StorePassword("pw")}});
        addMember("H1", "张三", {{"mm", storedMemberPassword("pw")}});
    }
    // Has to match the names inserted in SetUp(), since misses are counted by subject and name.
    QString subjectName() const {
        return GetParam().subject == tries::Subject::Operator ? QStringLiteral("王五")
                                                              : QStringLiteral("H1");
    }
    // One try at the login window or the card password window; true when let in.
    bool attempt(const QString& typed) {
        // The card branch builds a new ThymmLogic for every try, so no count can be kept in the
        // object; misses add up only through the database.
        if (GetParam().subject == tries::Subject::Operator)
            return checkOperatorPassword(ctx(), "王五", typed) == LoginCheck::Ok;
        ThymmLogic window(ctx(), storedMemberPassword("pw"), "H1");
        return window.confirm(typed);
    }
    int logged(const QString& action) {
        return scalar("SELECT count(*) FROM [_操作日志] WHERE [操作] = :a", {{"a", action}})
            .toInt();
    }
    // Clearing the prompter first keeps an old message from passing the check. Every miss, the
    // fifth included, must give the plain wrong-password message; the lock message comes only with
    // the try after it.
    void missTimes(int n) {
        for (int i = 0; i < n; ++i) {
            prompter.clear();
            EXPECT_FALSE(attempt("guess"));
            EXPECT_EQ(prompter.last(), QString(GetParam().wrongMessage)) << i;
        }
    }
};

TEST_P(PasswordTries, FiveWrongInARowLockForFiveMinutesUntilTheSuperUserLifts) {
    const Guessed& g = GetParam();
    // Four misses, a right password, then five more. Without the new start, the first miss of the
    // second run would be the fifth in a row, and the next one would get the lock message instead.
    missTimes(4);
    EXPECT_TRUE(attempt("pw"));  // a right one starts the count again
    missTimes(5);
    // The steps add up: tries at 0 and at 4 minutes are refused even with the right password, and
    // one more minute makes the full 5. The refused tries do not push the end of the lock back.
    for (const int minutes : {0, 4}) {
        clock.advanceMinutes(minutes);
        prompter.clear();
        EXPECT_FALSE(attempt("pw")) << minutes;
        EXPECT_EQ(prompter.last(), "密码错误次数过多，请5分钟后再试！");
    }
    clock.advanceMinutes(1);
    EXPECT_TRUE(attempt("pw"));

    missTimes(5);
    session.currentOperator = QStringLiteral("王五");
    prompter.clear();
    // A refused lift leaves the lock in place, so the right password is still turned away.
    EXPECT_FALSE(tries::liftLock(ctx(), g.subject, subjectName()));
    EXPECT_EQ(prompter.last(), "只有超级用户才能解除密码锁定！");
    EXPECT_FALSE(attempt("pw"));
    session.currentOperator = code::superUser;
    prompter.clear();
    EXPECT_TRUE(tries::liftLock(ctx(), g.subject, subjectName()));
    EXPECT_EQ(prompter.last(), g.subject == tries::Subject::Operator
                                   ? QString("已解除操作人员 王五 的密码锁定。")
                                   : QString("已解除会员卡 H1 的密码锁定。"));
    EXPECT_TRUE(attempt("pw"));

    // 4 + 5 + 5 = 14 misses: tries refused during a lock are not logged as wrong passwords. Two
    // runs of five gave two locks, and only the successful lift was logged.
    EXPECT_EQ(logged(QString::fromUtf8(g.missAction)), 14);
    EXPECT_EQ(logged(actionlog::act::passwordLocked), 2);
    EXPECT_EQ(logged(actionlog::act::passwordUnlocked), 1);
    EXPECT_TRUE(actionlog::verifyChain(db()).intact());
}

// Another station sees the count: the misses of both add up.
TEST_P(PasswordTries, MissesOfTwoStationsAddUp) {
    missTimes(3);
    auto other = m_db->openAnother();
    // Each miss is committed on the second connection so that this station can see it: 3 + 2 = 5
    // reaches the limit.
    for (int i = 0; i < 2; ++i) {
        Transaction t(*other);
        tries::noteMiss(*other, GetParam().subject, subjectName(), clock.now());
        t.commit();
    }
    EXPECT_TRUE(tries::isLocked(*other, GetParam().subject, subjectName(), clock.now()));
    EXPECT_FALSE(attempt("pw"));
    EXPECT_EQ(prompter.last(), "密码错误次数过多，请5分钟后再试！");
}

// A right card password with no misses noted has no count to start again: it writes nothing
// and does not wait for another station's open transaction. After misses it starts the count
// again once that transaction has ended.
TEST_F(MembersTest, ARightCardPasswordWithNoMissesWritesNothing) {
    addMember("H1", "张三", {{"mm", storedMemberPassword("pw")}});
    const auto confirm = [&](const char* typed) {
        prompter.clear();
        return ThymmLogic(ctx(), storedMemberPassword("pw"), "H1").confirm(typed);
    };
    auto other = m_db->openAnother();
    {
        Transaction t(*other);
        // This miss is the operator's, so H1 still has none noted, while the uncommitted write
        // stays open on the other connection during the try below.
        tries::noteMiss(*other, tries::Subject::Operator, QStringLiteral("王五"), clock.now());
        EXPECT_TRUE(confirm("pw"));
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.last().toStdString();
        t.commit();
    }
    // Tried after the commit, because noting a miss has to write.
    EXPECT_FALSE(confirm("guess"));
    EXPECT_TRUE(tries::standing(db(), tries::Subject::Card, "H1", clock.now()).noted);
    EXPECT_TRUE(confirm("pw"));
    EXPECT_FALSE(tries::standing(db(), tries::Subject::Card, "H1", clock.now()).noted);
}

// The function at the end turns name into the test's suffix; GoogleTest accepts only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Subjects, PasswordTries,
                         ::testing::Values(Guessed{.name = "operator",
                                                   .subject = tries::Subject::Operator,
                                                   .wrongMessage = "您输入的密码不对，不能登录！",
                                                   .missAction = "登录失败"},
                                           Guessed{.name = "card",
                                                   .subject = tries::Subject::Card,
                                                   .wrongMessage = "密码错误，请重新输入！",
                                                   .missAction = "会员卡密码错误"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
