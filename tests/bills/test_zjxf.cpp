/*
 * Checks what booking an item, giving one away and opening the consumption window write to the
 * database, and what they say when they refuse. The Consumption fixture opens one bill for tags
 * 101 and 102 and points target at tag 101. A test then calls add() or GiveItemFree() and reads
 * the tables back with SQL: 顾客消费 for items, 顾客开单 for each tag's total, 新增消费 for the ticket of the
 * current visit, and 员工提成 for commissions. The scripted prompter and the chooser stand in for the
 * user, so answers and the technician choice must be set before the call they affect.
 */
#include "BillsTest.h"

#include "app/OpenBill.h"
#include "bills/lbdjLogic.h"
#include "bills/zjxfLogic.h"
#include "db/Money.h"

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

// Base of the database tests here. The parameterised fixtures add nothing but their case type, so
// a change to SetUp or to a helper reaches all of them.
class Consumption : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        // Needs the ctx made by the base SetUp, so that call comes first. A failed ASSERT in SetUp
        // also keeps the test body from running on a bill that was not opened.
        ASSERT_TRUE(OpenTagBills(
            *ctx, {{{u("普通手牌"), u("101")}, {u("普通手牌"), u("102")}}, u("101"), 0, u("")}));
        // The bill number is a literal and has to equal the one OpenTagBills hands out for the
        // first bill; ConsumptionEntry compares the two.
        target = {u("101"), u("KD202612200001")};
        // Drops the changes recorded while opening the tags, so that a test can compare the whole
        // list with what its own booking caused.
        board.changes.clear();
    }
    // Takes name and price from the catalogue, so tests work with the seeded prices. The check is
    // an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    PickedItem goods(const char* code) {
        Query q(db(), u("SELECT [项目名称],[预设单价] FROM [商品信息] WHERE [项目编码]=:c"));
        q.bind("c", u(code));
        q.exec();
        EXPECT_TRUE(q.next());
        return {u(code), q.text("项目名称"), q.decimal("预设单价")};
    }
    // The quantity stays text, as a user would type it, so parsing and rounding are part of what
    // is tested.
    bool add(const PickedItem& item, const char* quantity = "1") {
        return AddItem(*ctx, target, item, u(quantity), chooser);
    }
    // Selects by tag alone, which is enough while a tag is on a single bill in the test database.
    double total(const char* tag = "101") {
        return money(u("SELECT [消费金额] FROM [顾客开单] WHERE [手牌号]=:t"), {{"t", u(tag)}});
    }
    // Finds the newest item by its highest number. Call it straight after the booking of interest,
    // because a later insert moves the result.
    qint64 lastItem() { return scalar(u("SELECT max([编号]) FROM [顾客消费]")).toLongLong(); }
    QString techState(const char* no) {
        return text(u("SELECT [当前状态] FROM [技师] WHERE [编号]=:b"), {{"b", u(no)}});
    }

    ConsumptionTarget target;
    // What the chooser will answer. Empty means the user cancelled the choice of technician.
    std::optional<TechnicianChoice> choice;
    QVector<ServiceContext> asked;
    // Captures this and reads choice when it is called, so a test may set choice at any point
    // before booking. The recorded contexts show whether a technician was asked for, and for which
    // item.
    TechnicianChooser chooser = [this](const ServiceContext& s) {
        asked.push_back(s);
        return choice;
    };
};

// When booked is false, amount is not looked at; the test then expects no row and an error prompt.
struct QuantityCase {
    const char* typed;
    double price;
    bool booked;
    double amount;
};
class Quantities : public Consumption, public ::testing::WithParamInterface<QuantityCase> {};

