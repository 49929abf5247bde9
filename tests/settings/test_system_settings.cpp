/*
 * Calls the functions behind the settings pages without any window and checks what they return,
 * what they tell the user and what is stored. A page is read as a row together with its values,
 * and the save gets that row back, which lets it notice a change made elsewhere in the meantime.
 * The tests go from refused values and stored ones to rows that are in use and discount schemes.
 * The last one sets up a kind of tag, goods, stock and a scheme through these functions, then
 * opens a bill and takes it to checkout.
 */
#include "SettingsTest.h"

#include "bills/lbdjLogic.h"
#include "checkout/CheckoutRules.h"
#include "checkout/syjzLogic.h"
#include "settings/fjlxLogic.h"
#include "settings/plspfjLogic.h"
#include "settings/spjthLogic.h"
#include "settings/splbLogic.h"
#include "settings/spszLogic.h"
#include "settings/xtszLogic.h"
#include "settings/yhfaLogic.h"

#include <functional>

using namespace lanxi;
using namespace lanxi::settings;
using namespace lanxi::test;

namespace {

using InUse = SettingsTest::InUse;

using Settings = SettingsTest;

// Values that would divide by zero, discount beyond the price or stop the refresh are
// refused with their message and the box to focus; the row keeps what it held.
struct BadValue {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // blanks.
    const char* name;
    // Does its own reading just before saving, so the row is fresh and the refusal is due to the
    // value.
    std::function<SaveResult(const Context&)> save;
    const char* message;
    const char* field;
};
class BadValues : public Settings, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadValues, AreRefused) {
    // The member cases try to replace this base; finding it unchanged shows that they were refused
    // before anything was written.
    const QVariant before = scalar(u("SELECT [消费积分] FROM [会员设置]"));
    const SaveResult r = GetParam().save(*ctx);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_EQ(r.field, u(GetParam().field));
    EXPECT_EQ(prompter.last(), u(GetParam().message));
    EXPECT_EQ(scalar(u("SELECT [消费积分] FROM [会员设置]")), before);
}

