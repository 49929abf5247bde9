/*
 * Checks operator logins, the administration of operators and their rights, password changes and
 * the refusal texts. Most tests run against a test database holding just the super user, add
 * operators through RightsAdmin or plain SQL, and then ask CheckRight() or VerifyPassword() what
 * is in force. RightsAdmin holds ticked rights back until another operator is picked, one is added
 * or it is closed, so the order of those calls decides when a right takes effect. Cases that
 * differ only in input and message are tables fed to parameterised tests.
 */
#include "Rights.h"
#include "TestDb.h"
#include "app/BoardUpdates.h"
#include "auth/Rights.h"
#include "auth/czyszLogic.h"
#include "auth/loginLogic.h"
#include "db/Password.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

class AuthTest : public DbTest {
protected:
    // Built anew for each call, but the same prompter, session and database stand behind it, so
    // messages and rows from one call can be checked after the next.
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    // Writes the password column exactly as given. This lets a test plant either a hash from
    // StorePassword() or plain text, which addOperator() would not leave there.
    void addOperatorRow(const QString& name, const QString& stored) {
        exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES (:n,:p)",
             {{"n", name}, {"p", stored}});
    }
    // Reads the raw column, so tests can tell plain text from a hash. An operator who does not
    // exist gives an empty string.
    QString storedOf(const QString& name) {
        return scalar("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]=:n", {{"n", name}})
            .toString();
    }
    // Counts rows whether the right is ticked or not, since an operator without any rights still
    // has one row per function.
    int rightsRows(const QString& name) {
        return scalar("SELECT count(*) FROM [工作人员操作权限] WHERE [操作人员]=:n", {{"n", name}})
            .toInt();
    }
    Session session;
    NoBoard board;
};

struct LoginCase {
    const char* name;
    const char* typed;
    LoginCheck expected;
    const char* message;  // "" when none
};

// Joins the database fixture with the parameter interface, so every case starts with a fresh
// set-up and cannot see rows left by another.
class LoginTest : public AuthTest, public ::testing::WithParamInterface<LoginCase> {};

// Passwords are compared as typed, with no trimming at login. The stored password here has a blank
// on each side, so only " pw " opens and both "pw" and "pw " are refused.
TEST_P(LoginTest, ChecksNameAndPasswordExactly) {
    addOperatorRow("王五", StorePassword(" pw "));
    const LoginCase c = GetParam();
    EXPECT_EQ(checkOperatorPassword(ctx(), c.name, c.typed), c.expected);
    // A successful login must stay silent: with no message shown, last() is empty and equals the
    // empty text of the case.
    EXPECT_EQ(prompter.last(), QString(c.message));
    // Looks at the first character, so cases with an empty message skip the check of the kind.
    if (*c.message) {
        EXPECT_EQ(prompter.lastKind(), "error");
    }
}

// 超级用户 and its password come with the test database. The unknown name is given that valid
// password, so the name alone causes the refusal, and it has its own result and message.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginTest,
    ::testing::Values(
        LoginCase{
            .name = "超级用户", .typed = "test-pass", .expected = LoginCheck::Ok, .message = ""},
        LoginCase{.name = "超级用户",
                  .typed = "test-pas",
                  .expected = LoginCheck::WrongPassword,
                  .message = "您输入的密码不对，不能登录！"},
        LoginCase{.name = "超级用户",
                  .typed = "",
                  .expected = LoginCheck::WrongPassword,
                  .message = "您输入的密码不对，不能登录！"},
        LoginCase{.name = "赵六",
                  .typed = "test-pass",
                  .expected = LoginCheck::UnknownOperator,
                  .message = "查无此人！"},
        LoginCase{.name = "王五", .typed = " pw ", .expected = LoginCheck::Ok, .message = ""},
        LoginCase{.name = "王五",
                  .typed = "pw",
                  .expected = LoginCheck::WrongPassword,
                  .message = "您输入的密码不对，不能登录！"},
        LoginCase{.name = "王五",
                  .typed = "pw ",
                  .expected = LoginCheck::WrongPassword,
                  .message = "您输入的密码不对，不能登录！"}));