TEST_P(Quantities, AreRoundedToCentsOrRefused) {
    const QuantityCase& c = GetParam();
    // Code and name are fixed while the price comes from the case, so prices the catalogue does
    // not hold, such as 0.125, can be tried.
    const bool ok = add({u("103"), u("红茶"), c.price}, c.typed);
    EXPECT_EQ(ok, c.booked);
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='红茶'")),
              c.booked ? 1 : 0);
    // The bill is new and this is its one item, so the item row, the ticket row and the tag's
    // total must all show the same amount.
    if (c.booked) {
        EXPECT_DOUBLE_EQ(money(u("SELECT [消费金额] FROM [顾客消费] WHERE [消费项目]='红茶'")),
                         c.amount);
        EXPECT_DOUBLE_EQ(money(u("SELECT [金额] FROM [新增消费]")), c.amount);
        EXPECT_DOUBLE_EQ(total(), c.amount);
    } else {
        // Checks the kind of prompt, so a refusal cannot pass as a question that was answered with
        // no.
        EXPECT_EQ(prompter.lastKind(), u("error"));
    }
}

// 3 × 0.125 is 0.375 and is booked as 0.38. 99999 × 1e6 is refused although both factors are
// well-formed numbers. 0.005 is refused too, even though 0.005 × 18 would give a positive amount
// of 0.09.
INSTANTIATE_TEST_SUITE_P(
    Typed, Quantities,
    ::testing::Values(QuantityCase{.typed = "2.5", .price = 18, .booked = true, .amount = 45},
                      QuantityCase{.typed = "3", .price = 0.125, .booked = true, .amount = 0.38},
                      QuantityCase{.typed = "", .price = 18, .booked = false, .amount = 0},
                      QuantityCase{.typed = "abc", .price = 18, .booked = false, .amount = 0},
                      QuantityCase{.typed = "-1", .price = 18, .booked = false, .amount = 0},
                      QuantityCase{.typed = "1e12", .price = 18, .booked = false, .amount = 0},
                      QuantityCase{.typed = "99999", .price = 1e6, .booked = false, .amount = 0},
                      QuantityCase{.typed = "0.005", .price = 18, .booked = false, .amount = 0}));

TEST_F(Consumption, AnEmptiedQuantityIsRefusedNotBookedAtZero) {
    // The input is one space, yet the message shows nothing between its quotation marks: the text
    // is trimmed before it is judged and quoted.
    EXPECT_FALSE(add(goods("103"), " "));
    EXPECT_EQ(prompter.texts(), QStringList{u("消费数量“”不是有效的数字！")});
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 0);
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费]")), 0);
}

// The name becomes the suffix of the test name, so it must be unique and made of ASCII letters,
// digits or underscores. The answer matters only in cases where a question is asked.
struct StockCase {
    const char* name;
    const char* code;
    const char* quantity;
    bool answer;
    const char* question;  // "" when none is asked
    bool booked;
    // Already on open bills (another tag's, a return, a gift) before this booking.
    QVector<std::pair<const char*, double>> onOpenBills = {};
};
class StockCheck : public Consumption, public ::testing::WithParamInterface<StockCase> {};

TEST_P(StockCheck, AQuantityAboveTheStockOfStockedGoodsAsksFirst) {
    const StockCase& c = GetParam();
    exec(u("UPDATE [商品信息] SET [进货标记]='否' WHERE [项目编码]='103'"));  // stock not kept
    // The rows go to tag 102 of the open bill, while the booking is for tag 101. Goods ordered by
    // another tag therefore have to count against the stock.
    for (const auto& [item, quantity] : c.onOpenBills)
        exec(u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],"
               "[消费数量],[消费金额]) VALUES ('KD202612200001','102',:xm,1,1,:sl,:sl)"),
             {{"xm", u(item)}, {"sl", quantity}});
    // Counted after the rows above are in, so that the later comparison measures this booking
    // alone.
    const int before = count(u("SELECT count(*) FROM [顾客消费]"));
    prompter.answer(c.answer);
    EXPECT_EQ(add(goods(c.code), c.quantity), c.booked);
    // Compares the full list of prompts, so an extra message fails the test as much as a missing
    // one.
    EXPECT_EQ(prompter.texts(),
              u(c.question).isEmpty() ? QStringList() : QStringList{u(c.question)});
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), before + (c.booked ? 1 : 0));
    // booking never touches the stock: checkout lowers it
    EXPECT_EQ(money(u("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='101'")), 200);
}

