/*
 * Checks typed passwords against the [密码] column of a member's row, both when a password is asked
 * for and when it is changed. That column may hold a hash, plain text or nothing, and the tests
 * cover all three. MemberPassword adds a reader for the column to the shared fixture, and
 * ChangePassword runs one test body over a table of Change rows. The prompter collects messages as
 * the logic runs, so the checks on the last message or on a count depend on the calls made earlier
 * in the same test.
 */
#include "MembersTest.h"

#include "db/Password.h"
#include "members/hymmLogic.h"
#include "members/xgmmLogic.h"

using namespace lanxi;
using namespace lanxi::test;

class MemberPassword : public MembersTest {
protected:
    // Queries the database afresh on each call, so a test sees what was really written. An empty
    // or NULL column comes back as an empty string.
    QString stored(const QString& number) {
        return scalar("SELECT [密码] FROM [会员信息] WHERE [会员编号]=:n", {{"n", number}})
            .toString();
    }
};

TEST_F(MemberPassword, WrongPasswordKeepsTheWindowOpenAndCancelGivesNo) {
    const QString hash = StorePassword("8866");
    ThymmLogic w(ctx(), hash);
    EXPECT_FALSE(w.confirm("8867"));
    EXPECT_EQ(prompter.last(), "密码错误，请重新输入！");
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_FALSE(w.confirmed());
    w.cancel();
    EXPECT_FALSE(w.confirmed());

    // Answers are used up in the order they are queued. The first call takes "0000", which is
    // refused, then the empty optional, which cancels and gives false.
    ScriptedMemberPassword ask(ctx());
    ask.type(QString("0000"));
    ask.type(std::nullopt);
    EXPECT_FALSE(ask.AskMemberPassword(hash));
    ask.type(QString("1"));
    ask.type(QString("  8866 "));  // blanks around it are ignored
    EXPECT_TRUE(ask.AskMemberPassword(hash));
    // The three errors come from "8867" in the window, "0000" and "1". Neither cancel adds a
    // message.
    EXPECT_EQ(prompter.texts().count("密码错误，请重新输入！"), 3);
}

TEST_F(MemberPassword, PlainStoredPasswordIsAcceptedOnceAndReplacedByItsHash) {
    addMember("M1", "甲", {{"mm", QString("4321")}});
    // The member number goes in beside the stored value so that the row to be rewritten can be
    // found.
    ThymmLogic w(ctx(), "4321", "M1");
    ASSERT_TRUE(w.confirm(" 4321"));
    EXPECT_TRUE(isHashedPassword(stored("M1")));
    EXPECT_TRUE(VerifyPassword(stored("M1"), "4321"));
}

// One row of the table: the state before, the three entries typed, and the expected result.
struct Change {
    const char* what;
    const char* before;  // plain; "#" + text for its hash
    const char* oldEntry;
    const char* newEntry;
    const char* confirmation;
    TxgmmLogic::Outcome outcome;
    const char* message;
    const char* verifies;  // the password the row holds afterwards ("" for none)
};

class ChangePassword : public MemberPassword, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangePassword, Works) {
    const Change& c = GetParam();
    QString before = c.before;
    // A case marks a password to be hashed with "#": "#abc" is stored as the hash of "abc", while
    // "abc" stays plain text. The hash is made here because the table holds fixed text.
    if (before.startsWith('#')) before = StorePassword(before.mid(1));
    addMember("M1", "甲", {{"mm", before}});
    TxgmmLogic w(ctx(), "M1");
    EXPECT_EQ(w.confirm(c.oldEntry, c.newEntry, c.confirmation), c.outcome);
    EXPECT_EQ(prompter.last(), QString(c.message));
    const QString after = stored("M1");
    // This must be tested before the outcome: removing a password also counts as Changed, yet
    // leaves an empty column and no hash to check.
    if (QString(c.verifies).isEmpty()) {
        EXPECT_EQ(after, "");
    } else {
        // An accepted change must leave a hash, even when the old value was plain text and the new
        // password is the same. A refused one must leave the column exactly as it was, so it is
        // compared with the value stored beforehand.
        if (c.outcome == TxgmmLogic::Outcome::Changed)
            EXPECT_TRUE(isHashedPassword(after));
        else
            EXPECT_EQ(after, before);
        EXPECT_TRUE(VerifyPassword(after, c.verifies));
    }
}

// The "what" texts become part of the test names, so they must be unique and use letters, digits
// and underscores alone. Blanks around entries are dropped: " 77 " matches "77", and a
// confirmation of two blanks matches an empty new password.
INSTANTIATE_TEST_SUITE_P(Cases, ChangePassword,
                         ::testing::Values(Change{.what = "set_first_one",
                                                  .before = "",
                                                  .oldEntry = "",
                                                  .newEntry = " 77 ",
                                                  .confirmation = "77",
                                                  .outcome = TxgmmLogic::Outcome::Changed,
                                                  .message = "密码修改成功！",
                                                  .verifies = "77"},
                                           Change{.what = "empty_new_removes_it",
                                                  .before = "#abc",
                                                  .oldEntry = " abc ",
                                                  .newEntry = "",
                                                  .confirmation = "  ",
                                                  .outcome = TxgmmLogic::Outcome::Changed,
                                                  .message = "密码修改成功！",
                                                  .verifies = ""},
                                           Change{.what = "wrong_old",
                                                  .before = "#abc",
                                                  .oldEntry = "abd",
                                                  .newEntry = "x",
                                                  .confirmation = "x",
                                                  .outcome = TxgmmLogic::Outcome::WrongOld,
                                                  .message = "您输入的旧密码不正确，请重新输入！",
                                                  .verifies = "abc"},
                                           Change{.what = "old_given_for_none",
                                                  .before = "",
                                                  .oldEntry = "abc",
                                                  .newEntry = "x",
                                                  .confirmation = "x",
                                                  .outcome = TxgmmLogic::Outcome::WrongOld,
                                                  .message = "您输入的旧密码不正确，请重新输入！",
                                                  .verifies = ""},
                                           Change{.what = "new_entries_differ",
                                                  .before = "#abc",
                                                  .oldEntry = "abc",
                                                  .newEntry = "x",
                                                  .confirmation = "y",
                                                  .outcome = TxgmmLogic::Outcome::Differ,
                                                  .message = "两次输入的密码不一致，请重新输入！",
                                                  .verifies = "abc"},
                                           Change{.what = "plain_old_upgraded",
                                                  .before = "abc",
                                                  .oldEntry = "abc",
                                                  .newEntry = "abc",
                                                  .confirmation = "abc",
                                                  .outcome = TxgmmLogic::Outcome::Changed,
                                                  .message = "密码修改成功！",
                                                  .verifies = "abc"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MemberPassword, ChangeForAMemberDeletedMeanwhileDoesNothing) {
    // No row with this number is added, which stands for a member removed while the window was
    // open. The outcome is Stopped rather than WrongOld, and no message is shown.
    TxgmmLogic w(ctx(), "gone");
    EXPECT_EQ(w.confirm("", "1", "1"), TxgmmLogic::Outcome::Stopped);
    EXPECT_TRUE(prompter.messages().isEmpty());
}