// Member switches that are valid but for what the case passes in. The numbers stay texts, as they
// are typed in the boxes, so empty and malformed entries can be tried. A ratio of 1 takes nothing
// off.
MemberSwitches members(const char* base, const char* ratio = "1") {
    return {.points = true,
            .pointsBase = u(base),
            .ratioOn = true,
            .ratio = u(ratio),
            .reminder = false,
            .days = u("0")};
}
// Starts from figures that change no price, a ratio of 1 and thresholds of 0, and lets the case
// alter what it is about. Switches it does not set keep the struct's defaults.
CheckoutRules rules(std::function<void(CheckoutRules&)> set) {
    CheckoutRules r{.wholeHouseRatio = u("1"),
                    .discountFrom = u("0"),
                    .discountRatio = u("1"),
                    .reductionFrom = u("0"),
                    .reductionAmount = u("0")};
    set(r);
    return r;
}
// Times and numbers that pass, so that a case can spoil the start of the day or the time to a full
// day by itself.
FullDayRules fullDay(const char* newDay, const char* timeToDay = "00:00:00") {
    return {.newDay = u(newDay),
            .halfDay = u("12:00:00"),
            .fullDay = u("18:00:00"),
            .grace = u("30"),
            .shortIsDay = false,
            .hoursToDay = u("0"),
            .timeToDay = u(timeToDay)};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BadValues,
    ::testing::Values(
        BadValue{"PointsBaseZero",
                 [](const Context& c) {
                     return saveMemberSwitches(c, readMemberSwitches(c).row, members("0"));
                 },
                 "如果启用会员积分制，则消费基数不能为空或零！", "消费积分"},
        BadValue{"PointsBaseDoubleZero",
                 [](const Context& c) {
                     // Zero is judged by its value: comparing the text with "0" would let "00"
                     // through.
                     return saveMemberSwitches(c, readMemberSwitches(c).row, members("00"));
                 },
                 "如果启用会员积分制，则消费基数不能为空或零！", "消费积分"},
        BadValue{"PointsBaseEmpty",
                 [](const Context& c) {
                     // An empty base counts as zero and is refused, whereas an empty ratio is
                     // taken as 1, as a later test shows.
                     return saveMemberSwitches(c, readMemberSwitches(c).row, members(""));
                 },
                 "如果启用会员积分制，则消费基数不能为空或零！", "消费积分"},
        BadValue{"RatioTwoDots",
                 [](const Context& c) {
                     // The base of 10 is valid here, so the check gets as far as the ratio.
                     return saveMemberSwitches(c, readMemberSwitches(c).row,
                                               members("10", "1.2.1"));
                 },
                 "“1.2.1”不是有效的数值！", "折对比例"},
        BadValue{"WholeHouseAboveOne",
                 [](const Context& c) {
                     return saveCheckoutRules(c, readCheckoutRules(c).row,
                                              rules([](CheckoutRules& r) {
                                                  // The rule has to be on: the same 1.5 is accepted
                                                  // while it is off, as
                                                  // RateOfAnUntickedRuleIsStoredAsTyped shows.
                                                  r.wholeHouse = true;
                                                  r.wholeHouseRatio = u("1.5");
                                              }));
                 },
                 "不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！", "全场打折比率"},
        BadValue{"WholeHouseZero",
                 [](const Context& c) {
                     return saveCheckoutRules(c, readCheckoutRules(c).row,
                                              rules([](CheckoutRules& r) {
                                                  r.wholeHouse = true;
                                                  // Empty is read as 0 and gets the message for a
                                                  // ratio that is too low, not one about a missing
                                                  // entry.
                                                  r.wholeHouseRatio = u("");
                                              }));
                 },
                 "不是有效的打折比例，打折比例必须大于0！", "全场打折比率"},
        BadValue{"AmountDiscountZero",
                 [](const Context& c) {
                     return saveCheckoutRules(c, readCheckoutRules(c).row,
                                              rules([](CheckoutRules& r) {
                                                  r.amountDiscount = true;
                                                  r.discountFrom = u("100");
                                                  // The threshold of 100 is in order, which leaves the
                                                  // ratio of 0 to be refused; it would make the whole
                                                  // bill free.
                                                  r.discountRatio = u("0");
                                              }));
                 },
                 "不是有效的打折比例，打折比例必须大于0！", "消费打折"},
        BadValue{"MoneyOffAboveThreshold",
                 [](const Context& c) {
                     return saveCheckoutRules(c, readCheckoutRules(c).row,
                                              rules([](CheckoutRules& r) {
                                                  r.reduction = true;
                                                  // 60 off a bill of 50 would leave -10 to pay.
                                                  r.reductionFrom = u("50");
                                                  r.reductionAmount = u("60");
                                              }));
                 },
                 "优惠金额不能大于消费金额！", "优惠金额"},
        BadValue{"BlankTime",
                 [](const Context& c) {
                     // Blanks between the colons are a time field with nothing typed in it. It has
                     // a message of its own, apart from the one for an impossible time.
                     return saveFullDayRules(c, readFullDayRules(c).row, fullDay("  :  :  "));
                 },
                 "时间不能为空！", "全天计费"},
        BadValue{"ImpossibleTime",
                 [](const Context& c) {
                     // The first time is valid, so the refusal and the named field belong to the
                     // second, whose hour and minute are both out of range.
                     return saveFullDayRules(c, readFullDayRules(c).row,
                                             fullDay("06:00:00", "25:70:00"));
                 },
                 "“25:70:00”不是有效的时间！", "时间转全天"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, RateOfAnUntickedRuleIsStoredAsTyped) {
    const SaveResult r =
        saveCheckoutRules(*ctx, readCheckoutRules(*ctx).row, rules([](CheckoutRules& c) {
            // This is the rule that is switched on, and its own figures are valid. The two below
            // belong to rules that are off: a ratio above 1 and an empty amount are no reason to
            // refuse the save.
            c.amountDiscount = true;
            c.discountFrom = u("200");
            c.discountRatio = u("0.9");
            c.wholeHouseRatio = u("1.5");
            c.reductionAmount = u("");
        }));
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    EXPECT_EQ(prompter.last(), u("设置保存成功！"));
    // Read with the function from the checkout rules and not with the page's own, so the figures
    // are checked from the other side.
    const ConsumptionSettings s = readConsumptionSettings(db());
    EXPECT_TRUE(s.amountDiscount);
    EXPECT_FALSE(s.wholeHouse);
    EXPECT_EQ(s.wholeHouseRatio, 1.5);
    EXPECT_EQ(s.amountDiscountRatio, 0.9);
    // The empty amount is stored as 0.
    EXPECT_EQ(s.reductionAmount, 0);
}

TEST_F(Settings, EmptyRatioIsOneAndTimesAreStored) {
    // The ratio is switched on but empty, which means no reduction and is stored as 1.
    MemberSwitches m = members("20", "");
    // Empty days are accepted here, with the reminder switched off.
    m.days = u("");
    ASSERT_EQ(saveMemberSwitches(*ctx, readMemberSwitches(*ctx).row, m).outcome,
              SaveOutcome::Saved);
    EXPECT_EQ(money(u("SELECT [折对比例] FROM [会员设置]")), 1);
    EXPECT_EQ(money(u("SELECT [消费积分] FROM [会员设置]")), 20);
    EXPECT_EQ(count(u("SELECT [生日提醒] FROM [会员设置]")), 0);
    ASSERT_EQ(
        saveFullDayRules(*ctx, readFullDayRules(*ctx).row, fullDay("05:30:00", "22:00:00")).outcome,
        SaveOutcome::Saved);
    // Read back through the page's own function, to show that the times return in the form in
    // which they were typed.
    const FullDayRules f = readFullDayRules(*ctx).values;
    EXPECT_EQ(f.newDay, u("05:30:00"));
    EXPECT_EQ(f.timeToDay, u("22:00:00"));
    EXPECT_EQ(f.grace, u("30"));
}

TEST_F(Settings, TechniciansAreFreedWhenStatesAreSwitchedOff) {
    // Makes one technician busy with a guest, so that switching the states off has something to
    // clear.
    exec(u("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为101服务' WHERE [编号]='01'"));
    const auto read = readTechnicianSwitches(*ctx);
    EXPECT_TRUE(read.values.enabled);
    ASSERT_EQ(saveTechnicianSwitches(*ctx, read.row,
                                     {.enabled = false, .autoShifts = true, .sameGuest = true})
                  .outcome,
              SaveOutcome::Saved);
    // State and guest are checked together: a technician set free but still shown as serving 101
    // would be missing from the six.
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师] WHERE [当前状态]='闲' AND [当前服务对象]=''")),
              6);
    const auto after = readTechnicianSwitches(*ctx).values;
    EXPECT_FALSE(after.enabled);
    EXPECT_TRUE(after.autoShifts);
    // Passed in as true but stored as off, because it goes with the states; the automatic shifts
    // above keep their value.
    EXPECT_FALSE(after.sameGuest);
}