// The question comes when the quantity is above what is left, not when it equals it. In
// LeftAfterOpenBills, 148 + 3 - 1 = 150 are taken, with gifts added, returns subtracted and the
// 500 of another item ignored; 50 remain, so 60 asks. In AllThatIsLeft the same 150 are taken and
// 50 passes without a question.
INSTANTIATE_TEST_SUITE_P(
    Quantities, StockCheck,
    ::testing::Values(
        StockCase{.name = "AboveCancelled",
                  .code = "101",
                  .quantity = "1000",
                  .answer = false,
                  .question = "库存不足，当前库存200，是否继续？",
                  .booked = false},
        StockCase{.name = "AboveConfirmed",
                  .code = "101",
                  .quantity = "200.5",
                  .answer = true,
                  .question = "库存不足，当前库存200，是否继续？",
                  .booked = true},
        StockCase{.name = "AllOfIt",
                  .code = "101",
                  .quantity = "200",
                  .answer = false,
                  .question = "",
                  .booked = true},
        StockCase{
            .name = "LeftAfterOpenBills",
            .code = "101",
            .quantity = "60",
            .answer = false,
            .question = "库存不足，当前库存200，未结帐单已点150，是否继续？",
            .booked = false,
            .onOpenBills = {{"矿泉水", 148}, {"矿泉水(赠)", 3}, {"矿泉水(退)", -1}, {"可乐", 500}}},
        StockCase{.name = "AllThatIsLeft",
                  .code = "101",
                  .quantity = "50",
                  .answer = false,
                  .question = "",
                  .booked = true,
                  .onOpenBills = {{"矿泉水", 150}}},
        StockCase{.name = "NotStocked",
                  .code = "103",
                  .quantity = "1000",
                  .answer = false,
                  .question = "",
                  .booked = true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consumption, EachAdditionIsItsOwnRowAndTheTotalFollows) {
    ASSERT_TRUE(add(goods("101"), "2"));
    ASSERT_TRUE(add(goods("101"), "1"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='矿泉水'")), 2);
    // 2 × 5 + 1 × 5 = 15.
    EXPECT_EQ(total(), 15);
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费]")), 2);
    EXPECT_EQ(text(u("SELECT [计费方式] FROM [顾客消费] WHERE [消费项目]='矿泉水'")),
              u("预设单价"));
    EXPECT_TRUE(asked.isEmpty());  // goods need no technician
    // An empty item means nothing was picked in the catalogue; it is refused with a message before
    // any quantity could matter.
    EXPECT_FALSE(AddItem(*ctx, target, std::nullopt, u("1"), chooser));
    EXPECT_EQ(prompter.last(), u("请点击选择消费商品！"));
}

// The total goes up by the item in cents; a total that is empty or not whole cents (written by
// hand, or by an older program) is worked out again from the items instead.
TEST_F(Consumption, TheTotalFollowsTheItemsEvenWhenItWasNotWholeCents) {
    ASSERT_TRUE(add(goods("101"), "2"));
    // Adding 5 to this value would give 8.333. The expected 15 can only come from summing the
    // items again, 10 + 5.
    exec(u("UPDATE [顾客开单] SET [消费金额]=3.333 WHERE [手牌号]='101'"));
    ASSERT_TRUE(add(goods("101"), "1"));
    EXPECT_EQ(total(), 15);
    // With NULL there is nothing to add to, so the sum is taken over four bottles at 5.
    exec(u("UPDATE [顾客开单] SET [消费金额]=NULL WHERE [手牌号]='101'"));
    ASSERT_TRUE(add(goods("101"), "1"));
    EXPECT_EQ(total(), 20);
    // Totals are kept per tag, so working out 101 again must leave 102 on the same bill alone.
    EXPECT_EQ(total("102"), 0);
}

TEST_F(Consumption, AServiceIsBookedWithItsTechnicianCommissionReminderAndBusyState) {
    // Removes the seeded rules, so the rates checked below can only come from the one inserted
    // next.
    exec(u("DELETE FROM [提成设置]"));
    exec(
        u("INSERT INTO [提成设置] "
          "([项目类别],[项目编码],[技师类型],[轮单提成],[点单提成],[提成类别]) VALUES "
          "('足疗服务','001','初级技师',12,20,1)"));
    // This choice must lead to the 点单 rate of 20, not the 轮单 rate of 12, and to a reminder after
    // 45 minutes.
    choice = TechnicianChoice{u("01"), false, u("45"), true};
    ASSERT_TRUE(add(goods("001"), "2"));
    // One booking asks for one technician, whatever the quantity.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].itemName, u("足疗"));
    EXPECT_EQ(asked[0].category, u("足疗服务"));
    // The commission and the reminder both refer back to the item through this number.
    const qint64 id = lastItem();
    EXPECT_EQ(text(u("SELECT [服务生] FROM [顾客消费] WHERE [编号]=:i"), {{"i", id}}), u("李芳"));
    // 2 × 68 = 136.
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客消费] WHERE [编号]=:i"), {{"i", id}}), 136);
    EXPECT_EQ(total(), 136);
    Query c(db(), u("SELECT * FROM [员工提成]"));
    c.exec();
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.integer("标记编号"), id);
    EXPECT_EQ(c.text("技师编号"), u("01"));
    EXPECT_EQ(c.decimal("提成比例"), 20);  // 点单
    EXPECT_EQ(c.text("提成类型"), u("点单"));
    EXPECT_EQ(c.integer("提成类别"), 1);
    EXPECT_EQ(c.decimal("数量"), 2);
    // The commission row keeps price and quantity apart: 68 here with the 2 above, not the 136 of
    // the item.
    EXPECT_EQ(c.decimal("消费金额"), 68);  // the unit price
    EXPECT_EQ(c.text("帐单号"), u("KD202612200001"));
    EXPECT_EQ(techState("01"), u("忙"));
    // The text starts with the tag and names the category, not the item. The BusyTechnician cases
    // write the same form to say which guest a technician is with.
    EXPECT_EQ(text(u("SELECT [当前服务对象] FROM [技师] WHERE [编号]='01'")),
              u("正在为101:做足疗服务"));
    EXPECT_EQ(text(u("SELECT [提醒内容] FROM [技师提醒]")), u("101:足疗 已计时45分钟！服务生:01"));
    // 45 minutes after the test clock's 14:00.
    EXPECT_EQ(text(u("SELECT [提醒时间] FROM [技师提醒]")), u("14:45:00"));
    EXPECT_EQ(scalar(u("SELECT [消费编号] FROM [技师提醒]")).toLongLong(), id);
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费] WHERE [消费项目]='足疗'")), 1);
}

