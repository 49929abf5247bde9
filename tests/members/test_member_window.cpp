/*
 * Checks the member window's logic, ThyglLogic, without any widgets. Each test puts rows in the
 * test database, opens the logic, runs its queries or a deletion, and then reads the outcome from
 * the data module's datasets, the prompter's last message or the tables. The datasets from dm()
 * are shared by the logic and the assertions, so a check sees what the latest query left loaded,
 * and the order of calls inside a test matters. The dates turn on 2026-12-20, the day the tests
 * treat as today.
 */
#include "MembersTest.h"

#include "members/hyglLogic.h"

using namespace lanxi;
using namespace lanxi::test;

class MemberWindow : public MembersTest {
protected:
    // Walks the shared dataset from its first row and leaves the cursor past the last one. The
    // names come out in row order, so a comparison checks the sorting as well as the content.
    QStringList names(Dataset& ds, const QString& column = "会员姓名") {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) out << ds.text(column);
        return out;
    }
    // The table name is joined into the SQL because a bound parameter can stand only for a value;
    // the member number is bound.
    int count(const QString& table, const QString& number) {
        return scalar("SELECT count(*) FROM [" + table + "] WHERE [会员编号]=:n", {{"n", number}})
            .toInt();
    }
    // Every row gets the same 手牌号 and 消费金额, so rows differ only in bill, member, state and time,
    // which are what the settlement page selects and sorts by.
    void settlement(const QString& bill, const QString& number, const QString& name,
                    const QString& state, const QDateTime& at) {
        exec(
            "INSERT INTO [结帐状态] "
            "([会员编号],[会员姓名],[帐单号],[手牌号],[消费金额],[结算时间],[结算状态]) "
            "VALUES (:n,:m,:b,'101',10,:t,:s)",
            {{"n", number}, {"m", name}, {"b", bill}, {"t", at}, {"s", state}});
    }
};

// The same logic object is refused first and let in later, once the right has been inserted. The
// right must therefore be looked up at each open(), not remembered from the construction or from
// the refusal.
TEST_F(MemberWindow, NeedsTheRightAndOpensEachPageOnItsPresetRange) {
    session.currentOperator = "小王";
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('小王','')");
    ThyglLogic w(ctx());
    EXPECT_FALSE(w.open());
    EXPECT_EQ(prompter.last(), "对不起，您无权进行会员管理！");
    EXPECT_FALSE(dm().ADODS_hyxx.isOpen());

    exec(
        "INSERT INTO [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
        "VALUES ('小王','会员技师','会员管理',1)");
    addMember("M1", "甲");
    // Two recharges one second apart on either side of the month's start: 2026-12-01 00:00:00
    // belongs to the preset range, 2026-11-30 23:59:59 does not. The count of 1 further down shows
    // that the lower end is included.
    exec(
        "INSERT INTO [会员充值] ([会员编号],[会员姓名],[充值时间],[本次充值金额]) VALUES "
        "('M1','甲','2026-12-01 00:00:00',100), ('M1','甲','2026-11-30 23:59:59',50)");
    settlement("ZD1", "M1", "甲", "已结帐", QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    settlement("ZD2", "M1", "甲", "已结帐", QDateTime(QDate(2026, 12, 20), QTime(8, 0)));
    // The dataset is now open with recharges the window never asked for. isRead() must still say
    // false for that page, so an open dataset alone cannot count as a page that was read, and
    // openPage() has to replace these rows with the month's.
    dm().ADODS_hycz.open();  // read elsewhere over the whole history
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.levelFilterItems(), QStringList({"所有等级", "普通会员", "金卡会员"}));
    EXPECT_EQ(dm().ADODS_hyxx.recordCount(), 1);
    // the history pages are read when shown, not on opening
    for (HistoryPage p : {HistoryPage::Settlements, HistoryPage::Transfers, HistoryPage::Recharges,
                          HistoryPage::Exchanges})
        EXPECT_FALSE(w.isRead(p)) << int(p);
    w.openPage(HistoryPage::Settlements);
    EXPECT_EQ(names(dm().ADODS_hyxf, "帐单号"), QStringList({"ZD2"}));  // today, as its fields show
    EXPECT_FALSE(w.isRead(HistoryPage::Recharges));
    w.openPage(HistoryPage::Recharges);
    EXPECT_EQ(dm().ADODS_hycz.recordCount(), 1);  // the others from the 1st of the month
    EXPECT_EQ(w.presetRange(HistoryPage::Exchanges).from.date(), QDate(2026, 12, 1));
    // Other code uses the same dataset, so closing has to leave it neither open nor filtered; a
    // filter left behind would hide rows from the next reader.
    w.close();
    EXPECT_FALSE(dm().ADODS_hycz.isOpen());
    EXPECT_FALSE(dm().ADODS_hycz.isFiltered());
}