// An operator stored with plain text can still log in, and the first success replaces the text
// with a hash. Case matters even for plain text: "abc1" does not match "Abc1".
TEST_F(AuthTest, PlainPasswordIsReplacedByItsHashAfterALogin) {
    addOperatorRow("张三", "Abc1");
    EXPECT_EQ(checkOperatorPassword(ctx(), "张三", "abc1"), LoginCheck::WrongPassword);
    EXPECT_EQ(storedOf("张三"), "Abc1");  // a failed try changes nothing

    EXPECT_EQ(checkOperatorPassword(ctx(), "张三", "Abc1"), LoginCheck::Ok);
    const QString stored = storedOf("张三");
    EXPECT_TRUE(isHashedPassword(stored));
    EXPECT_FALSE(stored.contains("Abc1"));
    // This login is checked against the hash, which shows that the replacement still accepts the
    // same password.
    EXPECT_EQ(checkOperatorPassword(ctx(), "张三", "Abc1"), LoginCheck::Ok);
    EXPECT_EQ(storedOf("张三"), stored);  // already hashed: left alone
}

// The super user's rights do not come from rows in the rights table, so emptying it takes nothing
// away.
TEST_F(AuthTest, SuperUserHoldsEveryRightWithAnEmptyRightsTable) {
    exec("DELETE FROM [工作人员操作权限]");
    dm().ADODS_gzqx.open();
    // Ties the function list in the database to the list in the test helper; otherwise the loop
    // below could leave out functions that one of them lacks.
    ASSERT_EQ(dm().ADODS_gzqx.recordCount(), rightsCount());
    for (const QString& f : starterRightNames())
        EXPECT_TRUE(CheckRight(dm(), "超级用户", f)) << f.toStdString();
}

// A new operator gets one row per function, all unticked, so nothing is allowed until a right is
// ticked and written back.
TEST_F(AuthTest, NewOperatorHoldsExactlyTheRightsTicked) {
    RightsAdmin admin(ctx());
    // The super user is not among the operators listed here, so opening with no one else reports
    // false. Adding an operator still works afterwards.
    EXPECT_FALSE(admin.open());
    // Name and password are trimmed before they are used. " 123 " therefore agrees with the
    // repeated "123", and the stored hash opens with "123" only.
    ASSERT_EQ(admin.addOperator(" 张三 ", " 123 ", "123"), RightsAdmin::AddResult::Ok);
    EXPECT_EQ(storedOf("张三").isEmpty(), false);
    EXPECT_TRUE(VerifyPassword(storedOf("张三"), "123"));
    EXPECT_FALSE(VerifyPassword(storedOf("张三"), " 123 "));
    EXPECT_EQ(rightsRowsOf(db(), "张三"), sortedStarterRightNames());

    dm().ADODS_gzqx.open();
    // Collects the function names by walking the dataset once, so the loops below run over a plain
    // list.
    const QStringList all = [&] {
        QStringList n;
        for (dm().ADODS_gzqx.first(); !dm().ADODS_gzqx.eof(); dm().ADODS_gzqx.next())
            n << dm().ADODS_gzqx.text("系统功能名称");
        return n;
    }();
    for (const QString& f : all) EXPECT_FALSE(CheckRight(dm(), "张三", f)) << f.toStdString();

    // The rights list shows the new operator; tick 宾客结帐, held until written back.
    Dataset& rights = dm().ADOQ_czqx;
    ASSERT_TRUE(rights.locate("系统功能名称", "宾客结帐"));
    ASSERT_TRUE(admin.toggleRight());
    // The tick is visible in the list but not yet in force: CheckRight() sees it only after
    // close() has written it back.
    EXPECT_FALSE(CheckRight(dm(), "张三", "宾客结帐"));
    admin.close();
    // Checks every function again, so a write that ticked more than the chosen row would fail
    // here.
    for (const QString& f : all)
        EXPECT_EQ(CheckRight(dm(), "张三", f), f == "宾客结帐") << f.toStdString();
}