TEST_F(Consumption, WithoutARuleTheCommissionIsRateZeroKindOne) {
    exec(u("DELETE FROM [提成设置]"));
    // Gives a number and leaves the other fields at their defaults, which must result in 轮单 and no
    // reminder.
    choice = TechnicianChoice{u("02")};
    // Turns the tracking of technician states off, so booking must leave the technician at 闲.
    exec(u("UPDATE [技师状态] SET [启用状态]=0"));
    ASSERT_TRUE(add(goods("004")));
    EXPECT_EQ(money(u("SELECT [提成比例] FROM [员工提成]")), 0);
    // The helper returns the first value of the query. There is no count(*) in it, so this reads
    // the kind itself and not a number of rows.
    EXPECT_EQ(count(u("SELECT [提成类别] FROM [员工提成]")), 1);
    EXPECT_EQ(text(u("SELECT [提成类型] FROM [员工提成]")), u("轮单"));
    EXPECT_EQ(techState("02"), u("闲"));  // states not tracked
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师提醒]")), 0);
}

TEST_F(Consumption, CancellingTheTechnicianBooksNothing) {
    // An empty choice is how the chooser reports a cancel. The booking must then stop before it
    // writes the item or its ticket row.
    choice.reset();
    EXPECT_FALSE(add(goods("001")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 0);
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费]")), 0);
}