// One search: the typed text, the chosen level and the names expected. The names are compared in
// list order, which in these cases runs from M1 to M9.
struct NameCase {
    const char* typed;
    const char* level;
    QStringList found;
};

class MemberListFilter : public MemberWindow, public ::testing::WithParamInterface<NameCase> {};

TEST_P(MemberListFilter, MatchesTheTypedTextLiterally) {
    // Names with a character that SQL or a filter could treat specially stand beside plain
    // neighbours. If _ worked as a wildcard it would match every name here instead of a_b alone,
    // and an unescaped ' would break a statement built from text.
    const QStringList all = {"O'Brien", "OBrien", "张%三", "张三",  "a_b",
                             "ab",      "星*号",  "[x]",   "\"引\""};
    // Levels alternate by number: odd ones are 普通会员, even ones 金卡会员. 张%三 is M3 and 张三 is M4, so
    // searching 张 among 金卡会员 finds 张三 alone.
    int i = 0;
    for (const QString& n : all) {
        ++i;
        addMember(QString("M%1").arg(i), n,
                  {{"hydj", i % 2 ? QString("普通会员") : QString("金卡会员")}});
    }
    ThyglLogic w(ctx());
    ASSERT_TRUE(w.open());
    w.queryMembers(GetParam().typed, GetParam().level);
    EXPECT_EQ(names(dm().ADODS_hyxx), GetParam().found);
}

// The case typed as a blank and % finds 张%三, so blanks around the text are dropped before
// matching. The case of two blanks leaves no text to match, yet the level still applies and gives
// the five odd-numbered members.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberListFilter,
    ::testing::Values(
        NameCase{"'", "所有等级", {"O'Brien"}}, NameCase{" %", "所有等级", {"张%三"}},
        NameCase{"_", "所有等级", {"a_b"}}, NameCase{"*", "所有等级", {"星*号"}},
        NameCase{"[", "所有等级", {"[x]"}}, NameCase{"\"", "所有等级", {"\"引\""}},
        NameCase{"Brien", "所有等级", {"O'Brien", "OBrien"}}, NameCase{"张", "金卡会员", {"张三"}},
        NameCase{"  ", "普通会员", {"O'Brien", "张%三", "a_b", "星*号", "\"引\""}},
        NameCase{"",
                 "所有等级",
                 {"O'Brien", "OBrien", "张%三", "张三", "a_b", "ab", "星*号", "[x]", "\"引\""}}));

// A venue's long member list opens on its first page; the search and the level reach the
// members past it.
TEST_F(MemberWindow, TheListOpensOnItsFirstPageAndTheSearchReachesEveryMember) {
    // Taken from the class, so the test still holds when the page size changes.
    const int page = ThyglLogic::memberListPage;
    // The last ten members added are 金卡会员 and the seventh of them is 末尾. The name search thus has
    // one match and the level search ten, whatever the page size is.
    for (int i = 1; i <= page + 10; ++i)
        addMember(QString("M%1").arg(i), i == page + 7 ? QString("末尾") : QString("会员%1").arg(i),
                  {{"hydj", i > page ? QString("金卡会员") : QString("普通会员")}});
    ThyglLogic w(ctx());
    ASSERT_TRUE(w.open());
    Dataset& list = dm().ADODS_hyxx;
    EXPECT_EQ(list.recordCount(), page);
    EXPECT_TRUE(list.canFetchMore());
    w.queryMembers("末尾", "所有等级");
    EXPECT_EQ(names(list), QStringList({"末尾"}));
    w.queryMembers("", "金卡会员");
    EXPECT_EQ(list.recordCount(), 10);
    // A new query starts again from one page. fetchMore() then adds to the rows already loaded
    // instead of replacing them, which is why the count reaches page + 10.
    w.queryMembers("", "所有等级");
    list.fetchMore();
    EXPECT_EQ(list.recordCount(), page + 10);
    EXPECT_FALSE(list.canFetchMore());
    w.close();
    EXPECT_FALSE(list.isOpen());
    list.open();  // the data module's own statement again: the whole list
    // All page + 10 rows arrive without fetchMore(), so neither the page limit nor a search
    // condition may outlive close().
    EXPECT_EQ(list.recordCount(), page + 10);
    list.close();
}