TEST_F(Settings, LaterSaveAtAnotherStationIsToldAndOverwritesNothing) {
    // Both stations open the page.
    const auto here = readCheckoutRules(*ctx);
    // A second connection to the same database with its own data module, prompter and session acts
    // as the other station.
    auto other = m_db->openAnother();
    TkavoDMForm otherDm(*other);
    ScriptedPrompter otherPrompter;
    Session otherSession{u("超级用户"), {}};
    NoBoard noBoard;
    const Context there{otherDm, otherPrompter, clock, otherSession, noBoard};
    // Read before the first save below, so this row is out of date by the time it is used.
    const auto thereRead = readCheckoutRules(there);

    CheckoutRules first = here.values;
    first.truncate = true;
    ASSERT_EQ(saveCheckoutRules(*ctx, here.row, first).outcome, SaveOutcome::Saved);

    // Starts from the old values, in which the first station's change is missing; writing them as
    // a whole would undo it.
    CheckoutRules second = thereRead.values;
    second.reduction = true;
    second.reductionFrom = u("100");
    second.reductionAmount = u("10");
    EXPECT_EQ(saveCheckoutRules(there, thereRead.row, second).outcome,
              SaveOutcome::ChangedElsewhere);
    // The message goes to the station whose save came too late.
    EXPECT_EQ(otherPrompter.last(), changedElsewhere());
    const ConsumptionSettings stored = readConsumptionSettings(db());
    // The first station's change is still there and nothing of the second save got in.
    EXPECT_TRUE(stored.truncate);
    EXPECT_FALSE(stored.reduction);

    // Read again, the same save goes through.
    const auto again = readCheckoutRules(there);
    EXPECT_TRUE(again.values.truncate);
    // Built on the values just read, so the save carries the first station's change along and adds
    // its own.
    second = again.values;
    second.reduction = true;
    second.reductionFrom = u("100");
    second.reductionAmount = u("10");
    EXPECT_EQ(saveCheckoutRules(there, again.row, second).outcome, SaveOutcome::Saved);
    EXPECT_TRUE(readConsumptionSettings(db()).reduction);
}