// servingTag is the guest the technician is already with; the booking itself is made for tag 101.
struct BusyCase {
    const char* name;
    const char* state;
    bool continuous;
    const char* servingTag;
    bool accepted;
};
class BusyTechnician : public Consumption, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyTechnician, IsTakenOnlyForTheSameGuestWithContinuousService) {
    const BusyCase& c = GetParam();
    exec(u("UPDATE [技师状态] SET [连续服务]=:c"), {{"c", c.continuous}});
    // The running service is 修脚服务 while the booking is for 足疗服务, so the accepted case shows that
    // the tag has to match and the category does not.
    exec(u("UPDATE [技师] SET [当前状态]=:s, [当前服务对象]=:o WHERE [编号]='01'"),
         {{"s", u(c.state)}, {"o", QString(u("正在为") + u(c.servingTag) + u(":做修脚服务"))}});
    // The chooser hands back 01 without looking at the state, so the refusal has to come from
    // AddItem.
    choice = TechnicianChoice{u("01")};
    EXPECT_EQ(add(goods("001")), c.accepted);
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), c.accepted ? 1 : 0);
    EXPECT_EQ(count(u("SELECT count(*) FROM [员工提成]")), c.accepted ? 1 : 0);
    if (!c.accepted) {
        EXPECT_EQ(prompter.last(), technicianRefusedMessage);
    }
}

// Only 忙 with the same tag and continuous service on is accepted. 停工 and the unlisted state 请假 are
// refused although tag and setting would fit, so an unknown state does not count as available.
INSTANTIATE_TEST_SUITE_P(States, BusyTechnician,
                         ::testing::Values(BusyCase{.name = "SameGuestContinuous",
                                                    .state = "忙",
                                                    .continuous = true,
                                                    .servingTag = "101",
                                                    .accepted = true},
                                           BusyCase{.name = "OtherGuestContinuous",
                                                    .state = "忙",
                                                    .continuous = true,
                                                    .servingTag = "102",
                                                    .accepted = false},
                                           BusyCase{.name = "SameGuestNoContinuous",
                                                    .state = "忙",
                                                    .continuous = false,
                                                    .servingTag = "101",
                                                    .accepted = false},
                                           BusyCase{.name = "OffWork",
                                                    .state = "停工",
                                                    .continuous = true,
                                                    .servingTag = "101",
                                                    .accepted = false},
                                           BusyCase{.name = "UnknownState",
                                                    .state = "请假",
                                                    .continuous = true,
                                                    .servingTag = "101",
                                                    .accepted = false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consumption, ATechnicianTakenByAnotherStationAfterTheCheckIsRefusedAtTheWrite) {
    choice = TechnicianChoice{u("01")};
    // Plays the other station inside the chooser, which runs after the user starts the booking and
    // before anything is written. That puts the change exactly between the check and the write.
    TechnicianChooser pickThenLose = [&](const ServiceContext& s) {
        EXPECT_TRUE(technicianAvailable(*ctx, s, u("01")));  // the window's check passes
        // A second connection to the same database, so the update arrives as it would from another
        // station.
        auto other = m_db->openAnother();                    // then another station books her
        Query q(*other, u("UPDATE [技师] SET [当前状态]='忙', "
                          "[当前服务对象]='正在为102:做足疗服务' WHERE [编号]='01'"));
        q.exec();
        return choice;
    };
    EXPECT_FALSE(AddItem(*ctx, target, goods("001"), u("1"), pickThenLose));
    EXPECT_EQ(prompter.last(), technicianRefusedMessage);
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 0);
    // The refused booking must not overwrite what the other station wrote, so she is still with
    // 102.
    EXPECT_EQ(text(u("SELECT [当前服务对象] FROM [技师] WHERE [编号]='01'")),
              u("正在为102:做足疗服务"));
}

TEST_F(Consumption, GivingAwayKeepsTheQuantityAndClearsPriceAmountAndCommissionBase) {
    choice = TechnicianChoice{u("01")};
    ASSERT_TRUE(add(goods("001"), "2")) << prompter.texts().join(u(" | ")).toStdString();
    const qint64 id = lastItem();
    // No answer was scripted, so this relies on the prompter agreeing to the question by default.
    ASSERT_TRUE(GiveItemFree(*ctx, target, id));
    EXPECT_EQ(prompter.last(), u("赠送此消费项目吗？"));
    Query q(db(), u("SELECT * FROM [顾客消费] WHERE [编号]=:i"));
    q.bind("i", id);
    q.exec();
    ASSERT_TRUE(q.next());
    // The suffix is what marks a gift; GiftRefused shows that a row bearing it cannot be given
    // away again.
    EXPECT_EQ(q.text("消费项目"), u("足疗(赠)"));
    // The quantity has to stay, because StockCheck counts gifts on open bills against the stock.
    EXPECT_EQ(q.decimal("消费数量"), 2);
    EXPECT_EQ(q.decimal("项目单价"), 0);
    EXPECT_EQ(q.decimal("消费金额"), 0);
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [员工提成]")), 0);
    // The ticket row written by the booking must follow the gift: new name, amount zero, same
    // quantity.
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费] WHERE [消费项目]='足疗(赠)' AND [金额]=0 "
                      "AND [数量]=2")),
              1);
}

