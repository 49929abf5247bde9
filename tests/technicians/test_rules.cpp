/*
 * Exercises the editing of commission rules for one service item. LoadItemRules copies the item's
 * stored rules into the working table 临时提成设置, AddRule edits that list, and SaveRules writes it
 * back to 提成设置 for the item or for its whole category. Tests compare the working list through
 * listed() with the saved rows through stored(), because an edit must not count as saved until
 * SaveRules has run.
 */
#include "../bills/BillsTest.h"

#include "db/DbError.h"
#include "technicians/tcszLogic.h"

using namespace lanxi;
using namespace lanxi::technicians;
using namespace lanxi::test;

namespace {

class Rules : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        // The result is dereferenced without a check, so the starter data must contain item 004;
        // its two rules are the starting point of the tests below.
        item = *readRuleItem(*ctx, u("004"));  // 中式按摩, 按摩服务
        LoadItemRules(*ctx, item.code);
    }
    // Joins each saved rule into one line, such as "按摩服务 初级技师 10 15 1", so that a whole rule set
    // compares in one step. Sorting by _seq keeps the order fixed.
    QStringList stored(const char* code) {
        QStringList out;
        Query q(db(), u("SELECT [项目类别], [技师类型], [轮单提成], [点单提成], [提成类别] FROM "
                        "[提成设置] WHERE [项目编码]=:bm ORDER BY [_seq]"));
        q.bind(u("bm"), u(code)).exec();
        while (q.next())
            out << QStringList{q.text(u("项目类别")), q.text(u("技师类型")),
                               QString::number(q.decimal(u("轮单提成"))),
                               QString::number(q.decimal(u("点单提成"))),
                               QString::number(q.integer(u("提成类别")))}
                       .join(u(" "));
        return out;
    }
    int listed() { return count(u("SELECT count(*) FROM [临时提成设置]")); }
    RuleItem item;
};

TEST_F(Rules, TheListStartsWithTheItemsRulesAndAddingATypeReplacesIt) {
    EXPECT_EQ(item.name, u("中式按摩"));
    EXPECT_EQ(item.price, 88.0);
    EXPECT_EQ(listed(), 2);
    // 高级技师 is already listed, so its rule is replaced and the count stays at 2. The empty second
    // value is stored as 0, and the share flag as 提成类别 2 instead of 1.
    EXPECT_EQ(AddRule(*ctx, u("高级技师"), u("0.1"), u(""), true), RuleField::None);
    EXPECT_EQ(listed(), 2);
    EXPECT_EQ(AddRule(*ctx, u("见习技师"), u("5"), u("8"), false), RuleField::None);
    EXPECT_EQ(listed(), 3);
    ASSERT_TRUE(SaveRules(*ctx, item, false));
    EXPECT_EQ(stored("004"),
              QStringList({u("按摩服务 初级技师 10 15 1"), u("按摩服务 高级技师 0.1 0 2"),
                           u("按摩服务 见习技师 5 8 1")}));
    // With the last argument of SaveRules false, another item of the same category keeps its own
    // two rules.
    EXPECT_EQ(stored("005").size(), 2);
}

TEST_F(Rules, ForTheWholeCategoryEveryItemGetsTheEditedSet) {
    // Deleting from the working list leaves one rule, which must replace the two-rule sets of the
    // category's items and not be merged into them.
    exec(u("DELETE FROM [临时提成设置] WHERE [技师类型]='初级技师'"));
    ASSERT_TRUE(SaveRules(*ctx, item, true));
    for (const char* code : {"004", "005", "006"})
        EXPECT_EQ(stored(code), QStringList{u("按摩服务 高级技师 15 20 1")}) << code;
    EXPECT_EQ(stored("001").size(), 2);
}

struct BadRule {
    const char* type;
    const char* rotation;
    const char* request;
    // True makes the two values shares, which may not exceed 1; false makes them amounts, so 5 and
    // 8 are accepted above.
    bool share;
    RuleField field;
    const char* message;
};
class BadRules : public Rules, public ::testing::WithParamInterface<BadRule> {};

TEST_P(BadRules, AreRefused) {
    const BadRule c = GetParam();
    EXPECT_EQ(AddRule(*ctx, u(c.type), u(c.rotation), u(c.request), c.share), c.field);
    EXPECT_EQ(prompter.last(), u(c.message));
    // A refused rule must leave the working list as it was loaded.
    EXPECT_EQ(listed(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRules,
    ::testing::Values(BadRule{" ", "1", "1", false, RuleField::Type, "技师类型不能为空！"},
                      BadRule{"见习技师", "1.2", "0", true, RuleField::Rotation,
                              "不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！"},
                      BadRule{"见习技师", "0.5", "2", true, RuleField::Request,
                              "不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！"},
                      BadRule{"见习技师", "1..2", "0", false, RuleField::Rotation,
                              "提成数值不正确，请输入不小于0的数字！"}));

TEST_F(Rules, SavingAnEmptyListAsksFirst) {
    exec(u("DELETE FROM [临时提成设置]"));
    // The refusal covers one question only: the first save stops and keeps both stored rules, the
    // second goes through and removes them.
    prompter.answer(false);
    EXPECT_FALSE(SaveRules(*ctx, item, false));
    EXPECT_EQ(prompter.last(), emptyRulesQuestion);
    EXPECT_EQ(stored("004").size(), 2);
    EXPECT_TRUE(SaveRules(*ctx, item, false));
    EXPECT_TRUE(stored("004").isEmpty());
}

TEST_F(Rules, AnItemHasOneRulePerTechnicianType) {
    // The insert goes straight to the table, so it is the database itself that must refuse a
    // second rule for 004 and 初级技师.
    EXPECT_THROW(exec(u("INSERT INTO [提成设置] ([项目类别], [项目编码], [技师类型], [轮单提成], "
                        "[点单提成], [提成类别]) VALUES ('按摩服务', '004', '初级技师', 1, 1, 1)")),
                 DbError);
}

}  // namespace