class HeldRows : public SettingsTest, public ::testing::WithParamInterface<InUse> {};

TEST_P(HeldRows, AreDeletedOnlyOnceFree) {
    // The case takes the row into use, tries the delete, frees the row and tries again; the count
    // has to stay the same after the first try and fall after the second.
    refusedUntilFree(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HeldRows,
    ::testing::Values(
        InUse{"MemberLevel",
              [](Settings& t) {
                  // One member at this level is enough to hold it. The count at the end of the
                  // case is of levels, not members.
                  t.exec(
                      u("INSERT INTO [会员信息] ([会员编号],[会员等级]) VALUES ('M1','金卡会员')"));
              },
              [](Settings& t) { t.exec(u("DELETE FROM [会员信息]")); },
              [](Settings&, const Context& c) { return deleteMemberLevel(c, u("金卡会员")); },
              "此会员等级已有会员使用，不能删除！",
              [](Settings& t) { return t.count(u("SELECT count(*) FROM [会员等级]")); }},
        InUse{"TechnicianType", [](Settings&) {},
              [](Settings& t) {
                  // The hold step of this case is empty because the seeded data already uses the
                  // type. Both uses have to go before the delete passes: the technicians of that
                  // type and its commission settings.
                  t.exec(u("UPDATE [技师] SET [技师类型]='初级技师'"));
                  t.exec(u("DELETE FROM [提成设置] WHERE [技师类型]='高级技师'"));
              },
              [](Settings& t, const Context& c) {
                  // Looked up by name at the time of the call, since the delete wants the id.
                  return deleteTechnicianType(
                      c, t.scalar(u("SELECT [编号] FROM [技师类型] WHERE [技师类型]='高级技师'"))
                             .toLongLong());
              },
              "此技师类型正在使用，不能删除！",
              [](Settings& t) { return t.count(u("SELECT count(*) FROM [技师类型]")); }},
        InUse{"BusyTechnician",
              [](Settings& t) { t.exec(u("UPDATE [技师] SET [当前状态]='忙' WHERE [编号]='03'")); },
              [](Settings& t) { t.exec(u("UPDATE [技师] SET [当前状态]='闲' WHERE [编号]='03'")); },
              [](Settings&, const Context& c) { return deleteTechnician(c, u("03")); },
              "此技师正在服务，不能删除！",
              [](Settings& t) { return t.count(u("SELECT count(*) FROM [技师]")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, DeletedTechnicianTakesHisSchedule) {
    ASSERT_TRUE(deleteTechnician(*ctx, u("02")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师排班] WHERE [技师编号]='02'")), 0);
    // The other schedules stay, so the delete is limited to his number.
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师排班]")), 5);
}

TEST_F(Settings, RenamedTechnicianTypeIsFollowed) {
    const qint64 id =
        scalar(u("SELECT [编号] FROM [技师类型] WHERE [技师类型]='高级技师'")).toLongLong();
    // The blanks around the name are cut off, as the exact matches below require.
    ASSERT_TRUE(renameTechnicianType(*ctx, id, u(" 资深技师 ")));
    // Technicians and commission settings hold the type by its name and not by its id, so a rename
    // has to change them too or they would point to a type that is gone.
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师] WHERE [技师类型]='资深技师'")), 3);
    EXPECT_EQ(count(u("SELECT count(*) FROM [提成设置] WHERE [技师类型]='资深技师'")), 6);
    // Refused because the trimmed name is now taken.
    EXPECT_FALSE(addTechnicianType(*ctx, u("资深技师")));
    EXPECT_EQ(prompter.last(), u("该技师类型已存在！"));
}

class Schemes : public Settings {
public:
    // A draft without items, which saveScheme refuses as it stands; items are put in with
    // addSchemeItem.
    SchemeDraft draft(const char* name, double amount) {
        return {.name = u(name), .amount = amount, .members = false, .others = false, .items = {}};
    }
};

TEST_F(Schemes, ItemsAreCheckedAsTheyAreAdded) {
    SchemeDraft d = draft("满百", 100);
    // A single blank counts as empty.
    EXPECT_FALSE(addSchemeItem(*ctx, d, u("102"), u("可乐"), u(" ")));
    EXPECT_EQ(prompter.last(), u("打折比例不能为空！"));
    EXPECT_FALSE(addSchemeItem(*ctx, d, u("102"), u("可乐"), u("1.2")));
    EXPECT_EQ(prompter.last(), u("不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！"));
    EXPECT_TRUE(addSchemeItem(*ctx, d, u("102"), u("可乐"), u("0.5")));
    // The same item is refused even with another ratio, so the 0.5 already in the draft stays.
    EXPECT_FALSE(addSchemeItem(*ctx, d, u("102"), u("可乐"), u("0.6")));
    EXPECT_EQ(prompter.last(), u("此商品项目已添加！"));
    // A ratio of 0 is allowed for a single item, unlike the ratios of the checkout rules, which
    // must be above 0.
    EXPECT_TRUE(addSchemeItem(*ctx, d, u("202"), u("瓜子"), u("0")));
    ASSERT_TRUE(saveScheme(*ctx, d));
    // Two rows for five attempts: the refused ones left nothing in the draft.
    EXPECT_EQ(count(u("SELECT count(*) FROM [优惠明细] WHERE [方案名称]='满百'")), 2);

    // Differs from the saved name by its blanks alone, so the names must be compared after
    // trimming.
    SchemeDraft same = draft(" 满百 ", 200);
    addSchemeItem(*ctx, same, u("102"), u("可乐"), u("0.8"));
    EXPECT_FALSE(saveScheme(*ctx, same));
    EXPECT_EQ(prompter.last(), u("此方案名称已存在！"));
    EXPECT_FALSE(saveScheme(*ctx, draft("空方案", 50)));
    EXPECT_EQ(prompter.last(), u("请添加相应优惠项目！"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [优惠方案]")), 1);

    ASSERT_TRUE(deleteScheme(*ctx, u("满百")));
    // The items go with their scheme; left behind, they would turn up in a later scheme of the
    // same name.
    EXPECT_EQ(count(u("SELECT count(*) FROM [优惠明细]")), 0);
}

TEST_F(Schemes, ReturnRefundsNoMoreThanTheDiscountedSale) {
    SchemeDraft d = draft("满百", 100);
    addSchemeItem(*ctx, d, u("102"), u("可乐"), u("0.5"));
    ASSERT_TRUE(saveScheme(*ctx, d));
    // 168 for the massage, 24 for four colas and -12 for two returned make the 180 passed below,
    // which is above the scheme's 100.
    QVector<WorkRow> rows = {
        {.item = u("精油按摩"), .price = 168, .ratio = 1, .quantity = 1, .amount = 168},
        {.item = u("可乐"), .price = 6, .ratio = 1, .quantity = 4, .amount = 24},
        {.item = u("可乐(退)"), .price = 6, .ratio = 1, .quantity = -2, .amount = -12},
    };
    ASSERT_TRUE(applyScheme(db(), rows, 180, Guest::Ordinary));
    // The massage is not in the scheme and keeps its price.
    EXPECT_EQ(rows[0].amount, 168);
    EXPECT_EQ(rows[1].amount, 12);
    // The returned row is named "可乐(退)", so its item is found by the name without the ending.
    EXPECT_EQ(rows[2].ratio, 0.5);
    // Two colas are kept, and 12 - 6 = 6 is their price at half. With the refund left at 12 they
    // would cost nothing.
    EXPECT_EQ(rows[2].amount, -6);
    EXPECT_EQ(goodsName(u("可乐(赠)")), u("可乐"));
}

TEST_F(Schemes, AVenueSetUpHereServesAGuestAndChecksOutWithItsScheme) {
    // The kind comes before the series, which names it by the entry "散客手牌(手牌)", its name with the
    // nature in brackets.
    ASSERT_TRUE(
        saveRoomType(*ctx, {.name = u("散客手牌"), .nature = u("手牌"), .capacity = u("1")}, true));
    ASSERT_TRUE(saveSeries(
        *ctx, {.from = u("1"), .to = u("5"), .marker = u("S"), .typeEntry = u("散客手牌(手牌)")}));
    // The category is likewise saved before the goods item that names it.
    ASSERT_TRUE(saveCategory(*ctx, {.name = u("茶饮"), .needsService = false}, true));
    ASSERT_TRUE(saveGoodsItem(*ctx,
                              {.code = u("501"),
                               .category = u("茶饮"),
                               .name = u("龙井"),
                               .unit = u("壶"),
                               .billing = u("预设单价"),
                               .price = 30,
                               .stock = u("10"),
                               .tracked = true},
                              true));
    // Adds 5 to the 10 the item was saved with, which gives the 15 checked at the end.
    ASSERT_TRUE(saveStockMovement(*ctx, {.code = u("501"), .quantity = u("5")}));
    SchemeDraft d = draft("满五十", 50);
    ASSERT_TRUE(addSchemeItem(*ctx, d, u("501"), u("龙井"), u("0.5")));
    ASSERT_TRUE(saveScheme(*ctx, d));
    // Starts from the stored values, so switching the schemes on leaves the other rules as they
    // are.
    CheckoutRules on = readCheckoutRules(*ctx).values;
    on.schemes = true;
    ASSERT_EQ(saveCheckoutRules(*ctx, readCheckoutRules(*ctx).row, on).outcome, SaveOutcome::Saved);

    ASSERT_TRUE(bills::OpenTagBills(*ctx, {{{u("散客手牌"), u("S3")}}, u("S3"), 0, {}}));
    const QString bill = text(u("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='S3'"));
    // The order is written straight to the table and not through the ordering code, so no stock is
    // taken for it.
    exec(u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],[消费数量],"
           "[消费金额],[消费时间],[服务生],[记帐人],[计费方式]) VALUES (:zdh,'S3','龙井',30,1,2,60,"
           ":sj,'*','超级用户','预设单价')"),
         {{"zdh", bill}, {"sj", clock.now()}});
    // For the same reason the bill's total is set by hand: two pots at 30 make 60.
    exec(u("UPDATE [顾客开单] SET [消费金额]=60 WHERE [手牌号]='S3'"));

    Context c = *ctx;
    const auto st = PrepareCheckout(c, {u("散客手牌 S3"), false, false});
    ASSERT_TRUE(st) << prompter.texts().join(u("|")).toStdString();
    EXPECT_DOUBLE_EQ(st->amount, 60);
    // 60 reaches the scheme's 50, and the tea at half price takes off 30, leaving 30 to collect.
    EXPECT_DOUBLE_EQ(st->discount, 30);
    EXPECT_DOUBLE_EQ(st->collect, 30);
    // Still 10 + 5: preparing the checkout takes nothing from the stock.
    EXPECT_EQ(money(u("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='501'")), 15);
}

}  // namespace