TEST_F(Consumption, AnItemGivenInTheSameVisitIsOnTheTicketOnceAtZero) {
    // booked in an earlier visit of the window, given away in this one
    ASSERT_TRUE(add(goods("102")));
    // Fetched before the next bookings, which would move lastItem() on.
    const qint64 earlier = lastItem();
    // Entering the window starts a new visit and empties 新增消费. The 可乐 is then on the bill but no
    // longer on the ticket.
    ASSERT_TRUE(prepareConsumption(*ctx, false, u("普通手牌 101")).has_value());
    ASSERT_TRUE(add(goods("201"), "2"));  // 果盘 76.00
    ASSERT_TRUE(add(goods("103")));       // 红茶 18.00
    const qint64 tea = lastItem();
    ASSERT_TRUE(add(goods("202")));  // 瓜子 10.00
    ASSERT_TRUE(GiveItemFree(*ctx, target, tea));
    ASSERT_TRUE(GiveItemFree(*ctx, target, earlier));

    QStringList ticket;
    // Sorting by _seq gives the order in which rows were added, and the expected list depends on
    // it.
    Query q(db(), u("SELECT [消费项目],[数量],[金额] FROM [新增消费] ORDER BY [_seq]"));
    q.exec();
    while (q.next())
        ticket << q.text("消费项目") + u(" ") + QString::number(q.decimal("数量")) + u(" ") +
                      formatMoney(q.decimal("金额"));
    // 红茶 was added in this visit, so its row changes in place between 果盘 and 瓜子. 可乐 had no row
    // left to change and is appended at the end with amount zero.
    EXPECT_EQ(ticket, (QStringList{u("果盘 2 76.00"), u("红茶(赠) 1 0.00"), u("瓜子 1 10.00"),
                                   u("可乐(赠) 1 0.00")}));
    // 76 + 0 + 10 + 0 = 86. The tag's total below agrees, because giving the earlier 可乐 away also
    // took its price off the bill.
    EXPECT_EQ(money(u("SELECT sum([金额]) FROM [新增消费]")), 86);
    EXPECT_EQ(total(), 86);
}

// The quantity is -1 for the returned row, since returns are stored as negative quantities.
struct GiftCase {
    const char* name;
    double quantity;
    const char* message;
};
class GiftRefused : public Consumption, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftRefused, ForRoomsMinimumsReturnsAndGifts) {
    // Written straight into the table, so that a row can already bear a return or gift mark
    // without going through those operations first.
    exec(u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[消费数量],[消费金额]) VALUES "
           "('KD202612200001','101',:n,:q,10)"),
         {{"n", u(GetParam().name)}, {"q", GetParam().quantity}});
    const qint64 id = lastItem();
    // Here the item's own name has no mark; a separate return row of -1 cancels it. The row is
    // inserted after id was read, otherwise lastItem() would have picked the return.
    if (u(GetParam().name) == u("啤酒"))
        exec(
            u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[消费数量]) VALUES "
              "('KD202612200001','101','啤酒(退)',-1)"));
    EXPECT_FALSE(GiveItemFree(*ctx, target, id));
    EXPECT_EQ(prompter.last(), u(GetParam().message));
    EXPECT_EQ(text(u("SELECT [消费项目] FROM [顾客消费] WHERE [编号]=:i"), {{"i", id}}),
              u(GetParam().name));
}