// Covers two further moments at which held ticks are written: picking another operator and adding
// one.
TEST_F(AuthTest, PickingAnotherOperatorWritesTheTicksBack) {
    RightsAdmin admin(ctx());
    ASSERT_EQ(admin.addOperator("甲", "1", "1"), RightsAdmin::AddResult::Ok);
    ASSERT_EQ(admin.addOperator("乙", "1", "1"), RightsAdmin::AddResult::Ok);
    // Although 乙 was added last, the list is reopened on its first operator. The toggle below
    // therefore belongs to 甲.
    ASSERT_EQ(admin.currentOperator(), "甲");  // the first after a reopen
    dm().ADOQ_czqx.locate("系统功能名称", "顾客开单");
    admin.toggleRight();
    // Positions count from 0, so 1 is 乙. The move first stores the tick for 甲, then loads the
    // rights of 乙.
    admin.selectOperator(1);
    EXPECT_EQ(admin.currentOperator(), "乙");
    EXPECT_EQ(dm().ADOQ_czqx.text("操作人员"), "乙");
    EXPECT_TRUE(CheckRight(dm(), "甲", "顾客开单"));

    // Ticks held for one operator survive adding another.
    dm().ADOQ_czqx.locate("系统功能名称", "会员管理");
    admin.toggleRight();
    // Adding reopens the lists, which would drop a tick still held for 乙 if it were not stored
    // first.
    ASSERT_EQ(admin.addOperator("丙", "1", "1"), RightsAdmin::AddResult::Ok);
    EXPECT_TRUE(CheckRight(dm(), "乙", "会员管理"));
    admin.close();
    EXPECT_FALSE(dm().ADOQ_czqx.isOpen());
    EXPECT_FALSE(dm().ADODS_gzry.isOpen());
}

// Apart from the super user, a right needs a row that grants it. With every row set to 1 and one
// deleted, just that function is refused; a name with no rows at all is refused as well.
TEST_F(AuthTest, MissingRightsRowIsRefused) {
    RightsAdmin admin(ctx());
    ASSERT_EQ(admin.addOperator("张三", "1", "1"), RightsAdmin::AddResult::Ok);
    // Closing first writes out anything still held, so the SQL that follows has the last word on
    // the rows.
    admin.close();
    exec("UPDATE [工作人员操作权限] SET [操作权限]=1 WHERE [操作人员]='张三'");
    exec("DELETE FROM [工作人员操作权限] WHERE [操作人员]='张三' AND [系统功能名称]='顾客开单'");
    EXPECT_FALSE(CheckRight(dm(), "张三", "顾客开单"));
    EXPECT_TRUE(CheckRight(dm(), "张三", "宾客结帐"));
    EXPECT_FALSE(CheckRight(dm(), "无名氏", "宾客结帐"));
}

// One refused attempt to add an operator. Name, password and repetition are passed on untrimmed,
// so a case can rely on blanks.
struct AddCase {
    const char* name;
    const char* password;
    const char* repeated;
    RightsAdmin::AddResult expected;
    const char* message;
};

class AddOperatorTest : public AuthTest, public ::testing::WithParamInterface<AddCase> {};