// Deleting a member never changes the takings of past days: receipts, recharges, transfers
// and exchanges keep the member's number.
TEST_F(MemberWindow, DeleteAsksThenRemovesOnlyTheMemberAndKeepsItsRecordsAndReceipts) {
    addMember("M1", "甲");
    addMember("M2", "乙");
    // Both members get one row in each of the five tables. A count of 1 afterwards shows for M1
    // that its record was kept, and for M2 that nothing of it was touched.
    for (const QString& n : {QString("M1"), QString("M2")}) {
        exec("INSERT INTO [会员充值] ([会员编号],[充值时间]) VALUES (:n,'2026-12-01 10:00:00')",
             {{"n", n}});
        exec("INSERT INTO [会员转帐] ([会员编号],[转帐时间]) VALUES (:n,'2026-12-01 10:00:00')",
             {{"n", n}});
        exec("INSERT INTO [结帐单] ([帐单号],[会员编号]) VALUES (:b,:n)",
             {{"b", QString("ZD-" + n)}, {"n", n}});
        exec("INSERT INTO [兑换商品记录] ([会员编号],[兑换时间]) VALUES (:n,'2026-12-01 10:00:00')",
             {{"n", n}});
        settlement("ZD-" + n, n, "x", "已结帐", QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    }
    const QStringList tables = {"会员充值", "会员转帐", "结帐单", "结帐状态", "兑换商品记录"};
    ThyglLogic w(ctx());
    ASSERT_TRUE(w.open());
    // Gives the deletion a history page that has been read, so the refresh afterwards has one to
    // read again while the recharges stay unread.
    w.openPage(HistoryPage::Settlements);

    prompter.answer(false);
    EXPECT_FALSE(w.deleteMember("M1"));
    EXPECT_EQ(prompter.last(), "删除后将不能恢复，真的要删除？");
    EXPECT_EQ(count("会员信息", "M1"), 1);

    // The false answer covered one question; this call goes ahead without another answer being
    // set.
    EXPECT_TRUE(w.deleteMember("M1"));
    EXPECT_EQ(count("会员信息", "M1"), 0);
    for (const QString& t : tables) {
        EXPECT_EQ(count(t, "M1"), 1) << t.toStdString();
        EXPECT_EQ(count(t, "M2"), 1) << t.toStdString();
    }
    EXPECT_EQ(names(dm().ADODS_hyxx, "会员编号"), QStringList({"M2"}));
    // The settlement page still lists both receipts, the deleted member's included.
    EXPECT_EQ(dm().ADODS_hyxf.recordCount(), 2);
    EXPECT_FALSE(w.isRead(HistoryPage::Recharges));  // a page not shown is not read by the refresh
}

// A card that still holds money is deleted only after a question naming the balance, and
// only while the balance is still the one named.
TEST_F(MemberWindow, DeletingACardWithMoneyNamesTheBalanceAndStopsWhenItChanged) {
    addMember("M1", "甲", {{"lx", QString("储值卡")}});
    // Without a WHERE this sets every member's balance; M1 is the only one here.
    exec("UPDATE [会员信息] SET [储值卡余额]=120.5");
    ThyglLogic w(ctx());
    ASSERT_TRUE(w.open());
    prompter.answer(false);
    EXPECT_FALSE(w.deleteMember("M1"));
    EXPECT_EQ(prompter.last(), "该会员的储值卡内还有余额120.50元，删除后将不能恢复，真的要删除？");

    // another station spends from the card while the question is open
    auto other = m_db->openAnother();
    // Runs on a second connection between the question and the deletion. The question named 120.50
    // but the card now holds 100.50, so the deletion must compare the two and refuse; otherwise it
    // would remove a card whose balance nobody had confirmed.
    interrupting.meanwhile = [&] {
        other->run("UPDATE [会员信息] SET [储值卡余额]=[储值卡余额]-20");
    };
    EXPECT_FALSE(ThyglLogic(interruptedCtx()).deleteMember("M1"));
    EXPECT_EQ(prompter.last(), "该会员的储值卡余额已经变动，请重新查看后再删除！");
    EXPECT_EQ(count("会员信息", "M1"), 1);

    // Asked again, the question names the balance as it is now: 120.50 - 20 = 100.50.
    prompter.answer(true);
    EXPECT_TRUE(w.deleteMember("M1"));
    EXPECT_EQ(prompter.last(), "该会员的储值卡内还有余额100.50元，删除后将不能恢复，真的要删除？");
    EXPECT_EQ(count("会员信息", "M1"), 0);
}

TEST_F(MemberWindow, SettlementPageFiltersByKindAndByTimeRangeAndName) {
    const QDate today(2026, 12, 20);
    // Times sit on the edges of the day: ZD1 at its first second, ZD2 at its last, ZD3 at the
    // first second of tomorrow and ZD4 at the last of yesterday. A bound that is off by one second
    // changes the list.
    settlement("ZD1", "M1", "张'三", "已结帐", QDateTime(today, QTime(0, 0, 0)));
    settlement("ZD2", "M2", "李四", "挂帐", QDateTime(today, QTime(23, 59, 59)));
    settlement("ZD3", "M1", "张'三", "充值卡充值", QDateTime(today.addDays(1), QTime(0, 0, 0)));
    settlement("ZD4", "M2", "李四", "免费", QDateTime(today.addDays(-1), QTime(23, 59, 59)));
    settlement("ZD5", "*", "", "已结帐", QDateTime(today, QTime(12, 0, 0)));  // not a member
    ThyglLogic w(ctx());
    ASSERT_TRUE(w.open());
    Dataset& ds = dm().ADODS_hyxf;
    // a filter chosen before the page was read reads today's settlements first
    w.filterSettlements(SettlementFilter::Hung);
    EXPECT_EQ(names(ds, "帐单号"), QStringList({"ZD2"}));
    w.close();
    ASSERT_TRUE(w.open());
    w.openPage(HistoryPage::Settlements);
    EXPECT_EQ(names(ds, "帐单号"), QStringList({"ZD2", "ZD1"}));  // today's, newest first

    ASSERT_TRUE(w.querySettlements(Period::day(today), ""));
    EXPECT_EQ(names(ds, "帐单号"), QStringList({"ZD2", "ZD1"}));  // both ends included
    // The quote is searched for as text and matches 张'三 only.
    ASSERT_TRUE(w.querySettlements(Period::day(today), "'"));
    EXPECT_EQ(names(ds, "帐单号"), QStringList({"ZD1"}));
    EXPECT_TRUE(w.openSettledItems());
    EXPECT_TRUE(dm().ADOQ_grxfmx.isOpen());
    // Three days bring in ZD3 and ZD4 at the two ends of the newest-first order; ZD5 stays out
    // although its time fits.
    ASSERT_TRUE(w.querySettlements(Period::ofDays(today.addDays(-1), today.addDays(1)), ""));
    EXPECT_EQ(names(ds, "帐单号"), QStringList({"ZD3", "ZD2", "ZD1", "ZD4"}));

    // Each kind replaces the one before it within the queried range. If the filters added up, Hung
    // after Recharge would give an empty list instead of ZD2.
    w.filterSettlements(SettlementFilter::Recharge);
    EXPECT_EQ(names(ds, "帐单号"), QStringList({"ZD3"}));
    w.filterSettlements(SettlementFilter::Hung);
    EXPECT_EQ(names(ds, "帐单号"), QStringList({"ZD2"}));
    w.filterSettlements(SettlementFilter::Voided);
    EXPECT_FALSE(w.openSettledItems());  // nothing on an empty list
    // Refreshing drops the kind but keeps the three-day range, so the four rows return.
    w.refreshSettlements();
    EXPECT_EQ(ds.recordCount(), 4);

    // QTime() is a null time, so the range is refused with a message and the four rows loaded
    // before stay as they are.
    EXPECT_FALSE(w.querySettlements(Period::ofBoxes(today, QTime(), today, QTime(1, 0)), ""));
    EXPECT_EQ(prompter.last(), "请输入正确的日期和时间！");
    EXPECT_EQ(ds.recordCount(), 4);
    // an end before the start is not refused: the page reads nothing
    ASSERT_TRUE(w.querySettlements(Period::ofDays(today, today.addDays(-1)), ""));
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(MemberWindow, TransferPageFiltersByKind) {
    // Two transfers fall in December and one in November. Kind 1 selects 转出, kind 2 selects 转入,
    // and kind 0 does not restrict the kind.
    exec(
        "INSERT INTO [会员转帐] ([会员编号],[会员姓名],[转帐类型],[转帐金额],[转帐时间]) VALUES "
        "('M1','甲','转出',10,'2026-12-05 10:00:00'), ('M2','乙','转入',10,'2026-12-05 10:00:00'), "
        "('M1','甲','转出',20,'2026-11-05 10:00:00')");
    ThyglLogic w(ctx());
    ASSERT_TRUE(w.open());
    const Period month = Period::monthTo(QDate(2026, 12, 20));
    Dataset& ds = dm().ADODS_hyzz;
    w.openPage(HistoryPage::Transfers);
    EXPECT_EQ(ds.recordCount(), 2);
    ASSERT_TRUE(w.queryTransfers(month, 1, ""));
    EXPECT_EQ(names(ds), QStringList({"甲"}));
    ASSERT_TRUE(w.queryTransfers(month, 2, ""));
    EXPECT_EQ(names(ds), QStringList({"乙"}));
    // monthTo() starts at the first of the given day's month, so this covers November and finds
    // the transfer of 20, not 甲's December one.
    ASSERT_TRUE(w.queryTransfers(Period::monthTo(QDate(2026, 11, 30)), 0, "甲"));
    EXPECT_EQ(ds.recordCount(), 1);
}