// The first three are room and minimum charges, the next two are refused for their own suffix, and
// 啤酒 for the separate return row the test adds.
INSTANTIATE_TEST_SUITE_P(Rows, GiftRefused,
                         ::testing::Values(GiftCase{"T001包间", 1, "此消费项目不能赠单！"},
                                           GiftCase{"包间费", 1, "此消费项目不能赠单！"},
                                           GiftCase{"最低消费", 1, "此消费项目不能赠单！"},
                                           GiftCase{"可乐(退)", -1, "此消费项目已经退单！"},
                                           GiftCase{"可乐(赠)", 1, "此消费项目已经赠送！"},
                                           GiftCase{"啤酒", 1, "此消费项目已经退单！"}));

TEST_F(Consumption, ARoomBookedAsAnItemOpensTheRoomForThisTag) {
    exec(
        u("INSERT INTO [商品信息] ([项目编码],[项目类别],[项目名称],[预设单价]) VALUES "
          "('901','小型包间','T002包间',0)"));
    // The catalogue holds the room at price 0; withRoomPrice fills in the price from the room
    // type.
    PickedItem room = withRoomPrice(*ctx, u("小型包间"), goods("901"));
    EXPECT_EQ(room.unitPrice, 30);  // the type's hourly rate
    ASSERT_TRUE(add(room));
    // Booking the room also adds a row for the minimum spend of 100, besides the room item itself.
    EXPECT_EQ(
        count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='最低消费' AND [消费金额]=100")),
        1);
    EXPECT_EQ(text(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='T002'")), u("占用"));
    // The list of tags ends each entry with a semicolon, even when there is just one.
    EXPECT_EQ(text(u("SELECT [来宾手牌] FROM [手牌房间] WHERE [编号]='T002'")), u("101;"));
    EXPECT_EQ(board.changes, QStringList{u("包间 T002 可供→占用")});
    // 30 for the room and 100 for the minimum spend.
    EXPECT_EQ(total(), 130);
    // another tag cannot book the same room while its charge runs
    target = {u("102"), u("KD202612200001")};
    // Tag 102 is on the same bill as 101, and that does not help: the room belongs to the tag that
    // opened it.
    EXPECT_FALSE(add(room));
    EXPECT_EQ(prompter.last(), u("此包间已被101占用！\n若要向此房间追加手牌请在该房间操作！"));
}

// message is empty for the case that opens, because no prompt is expected then.
struct EntryCase {
    const char* name;
    bool roomPage;
    const char* caption;
    bool opens;
    const char* message;
};
class ConsumptionEntry : public Consumption, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ConsumptionEntry, ChecksTheBoard) {
    // A row left from an earlier visit. It must be gone when the window opens and still be there
    // when entry is refused.
    exec(u("INSERT INTO [新增消费] ([消费项目]) VALUES ('旧')"));
    const EntryCase& c = GetParam();
    const auto t = prepareConsumption(*ctx, c.roomPage, u(c.caption));
    EXPECT_EQ(t.has_value(), c.opens);
    EXPECT_EQ(prompter.last(), u(c.message));
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费]")), c.opens ? 0 : 1);
    if (c.opens) {
        EXPECT_EQ(t->bill, u("KD202612200001"));
    }
}