// A refusal shows exactly one message and writes nothing. The counts prove the second part: one
// operator, the super user, and no rights rows, so no half-made operator is left behind.
TEST_P(AddOperatorTest, RefusesBadInputWithItsMessage) {
    const AddCase c = GetParam();
    RightsAdmin admin(ctx());
    admin.open();
    EXPECT_EQ(admin.addOperator(c.name, c.password, c.repeated), c.expected);
    EXPECT_EQ(prompter.texts(), QStringList{c.message});
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_EQ(scalar("SELECT count(*) FROM [操作人员]").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM [工作人员操作权限]").toInt(), 0);
}

using R = RightsAdmin::AddResult;
// Entries of blanks count as empty, and the duplicate test works on the trimmed name: " 超级用户 "
// clashes with the existing 超级用户. Each case has one thing wrong, so the order of the checks is not
// fixed by these cases.
INSTANTIATE_TEST_SUITE_P(Cases, AddOperatorTest,
                         ::testing::Values(AddCase{.name = "  ",
                                                   .password = "1",
                                                   .repeated = "1",
                                                   .expected = R::EmptyName,
                                                   .message = "操作人员不能为空！"},
                                           AddCase{.name = "张三",
                                                   .password = " ",
                                                   .repeated = " ",
                                                   .expected = R::EmptyPassword,
                                                   .message = "操作密码不能为空！"},
                                           AddCase{.name = " 超级用户 ",
                                                   .password = "1",
                                                   .repeated = "1",
                                                   .expected = R::Duplicate,
                                                   .message = "请输入不同的操作人员！"},
                                           AddCase{.name = "张三",
                                                   .password = "12",
                                                   .repeated = "13",
                                                   .expected = R::Mismatch,
                                                   .message = "两次密码不同,请重新输入！"}));

// Deletes two operators one after the other and follows what stays selected. Deletion acts on the
// current operator, which is 甲 after the two additions.
TEST_F(AuthTest, DeletingTheLastOrdinaryOperatorEmptiesTheWindow) {
    RightsAdmin admin(ctx());
    ASSERT_EQ(admin.addOperator("甲", "1", "1"), R::Ok);
    ASSERT_EQ(admin.addOperator("乙", "1", "1"), R::Ok);
    prompter.clear();

    // Applies to the next question only. The deletions after it have no scripted answer and go
    // through.
    prompter.answer(false);
    EXPECT_EQ(admin.deleteOperator(), RightsAdmin::DeleteResult::Cancelled);
    EXPECT_EQ(prompter.last(), "您确定删除本记录吗？");
    EXPECT_EQ(prompter.lastKind(), "question");
    EXPECT_EQ(rightsRowsOf(db(), "甲"), sortedStarterRightNames());

    EXPECT_EQ(admin.deleteOperator(), RightsAdmin::DeleteResult::Deleted);
    // The rights rows go together with the operator, and the next operator becomes current with
    // his own rights loaded.
    EXPECT_EQ(rightsRows("甲"), 0);
    EXPECT_EQ(admin.currentOperator(), "乙");
    EXPECT_EQ(dm().ADOQ_czqx.text("操作人员"), "乙");

    // Once the last ordinary operator is gone, both lists are closed, not merely empty. The super
    // user's row remains, and one more delete finds nothing to do.
    EXPECT_EQ(admin.deleteOperator(), RightsAdmin::DeleteResult::LastDeleted);
    EXPECT_FALSE(dm().ADODS_gzry.isOpen());
    EXPECT_FALSE(dm().ADOQ_czqx.isOpen());
    EXPECT_EQ(scalar("SELECT count(*) FROM [操作人员]").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM [工作人员操作权限]").toInt(), 0);
    EXPECT_EQ(admin.deleteOperator(), RightsAdmin::DeleteResult::Nothing);

    // Opening again leaves an open but empty list, so the record count can be read, and toggling
    // has no row to act on and reports false.
    EXPECT_FALSE(admin.open());
    EXPECT_EQ(dm().ADODS_gzry.recordCount(), 0);
    EXPECT_FALSE(admin.toggleRight());
}

// One attempt to change a password. The last field is checked after refusals too, where it has to
// be the old password.
struct PasswordCase {
    const char* owner;
    const char* oldTyped;
    const char* newTyped;
    PasswordChange expected;
    const char* message;
    const char* nowValid;  // the password that opens afterwards
};

class ChangePasswordTest : public AuthTest, public ::testing::WithParamInterface<PasswordCase> {};

// The two entries are treated differently: the old password must match exactly, while the new one
// is trimmed before it is stored.
TEST_P(ChangePasswordTest, ChecksTheOldAndStoresTheTrimmedNew) {
    const PasswordCase c = GetParam();
    EXPECT_EQ(changePassword(ctx(), c.owner, c.oldTyped, c.newTyped), c.expected);
    EXPECT_EQ(prompter.last(), QString(c.message));
    EXPECT_TRUE(VerifyPassword(storedOf(c.owner), c.nowValid));
}

// " new " is stored as "new", and three blanks count as empty. The old password with a blank at
// its end is refused, in line with the exact comparison at login.
INSTANTIATE_TEST_SUITE_P(Cases, ChangePasswordTest,
                         ::testing::Values(PasswordCase{.owner = "超级用户",
                                                        .oldTyped = "test-pass",
                                                        .newTyped = " new ",
                                                        .expected = PasswordChange::Ok,
                                                        .message = "",
                                                        .nowValid = "new"},
                                           PasswordCase{.owner = "超级用户",
                                                        .oldTyped = "test-pass",
                                                        .newTyped = "   ",
                                                        .expected = PasswordChange::EmptyNew,
                                                        .message = "操作密码不能为空！",
                                                        .nowValid = "test-pass"},
                                           PasswordCase{
                                               .owner = "超级用户",
                                               .oldTyped = "test-pass ",
                                               .newTyped = "new",
                                               .expected = PasswordChange::WrongOld,
                                               .message = "您输入的原密码不正确，无法更改！",
                                               .nowValid = "test-pass"}));

struct RefusalCase {
    const char* function;
    const char* message;
};
// Needs no database: the message depends on the function's name alone.
class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ReadsExactly) {
    EXPECT_EQ(refusalMessage(GetParam().function), QString(GetParam().message));
}

// Most names are followed by 操作, as in 更换房间操作. Names ending in 管理, and 系统设置, stand without it, and
// 操作权限 is followed by 设置 instead. A new function needs its own row here to fix which form it
// takes.
INSTANTIATE_TEST_SUITE_P(
    AllFunctions, RefusalTest,
    ::testing::Values(RefusalCase{"顾客开单", "对不起，您无权进行顾客开单操作！"},
                      RefusalCase{"预订管理", "对不起，您无权进行预订管理！"},
                      RefusalCase{"宾客结帐", "对不起，您无权进行宾客结帐操作！"},
                      RefusalCase{"会员管理", "对不起，您无权进行会员管理！"},
                      RefusalCase{"技师管理", "对不起，您无权进行技师管理！"},
                      RefusalCase{"系统设置", "对不起，您无权进行系统设置！"},
                      RefusalCase{"更换房间", "对不起，您无权进行更换房间操作！"},
                      RefusalCase{"修改登记", "对不起，您无权进行修改登记操作！"},
                      RefusalCase{"手牌状态", "对不起，您无权进行手牌状态操作！"},
                      RefusalCase{"合并帐单", "对不起，您无权进行合并帐单操作！"},
                      RefusalCase{"已挂帐单结帐", "对不起，您无权进行已挂帐单结帐操作！"},
                      RefusalCase{"代金券管理", "对不起，您无权进行代金券管理！"},
                      RefusalCase{"操作权限", "对不起，您无权进行操作权限设置！"},
                      RefusalCase{"数据备份", "对不起，您无权进行数据备份操作！"},
                      RefusalCase{"数据恢复", "对不起，您无权进行数据恢复操作！"},
                      RefusalCase{"数据压缩", "对不起，您无权进行数据压缩操作！"},
                      RefusalCase{"数据清理", "对不起，您无权进行数据清理操作！"},
                      RefusalCase{"数据导入", "对不起，您无权进行数据导入操作！"},
                      RefusalCase{"收银明细查询", "对不起，您无权进行收银明细查询操作！"},
                      RefusalCase{"宾客消费明细", "对不起，您无权进行宾客消费明细操作！"},
                      RefusalCase{"结帐单查询", "对不起，您无权进行结帐单查询操作！"},
                      RefusalCase{"服务生提成查询", "对不起，您无权进行服务生提成查询操作！"},
                      RefusalCase{"商品消费统计", "对不起，您无权进行商品消费统计操作！"},
                      RefusalCase{"商品库存查询", "对不起，您无权进行商品库存查询操作！"},
                      RefusalCase{"营业报表", "对不起，您无权进行营业报表操作！"}));

}  // namespace