// SetUp opened 102 but not 110, which is why one is let in and the other is turned away as free.
INSTANTIATE_TEST_SUITE_P(
    Board, ConsumptionEntry,
    ::testing::Values(EntryCase{"RoomPage", true, "小型包间 T001", false,
                                "不能向包间直接添加消费，请找到\n此宾客的手牌后添加消费！"},
                      EntryCase{"NothingSelected", false, "", false, "请选择手牌后增加消费！"},
                      EntryCase{"FreeTag", false, "普通手牌 110", false,
                                "不能对处于非占用状态的手牌进行此项操作！"},
                      EntryCase{"Occupied", false, "普通手牌 102", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs no database. The label is code, colon, name and price, and parseLeaf takes it apart again.
// A category label lacks that form and yields nothing, so a caller can tell goods from categories.
TEST(TreeLeaves, SplitIntoCodeNameAndPrice) {
    const QString label = leafLabel(u("101"), u("矿泉水"), 5);
    EXPECT_EQ(label, u("101:矿泉水 ￥5.00"));
    const auto item = parseLeaf(label);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->code, u("101"));
    EXPECT_EQ(item->name, u("矿泉水"));
    EXPECT_EQ(item->unitPrice, 5);
    EXPECT_FALSE(parseLeaf(u("酒水饮料")).has_value());
}

// SetUp opens tags without booking goods, so the ticket starts empty and the first check must
// refuse with a message.
TEST_F(Consumption, TheTicketNeedsSomethingAddedThisVisit) {
    EXPECT_FALSE(ticketHasRows(*ctx));
    EXPECT_EQ(prompter.last(), u("本次消费项目为空！"));
    ASSERT_TRUE(add(goods("102")));
    EXPECT_TRUE(ticketHasRows(*ctx));
}

}  // namespace

namespace {

TEST_F(Consumption, TheCatalogTreeListsCategoriesInOrderWithTheirGoodsByCode) {
    // Code 000 is inserted last but must be listed first in its category. 900 names a category
    // that does not exist and must not appear in the tree.
    exec(
        u("INSERT INTO [商品信息] ([项目编码],[项目类别],[项目名称],[预设单价]) VALUES "
          "('000','酒水饮料','热水',0),('900','没有的类别','孤儿',1)"));
    const QVector<CatalogCategory> tree = catalogTree(*ctx);
    QStringList names;
    for (const CatalogCategory& c : tree) names << c.name;
    EXPECT_EQ(names, (QStringList{u("足疗服务"), u("按摩服务"), u("酒水饮料"), u("小吃水果")}));
    // The 热水 added above makes five. This is an ASSERT because first() and last() below need a
    // list that is not empty.
    ASSERT_EQ(tree[2].goods.size(), 5);
    EXPECT_EQ(tree[2].goods.first().name, u("热水"));
    EXPECT_EQ(tree[2].goods.last().code, u("104"));
    EXPECT_DOUBLE_EQ(tree[0].goods.first().unitPrice, 68.0);
}

}  // namespace

// A window left open on a bill that another station settles meanwhile.
struct SettledCase {
    // Not used when gift is set, as that case acts on the item booked at the start.
    const char* code;
    bool service;  // needs a technician
    bool gift;     // gives the first booked item away instead
};
class SettledMeanwhile : public Consumption, public ::testing::WithParamInterface<SettledCase> {};

TEST_P(SettledMeanwhile, WritesNothingAndSaysTheBillIsSettled) {
    const SettledCase& c = GetParam();
    // Booked while the bill is still open. This one row and its price of 5 are what must remain at
    // the end.
    ASSERT_TRUE(add(goods("101")));
    const qint64 booked = lastItem();
    {
        // The inner block closes the second connection before the test goes on.
        auto other = m_db->openAnother();
        Query settle(*other, u("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [帐单号]=:zdh"));
        settle.bind("zdh", target.bill);
        settle.exec();
    }
    // Clears earlier prompts, so the message checked below can only come from the attempt on the
    // settled bill.
    prompter.clear();
    // Without a choice, the service would be refused as cancelled and the settled check would not
    // be reached.
    if (c.service) choice = TechnicianChoice{u("01")};
    if (c.gift)
        EXPECT_FALSE(GiveItemFree(*ctx, target, booked));
    else
        EXPECT_FALSE(add(goods(c.code)));
    EXPECT_EQ(prompter.last(), billSettledMessage);
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 1);
    // The name without a gift suffix shows that the gift case left the row as it was.
    EXPECT_EQ(text(u("SELECT [消费项目] FROM [顾客消费]")), u("矿泉水"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [员工提成]")), 0);
    // The technician was chosen, but must not be left busy for a service that was not booked.
    EXPECT_EQ(techState("01"), u("闲"));
    EXPECT_EQ(total(), 5);
}

// Covers three ways of writing to a bill: goods, a service with its commission and technician
// state, and a gift.
INSTANTIATE_TEST_SUITE_P(
    Writes, SettledMeanwhile,
    ::testing::Values(SettledCase{.code = "101", .service = false, .gift = false},
                      SettledCase{.code = "001", .service = true, .gift = false},
                      SettledCase{.code = "101", .service = false, .gift = true}));
