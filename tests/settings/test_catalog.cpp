/*
 * Runs the save and delete functions for room types, tariffs, tags and rooms, goods categories,
 * goods items and stock against a seeded database. Two tables of cases drive parameterised tests:
 * inputs that must be refused with nothing written, and rows whose delete is refused until they
 * are freed. The other tests follow a change into the tables it reaches, since a room type is also
 * a goods category and a room is also a goods row. Cases call a function with the context, then
 * compare its result, the prompter's messages and rows read back by SQL.
 */
#include "SettingsTest.h"

#include "settings/fjlxLogic.h"
#include "settings/jflxLogic.h"
#include "settings/plspfjLogic.h"
#include "settings/spfjLogic.h"
#include "settings/spjthLogic.h"
#include "settings/splbLogic.h"
#include "settings/spszLogic.h"

#include <functional>

using namespace lanxi;
using namespace lanxi::settings;
using namespace lanxi::test;

namespace {

using InUse = SettingsTest::InUse;

// The helpers are public because the lambdas in the table of refusals stand outside the class and
// build their input through a Catalog reference.
class Catalog : public SettingsTest {
public:
    // Beware of the column name: in 房间类型 [编号] is the numeric key, while in 手牌房间 it is the number
    // staff see, such as T002, and the key there is [ID].
    qint64 typeId(const char* name) {
        return scalar(u("SELECT [编号] FROM [房间类型] WHERE [项目名称]=:n"), {{"n", u(name)}})
            .toLongLong();
    }
    // Finds the key under the number the place has now, so after a renumbering the new number has
    // to be passed: a place saved as T101 and changed to T201 is found under T201.
    qint64 placeId(const char* number) {
        return scalar(u("SELECT [ID] FROM [手牌房间] WHERE [编号]=:n"), {{"n", u(number)}})
            .toLongLong();
    }
    // Places refer to their type by name, not by key, so this counts tags and rooms alike from the
    // name alone.
    int places(const char* type) {
        return count(u("SELECT count(*) FROM [手牌房间] WHERE [名称]=:n"), {{"n", u(type)}});
    }
    // The condition is joined to the statement as it stands, so text values need their own quotes
    // inside it, unlike the helpers above, which bind theirs.
    int goods(const char* where) {
        return count(u("SELECT count(*) FROM [商品信息] WHERE ") + u(where));
    }
    // The fixed fields are acceptable ones, so when a case passes one bad argument, the refusal
    // can be traced to that argument. An empty tariff means that the type has none, which
    // saveRoomType accepts.
    RoomType roomType(const char* name, const char* nature, double dayPrice = 0,
                      const char* tariff = "") {
        return {.name = u(name),
                .nature = u(nature),
                .tariff = u(tariff),
                .capacity = u("2"),
                .minimum = 0,
                .dayPrice = dayPrice,
                .extra = 0};
    }
    // A complete item that saves as it is when the code and name are unused, as 301 with 苏打水 does
    // below. Tests spoil or change single fields after this call. The stock is text, as typed in a
    // window, and the item is tracked, so an opening stock given to it is recorded as a movement.
    GoodsItem item(const char* code, const char* name, const char* category = "酒水饮料") {
        return {.code = u(code),
                .category = u(category),
                .name = u(name),
                .unit = u("瓶"),
                .unitCost = 1,
                .billing = u("预设单价"),
                .price = 8,
                .stock = u("0"),
                .tracked = true,
                .exchangeable = false,
                .points = u("0")};
    }
};

// Every value that would make money or the board wrong is refused before anything is
// written, with its own message.
struct Refusal {
    // Becomes the last part of the test's name, for which GoogleTest accepts letters, digits and
    // underscores, and no two cases may share one.
    const char* name;
    // Returns whether the save went through, which must be false here. A function that returns an
    // optional is wrapped with has_value to fit.
    std::function<bool(Catalog&, const Context&)> save;
    // Compared with the last message shown, so a case fails if it is refused for another reason
    // than the one it is meant to test.
    const char* message;
};
// GoogleTest builds a new fixture and runs SetUp for each case, so the cases don't depend on their
// order in the table.
class Refusals : public Catalog, public ::testing::WithParamInterface<Refusal> {
public:
    using Catalog::item;
    using Catalog::roomType;
};

TEST_P(Refusals, WriteNothing) {
    // One sum over five tables shows a row left behind in a table other than the one the function
    // is named for. A new room type, for instance, also inserts a goods category, and a new room
    // also inserts a goods row, so counting the types alone would miss half a save.
    const int before =
        count(u("SELECT count(*) FROM [房间类型]")) + count(u("SELECT count(*) FROM [手牌房间]")) +
        count(u("SELECT count(*) FROM [商品信息]")) + count(u("SELECT count(*) FROM [钟点计费]")) +
        count(u("SELECT count(*) FROM [商品类别]"));
    EXPECT_FALSE(GetParam().save(*this, *ctx));
    EXPECT_EQ(prompter.last(), u(GetParam().message));
    EXPECT_EQ(count(u("SELECT count(*) FROM [房间类型]")) +
                  count(u("SELECT count(*) FROM [手牌房间]")) +
                  count(u("SELECT count(*) FROM [商品信息]")) +
                  count(u("SELECT count(*) FROM [钟点计费]")) +
                  count(u("SELECT count(*) FROM [商品类别]")),
              before);
}

// The lambda at the end of this call takes each test's name from the case. In the cases, a final
// true marks a new row rather than an edit.
INSTANTIATE_TEST_SUITE_P(Values, Refusals,
                         ::
                             testing::Values(Refusal{"EmptyTypeName",
                                                     [](Catalog& t, const Context& c) {
                                                         // Two blanks count as empty, so the name is trimmed
                                                         // before it is tested.
                                                         return saveRoomType(
                                                             c, t.roomType("  ", "手牌"), true);
                                                     },
                                                     "项目名称不能为空！"},
                                             Refusal{"TypeNameWithBlank",
                                                     [](Catalog& t, const Context& c) {
                                                         // Places give their type as name and nature in one
                                                         // text, such as 小型包间(包间), and a tag is written with
                                                         // its type as 普通手牌 105. A blank or a parenthesis
                                                         // inside the name would make it unclear where the
                                                         // name ends.
                                                         return saveRoomType(
                                                             c, t.roomType("大 包间", "包间"),
                                                             true);
                                                     },
                                                     "名称中不能含有空格或括号！"},
                                             Refusal{"TypeNameWithParenthesis",
                                                     [](Catalog& t, const Context& c) {
                                                         return saveRoomType(
                                                             c, t.roomType("包(A)", "包间"), true);
                                                     },
                                                     "名称中不能含有空格或括号！"},
                                             Refusal{"TypeNameTaken",
                                                     [](Catalog& t, const Context& c) {
                                                         // The name is already in the seed. The nature and
                                                         // the other fields are fine, so the clash alone
                                                         // causes the refusal.
                                                         return saveRoomType(
                                                             c, t.roomType("普通手牌", "手牌"),
                                                             true);
                                                     },
                                                     "该项目名称已存在！"},
                                             Refusal{"TypeNamedLikeAGoodsCategory",
                                                     [](Catalog& t, const Context& c) {
                                                         // Saving a new type also creates a goods category of
                                                         // the same name. Taking 酒水饮料 would mix the rooms of
                                                         // the type with the drinks already sold under that
                                                         // category.
                                                         return saveRoomType(
                                                             c, t.roomType("酒水饮料", "包间"),
                                                             true);
                                                     },
                                                     "该名称已是商品类别名称，不能作为房间类型！"},
                                             Refusal{"NegativeDayPrice",
                                                     [](Catalog& t, const Context& c) {
                                                         return saveRoomType(
                                                             c, t.roomType("新包间", "包间", -1),
                                                             true);
                                                     },
                                                     "全天房价不能为负数！"},
                                             Refusal{"UnknownTariff",
                                                     [](Catalog& t, const Context& c) {
                                                         // A type holds its tariff by name, so a name without
                                                         // a matching tariff would leave its rooms with no
                                                         // rule to charge by. Leaving the name empty is
                                                         // allowed.
                                                         return saveRoomType(
                                                             c,
                                                             t.roomType("新包间", "包间", 0,
                                                                        "无此计费"),
                                                             true);
                                                     },
                                                     "指定的计费方式不存在！"},
                                             Refusal{"EmptyTariffName",
                                                     [](Catalog&, const Context& c) {
                                                         return saveTariff(c, Tariff{}, true);
                                                     },
                                                     "计费类型名称不能为空！"},
                                             Refusal{"TariffSliceAboveUnit",
                                                     [](Catalog&, const Context& c) {
                                                         // The slice is the smallest step charged within a
                                                         // unit: 10 doesn't fit into 5. Both are text from
                                                         // the window and have to be compared as numbers,
                                                         // since as text "10" sorts before "5" and would
                                                         // pass.
                                                         Tariff t;
                                                         t.name = u("五分钟");
                                                         t.unit = u("5");
                                                         t.slice = u("10");
                                                         return saveTariff(c, t, true);
                                                     },
                                                     "最小计费单位不能大于基本计费单位！"},
                                             Refusal{"TariffNameTaken",
                                                     [](Catalog&, const Context& c) {
                                                         // The other fields keep their defaults, which is
                                                         // enough here because the name is what fails.
                                                         Tariff t;
                                                         t.name = u("按小时计费");
                                                         return saveTariff(c, t, true);
                                                     },
                                                     "该计费类型名称已存在！"},
                                             Refusal{
                                                 "TariffNamedLikeABillingCode",
                                                 [](Catalog&, const Context& c) {
                                                     // Bill lines and goods rows store how they are
                                                     // charged as a name in [计费方式]. A tariff called 按全天计费
                                                     // could not be told from the built-in method of that
                                                     // name.
                                                     Tariff t;
                                                     t.name = u("按全天计费");
                                                     return saveTariff(c, t, true);
                                                 },
                                                 "该名称为系统计费方式，不能作为计费类型名称！"},
                                             Refusal{"NegativeUnitPrice",
                                                     [](Catalog&, const Context& c) {
                                                         Tariff t;
                                                         t.name = u("新计费");
                                                         t.unitPrice = -5;
                                                         return saveTariff(c, t, true);
                                                     },
                                                     "单位价格不能为负数！"},
                                             Refusal{"TagWithoutType",
                                                     [](Catalog&, const Context& c) {
                                                         // The type exists, but the entry lacks its nature:
                                                         // 普通手牌(手牌) is accepted and 普通手牌 alone is not.
                                                         return savePlace(
                                                             c,
                                                             {.number = u("201"),
                                                              .typeEntry = u("普通手牌")},
                                                             true);
                                                     },
                                                     "所属项目不合法！"},
                                             Refusal{"TagWithoutNumber",
                                                     [](Catalog&, const Context& c) {
                                                         return savePlace(
                                                             c,
                                                             {.number = u(" "),
                                                              .typeEntry = u("普通手牌(手牌)")},
                                                             true);
                                                     },
                                                     "编号不能为空！"},
                                             Refusal{"TagNumberWithSemicolon",
                                                     [](Catalog&, const Context& c) {
                                                         return savePlace(
                                                             c,
                                                             {.number = u("2;3"),
                                                              .typeEntry = u("普通手牌(手牌)")},
                                                             true);
                                                     },
                                                     "编号中不能含有“;”！"},
                                             Refusal{"TagNumberTaken",
                                                     [](Catalog&, const Context& c) {
                                                         // 101 already belongs to 普通手牌, and the new tag is
                                                         // meant for VIP手牌. A tag's number therefore has to
                                                         // be free across the types, not just within its own.
                                                         return savePlace(
                                                             c,
                                                             {.number = u("101"),
                                                              .typeEntry = u("VIP手牌(手牌)")},
                                                             true);
                                                     },
                                                     "编号“101”已存在！"},
                                             Refusal{"RoomNumberIsAGoodsCode",
                                                     [](Catalog&, const Context& c) {
                                                         // In the seed 101 is a tag and also a goods code,
                                                         // which is allowed because a tag has no goods row. A
                                                         // room gets one under its own number, so here the
                                                         // clash is with the goods item, and the message says
                                                         // so.
                                                         return savePlace(
                                                             c,
                                                             {.number = u("101"),
                                                              .typeEntry = u("小型包间(包间)")},
                                                             true);
                                                     },
                                                     "编号“101”已是商品项目编码！"},
                                             Refusal{"SeriesTooLong",
                                                     [](Catalog&, const Context& c) {
                                                         // Both ends belong to the series, so 1 to 501 makes
                                                         // 501 numbers, one more than the limit. The limit is
                                                         // tested before anything is inserted.
                                                         return saveSeries(
                                                             c, {.from = u("1"),
                                                                 .to = u("501"),
                                                                 .marker = u("B"),
                                                                 .typeEntry = u("普通手牌(手牌)")});
                                                     },
                                                     "一次最多只能增加500个编号！"},
                                             Refusal{"SeriesBackwards",
                                                     [](Catalog&, const Context& c) {
                                                         // The smallest reversed range: 9 to 8 would produce
                                                         // no numbers at all, and it is reported as an error
                                                         // instead of being saved as an empty series.
                                                         return saveSeries(
                                                             c, {.from = u("9"),
                                                                 .to = u("8"),
                                                                 .typeEntry = u("普通手牌(手牌)")});
                                                     },
                                                     "起始编号不能大于终止编号！"},
                                             Refusal{"SeriesMarkerWithSemicolon",
                                                     [](Catalog&, const Context& c) {
                                                         // The marker becomes part of each number in the
                                                         // series, so it falls under the same rule and gives
                                                         // the same message as a single number does.
                                                         return saveSeries(
                                                             c, {.from = u("1"),
                                                                 .to = u("2"),
                                                                 .marker = u(";"),
                                                                 .typeEntry = u("普通手牌(手牌)")});
                                                     },
                                                     "编号中不能含有“;”！"},
                                             Refusal{"EmptyCategory",
                                                     [](Catalog&, const Context& c) {
                                                         return saveCategory(c, {.name = u(" ")},
                                                                             true);
                                                     },
                                                     "商品类别名称不能为空！"},
                                             Refusal{"CategoryTaken",
                                                     [](Catalog&, const Context& c) {
                                                         return saveCategory(
                                                             c, {.name = u("酒水饮料")}, true);
                                                     },
                                                     "该商品类别名称已存在！"},
                                             Refusal{"GoodsCodeTaken",
                                                     [](Catalog& t, const Context& c) {
                                                         // The name is new and the code is taken; the next
                                                         // case turns this round with a free code and a taken
                                                         // name. Code and name must each be unique.
                                                         return saveGoodsItem(
                                                             c, t.item("101", "苏打水"), true);
                                                     },
                                                     "该项目编码已存在！"},
                                             Refusal{"GoodsNameTaken",
                                                     [](Catalog& t, const Context& c) {
                                                         return saveGoodsItem(
                                                             c, t.item("301", "可乐"), true);
                                                     },
                                                     "该项目名称已存在！"},
                                             Refusal{"GoodsCodeIsARoomNumber",
                                                     [](Catalog& t, const Context& c) {
                                                         // The counterpart of the room numbered like a goods
                                                         // code: rooms sit in the goods table under their
                                                         // numbers, so the clash has to be caught from both
                                                         // sides.
                                                         return saveGoodsItem(
                                                             c, t.item("T001", "苏打水"), true);
                                                     },
                                                     "该项目编码已是包间编号！"},
                                             Refusal{"ReservedGoodsName",
                                                     [](Catalog& t, const Context& c) {
                                                         // The name would be free in the goods table, so a
                                                         // check for duplicates alone would let it through.
                                                         return saveGoodsItem(
                                                             c, t.item("301", "最低消费"), true);
                                                     },
                                                     "“最低消费”为系统保留的项目名称，不能使用！"},
                                             Refusal{"GoodsNameEndingInRoom",
                                                     [](Catalog& t, const Context& c) {
                                                         // A room's goods row is named by its number and this
                                                         // ending, as in Q2包间. An ordinary item called 大包间
                                                         // would read as a room on a bill.
                                                         return saveGoodsItem(
                                                             c, t.item("301", "大包间"), true);
                                                     },
                                                     "“大包间”为系统保留的项目名称，不能使用！"},
                                             Refusal{"GoodsNameEndingInReturned",
                                                     [](Catalog& t, const Context& c) {
                                                         // Bills add a mark in parentheses to an item's name,
                                                         // as in 果盘(赠) for a line further down. An item whose
                                                         // own name ends in such a mark could not be told
                                                         // from a marked line of another item.
                                                         return saveGoodsItem(
                                                             c, t.item("301", "茶(退)"), true);
                                                     },
                                                     "“茶(退)”为系统保留的项目名称，不能使用！"},
                                             Refusal{"NegativeGoodsPrice",
                                                     [](Catalog& t, const Context& c) {
                                                         // One hundredth below zero, so a price rounded to
                                                         // whole units before the test would slip through.
                                                         GoodsItem g = t.item("301", "苏打水");
                                                         g.price = -0.01;
                                                         return saveGoodsItem(c, g, true);
                                                     },
                                                     "预设单价不能为负数！"},
                                             Refusal{"GoodsWithoutCategory",
                                                     [](Catalog& t, const Context& c) {
                                                         // The empty category replaces the helper's default,
                                                         // and the item is otherwise complete.
                                                         return saveGoodsItem(
                                                             c, t.item("301", "苏打水", ""), true);
                                                     },
                                                     "项目类别不能为空！"},
                                             Refusal{"ZeroStockMovement",
                                                     [](Catalog&, const Context& c) {
                                                         // A movement of zero would leave a record without
                                                         // changing the stock. Success is reported as the new
                                                         // stock, so the optional is reduced to whether it
                                                         // holds a value; a stock of 0 would still count as
                                                         // success.
                                                         return saveStockMovement(
                                                                    c, {.code = u("101"),
                                                                        .quantity = u("0")})
                                                             .has_value();
                                                     },
                                                     "进退货数量不能为空或零！"},
                                             Refusal{"UntrackedStockMovement",
                                                     [](Catalog&, const Context& c) {
                                                         // The quantity is valid; the refusal comes from item
                                                         // 001, whose stock isn't kept.
                                                         return saveStockMovement(
                                                                    c, {.code = u("001"),
                                                                        .quantity = u("3")})
                                                             .has_value();
                                                     },
                                                     "该项目不允许进退货！"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one room type through its life: created, filled with three rooms, changed in price, and
// deleted. At each stage the goods table has to agree with it, because that is where the rooms'
// prices are stored.
TEST_F(Catalog, NewRoomTypeIsACategoryAndItsRoomsAreGoods) {
    ASSERT_TRUE(saveRoomType(*ctx, roomType("棋牌包间", "包间", 388, "按小时计费"), true));
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品类别] WHERE [商品类别]='棋牌包间' AND "
                      "[是否需要服务生提供服务]='需要'")),
              1);
    // The marker goes in front when markerFirst isn't given, which makes Q1, Q2 and Q3. The blanks
    // round the area are trimmed, as the check on Q3 shows.
    ASSERT_TRUE(saveSeries(*ctx, {.from = u("1"),
                                  .to = u("3"),
                                  .marker = u("Q"),
                                  .typeEntry = u("棋牌包间(包间)"),
                                  .area = u(" 三楼 ")}));
    // The rooms take their price and tariff from the type, since the series itself carries
    // neither.
    EXPECT_EQ(goods("[项目类别]='棋牌包间' AND [预设单价]=388 AND [计费方式]='按小时计费'"), 3);
    EXPECT_EQ(text(u("SELECT [项目名称] FROM [商品信息] WHERE [项目编码]='Q2'")), u("Q2包间"));
    EXPECT_EQ(text(u("SELECT [所在区域] FROM [手牌房间] WHERE [编号]='Q3'")), u("三楼"));

    // A changed price moves only the type's own rooms, never a goods item of the category.
    exec(u(
        "INSERT INTO [商品信息] ([项目编码],[项目类别],[项目名称],[预设单价],[进货标记],[允许兑换],"
        "[兑换积分]) VALUES ('QX','棋牌包间','扑克',5,'否',0,0)"));
    // The whole record is read back and two fields are changed, so the others are saved as they
    // were. Building a new record here would reset them.
    RoomType changed = *readRoomType(*ctx, typeId("棋牌包间"));
    changed.dayPrice = 420;
    changed.tariff.clear();
    ASSERT_TRUE(saveRoomType(*ctx, changed, false));
    EXPECT_EQ(goods("[项目类别]='棋牌包间' AND [预设单价]=420 AND [计费方式]=''"), 3);
    // The item shares the category and even the first letter with the rooms, so an update that
    // matched on either of these would have raised its price from 5 to 420.
    EXPECT_EQ(money(u("SELECT [预设单价] FROM [商品信息] WHERE [项目编码]='QX'")), 5);

    // Deleting the type takes its rooms and their goods rows, and leaves the category's own goods.
    ASSERT_TRUE(deleteRoomType(*ctx, typeId("棋牌包间")));
    EXPECT_EQ(places("棋牌包间"), 0);
    // The one row left is QX. The category stays as well, since that item still belongs to it.
    EXPECT_EQ(goods("[项目类别]='棋牌包间'"), 1);
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品类别] WHERE [商品类别]='棋牌包间'")), 1);
}

// Each band is a number of minutes with its own fee, and the pair has to stay together: 30 minutes
// with 20, and 10 minutes with 8. Reading the tariff back by name shows whether a fee has ended up
// with the wrong band.
TEST_F(Catalog, TariffStoresTheLongerBandFirst) {
    Tariff t;
    t.name = u("足疗钟");
    t.minutes1 = u("30");
    t.fee1 = 20;
    t.minutes2 = u("10");
    t.fee2 = 8;
    ASSERT_TRUE(saveTariff(*ctx, t, true));
    const auto stored = readTariff(*ctx, u("足疗钟"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->minutes1, u("30"));
    EXPECT_EQ(stored->fee1, 20);
    EXPECT_EQ(stored->minutes2, u("10"));
    EXPECT_EQ(stored->fee2, 8);
    // The shorter band is passed first and the title still says 30, so the larger value is chosen
    // whatever the order.
    EXPECT_EQ(tariffGroupTitle(u("10"), u("30")), u("开单点单30分钟后的计费方式"));
    // Empty text and 00 both come to zero as numbers, and both are raised to 1. Comparing with the
    // text "0" would miss the second.
    EXPECT_EQ(atLeastOneMinute(u("")), u("1"));
    EXPECT_EQ(atLeastOneMinute(u("00")), u("1"));
}

// Each delete of something in use is refused inside its action, and goes through once free.
class InUseDeletes : public SettingsTest, public ::testing::WithParamInterface<InUse> {};

// The helper applies the hold before it takes its first count, so rows that the hold inserts are
// included in it. The refused delete must leave that count unchanged and the later one must lower
// it, which means that a case has to count a table its delete removes rows from.
TEST_P(InUseDeletes, AreRefusedUntilFree) {
    refusedUntilFree(GetParam());
}

// The fields of a case run in the order name, hold, release, remove, message, remaining. Where
// hold is empty the seed already supplies the use: a type charged by 半小时计费, goods in 小吃水果, and
// commission rules for 003.
INSTANTIATE_TEST_SUITE_P(
    Rows, InUseDeletes,
    ::testing::Values(
        InUse{"TariffOfARoomType", [](SettingsTest&) {},
              [](SettingsTest& t) {
                  // Room types point to a tariff by name, so clearing the name on those that use
                  // it is enough to free it.
                  t.exec(u("UPDATE [房间类型] SET [计费方式]='' WHERE [计费方式]='半小时计费'"));
              },
              [](SettingsTest&, const Context& c) { return deleteTariff(c, u("半小时计费")); },
              "此计费类型正在使用，不能删除！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [钟点计费]")); }},
        InUse{"TariffOfAnOpenItem",
              [](SettingsTest& t) {
                  // No room type uses 新计费, so the open bill line is the sole thing that holds this
                  // tariff. A check of the room types alone would delete a tariff that a guest is
                  // still being charged by.
                  t.exec(u(
                      "INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],"
                      "[消费数量],[消费金额],[计费方式]) VALUES "
                      "('KD1','101','包间费',0,1,1,0,'新计费')"));
                  // The tariff exists from here on, and release doesn't remove it; the final
                  // delete does.
                  t.exec(u("INSERT INTO [钟点计费] ([包厢计费类型]) VALUES ('新计费')"));
              },
              [](SettingsTest& t) { t.exec(u("DELETE FROM [顾客消费]")); },
              [](SettingsTest&, const Context& c) { return deleteTariff(c, u("新计费")); },
              "此计费类型正在使用，不能删除！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [钟点计费]")); }},
        InUse{"RoomTypeWithAnOccupiedRoom",
              [](SettingsTest& t) {
                  // One occupied room holds the whole type, because deleting the type would delete
                  // its rooms too. That is also why the case counts rooms and not types.
                  t.exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='T002'"));
              },
              [](SettingsTest& t) {
                  t.exec(u("UPDATE [手牌房间] SET [状态]='可供' WHERE [编号]='T002'"));
              },
              [](SettingsTest& t, const Context& c) {
                  return deleteRoomType(
                      c, t.idOf("SELECT [编号] FROM [房间类型] WHERE [项目名称]='小型包间'"));
              },
              "此包间类型正在使用，不能删除！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [手牌房间]")); }},
        InUse{"TagKindWithAReservedTag",
              [](SettingsTest& t) {
                  // A reservation holds a tag as firmly as a guest does.
                  t.exec(u("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='V03'"));
              },
              [](SettingsTest& t) {
                  // Release sets the tag to 停用 rather than 可供, so the case also shows that a tag
                  // out of service doesn't block the delete.
                  t.exec(u("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='V03'"));
              },
              [](SettingsTest& t, const Context& c) {
                  return deleteRoomType(
                      c, t.idOf("SELECT [编号] FROM [房间类型] WHERE [项目名称]='VIP手牌'"));
              },
              "此包间类型正在使用，不能删除！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [手牌房间]")); }},
        InUse{"OccupiedTag",
              [](SettingsTest& t) {
                  t.exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='105'"));
              },
              [](SettingsTest& t) {
                  t.exec(u("UPDATE [手牌房间] SET [状态]='可供' WHERE [编号]='105'"));
              },
              [](SettingsTest& t, const Context& c) {
                  // The key is looked up again on each of the two attempts, and the first has to
                  // leave the row in place for the second to find it.
                  return deletePlace(c, t.idOf("SELECT [ID] FROM [手牌房间] WHERE [编号]='105'"));
              },
              "此手牌正在使用，不能删除！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [手牌房间]")); }},
        InUse{"CategoryWithGoods", [](SettingsTest&) {},
              [](SettingsTest& t) {
                  // Goods are removed by direct SQL here, so the case depends on deleteCategory
                  // alone.
                  t.exec(u("DELETE FROM [商品信息] WHERE [项目类别]='小吃水果'"));
              },
              [](SettingsTest& t, const Context& c) {
                  return deleteCategory(
                      c, t.idOf("SELECT [编号] FROM [商品类别] WHERE [商品类别]='小吃水果'"));
              },
              "此商品类别中还有商品，请先删除其中的商品！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [商品类别]")); }},
        InUse{"GoodsOnAnOpenBill",
              [](SettingsTest& t) {
                  // The bill line holds the item's name with the mark (赠), not the code 201. The
                  // check therefore has to see through the mark; an exact comparison of names
                  // would find no use and delete an item that is on an open bill.
                  t.exec(u(
                      "INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],"
                      "[消费数量],[消费金额]) VALUES ('KD1','101','果盘(赠)',0,1,1,0)"));
              },
              [](SettingsTest& t) { t.exec(u("DELETE FROM [顾客消费]")); },
              [](SettingsTest&, const Context& c) { return deleteGoodsItem(c, u("201")); },
              "此商品项目正在消费中，不能删除！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [商品信息]")); }},
        InUse{"GoodsWithCommissionRules", [](SettingsTest&) {},
              [](SettingsTest& t) { t.exec(u("DELETE FROM [提成设置] WHERE [项目编码]='003'")); },
              [](SettingsTest&, const Context& c) { return deleteGoodsItem(c, u("003")); },
              "此商品项目已设置提成，不能删除！",
              [](SettingsTest& t) { return t.count(u("SELECT count(*) FROM [商品信息]")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether commission is possible depends on the item's category and its need for service staff:
// 004 passes and 101, a drink, does not.
TEST_F(Catalog, CommissionOnlyForServedCategories) {
    EXPECT_TRUE(mayHaveCommission(*ctx, u("004")));
    EXPECT_FALSE(mayHaveCommission(*ctx, u("101")));
    EXPECT_EQ(prompter.last(), u("当前的消费项目不能设置项目提成！"));
    prompter.clear();
    // An unknown code is refused silently. The messages are cleared first, since the one from 101
    // would otherwise still be there.
    EXPECT_FALSE(mayHaveCommission(*ctx, u("999")));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(Catalog, SystemCategoriesStay) {
    exec(
        u("INSERT INTO [商品类别] ([商品类别],[是否需要服务生提供服务]) VALUES ('服务类','需要')"));
    const qint64 id =
        scalar(u("SELECT [编号] FROM [商品类别] WHERE [商品类别]='服务类'")).toLongLong();
    // The category has just been added and the message is the one for system categories, not the
    // one for goods left inside, so the name itself protects it.
    EXPECT_FALSE(deleteCategory(*ctx, id));
    EXPECT_EQ(prompter.last(), u("此项目为系统项目类型，不能被删除！"));
}

TEST_F(Catalog, RenumberedRoomTakesItsGoodsRow) {
    // The room is given no price; the 300 in its goods row comes from 小型包间.
    ASSERT_TRUE(savePlace(*ctx, {.number = u("T101"), .typeEntry = u("小型包间(包间)")}, true));
    EXPECT_EQ(goods("[项目编码]='T101' AND [项目名称]='T101包间' AND [项目类别]='小型包间' AND "
                    "[预设单价]=300"),
              1);
    // The row is found by its key, which is what allows the number to change. The goods row has to
    // change its code and its name together: if it kept T101, the old number would stay taken and
    // the room could not be billed under the new one.
    ASSERT_TRUE(savePlace(*ctx,
                          {.id = placeId("T101"),
                           .number = u("T201"),
                           .typeEntry = u("小型包间(包间)"),
                           .area = u("三楼")},
                          false));
    EXPECT_EQ(goods("[项目编码]='T101'"), 0);
    EXPECT_EQ(goods("[项目编码]='T201' AND [项目名称]='T201包间' AND [项目类别]='小型包间'"), 1);

    // Into another room type: the goods row follows the type's price.
    ASSERT_TRUE(savePlace(
        *ctx, {.id = placeId("T201"), .number = u("T201"), .typeEntry = u("豪华包间(包间)")},
        false));
    EXPECT_EQ(goods("[项目编码]='T201' AND [项目类别]='豪华包间' AND [预设单价]=600"), 1);

    // Deleting it takes the goods row by code and category together.
    ASSERT_TRUE(deletePlace(*ctx, placeId("T201")));
    EXPECT_EQ(goods("[项目编码]='T201'"), 0);
}

TEST_F(Catalog, PlaceInUseCannotBeEdited) {
    // This check goes by the state the window shows, and runs before the window opens for editing.
    EXPECT_FALSE(mayEditPlace(*ctx, u("预订")));
    EXPECT_EQ(prompter.last(), u("此手牌正在使用，不能修改！"));
    EXPECT_TRUE(mayEditPlace(*ctx, u("停用")));
    // Occupied at another station after the window opened.
    exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='110'"));
    // The second check reads the state from the table, because the tag was free when the window
    // opened. Without it, a guest's tag would become 110A while their bill still says 110.
    EXPECT_FALSE(savePlace(
        *ctx, {.id = placeId("110"), .number = u("110A"), .typeEntry = u("普通手牌(手牌)")},
        false));
    EXPECT_EQ(prompter.last(), u("此手牌正在使用，不能修改！"));
    EXPECT_EQ(places("普通手牌"), 25);
    EXPECT_EQ(count(u("SELECT count(*) FROM [手牌房间] WHERE [编号]='110'")), 1);
}

TEST_F(Catalog, SeriesOfTwentyIsWrittenAtOnce) {
    // The ends are read as numbers, so 001 counts as 1 and its leading zeros are dropped: the
    // question says A1 to A20. The marker is trimmed as well, or the numbers would contain blanks.
    ASSERT_TRUE(saveSeries(*ctx, {.from = u("001"),
                                  .to = u("20"),
                                  .marker = u(" A "),
                                  .markerFirst = true,
                                  .typeEntry = u("VIP手牌(手牌)"),
                                  .area = u("二楼")}));
    EXPECT_EQ(prompter.messages().first().text, u("将增加20个VIP手牌（A1 至 A20），确定吗？"));
    EXPECT_EQ(
        count(u("SELECT count(*) FROM [手牌房间] WHERE [名称]='VIP手牌' AND [状态]='可供' AND "
                "[所在区域]='二楼' AND [编号] LIKE 'A%'")),
        20);
    // With an empty marker the numbers stand alone, and both ends are included: 8 to 10 gives
    // three. With markerFirst false the marker follows the number, as in 1B.
    EXPECT_EQ(seriesNumbers(8, 10, u(""), true), QStringList({u("8"), u("9"), u("10")}));
    EXPECT_EQ(seriesNumbers(1, 2, u("B"), false), QStringList({u("1B"), u("2B")}));
}

TEST_F(Catalog, FailingSeriesWritesNone) {
    // 130 is taken: the series 126 to 135 stops there and leaves 126 to 129 unwritten too.
    ASSERT_TRUE(savePlace(*ctx, {.number = u("130"), .typeEntry = u("普通手牌(手牌)")}, true));
    // Counted after 130 was added, so that tag is part of the figure and any difference comes from
    // the series.
    const int before = places("普通手牌");
    EXPECT_FALSE(
        saveSeries(*ctx, {.from = u("126"), .to = u("135"), .typeEntry = u("普通手牌(手牌)")}));
    EXPECT_EQ(prompter.last(), u("编号“130”已存在！"));
    EXPECT_EQ(places("普通手牌"), before);
    // 126 comes before the clash and would have been written if the rows were not saved as one
    // unit.
    EXPECT_EQ(count(u("SELECT count(*) FROM [手牌房间] WHERE [编号]='126'")), 0);
}

TEST_F(Catalog, CancelledSeriesWritesNone) {
    // The series asks before it writes, and this answer declines. Rooms are used because they
    // would leave traces in two tables, the places and the goods, and both are checked.
    prompter.answer(false);
    EXPECT_FALSE(saveSeries(
        *ctx, {.from = u("1"), .to = u("5"), .marker = u("C"), .typeEntry = u("小型包间(包间)")}));
    EXPECT_EQ(goods("[项目编码] LIKE 'C%'"), 0);
    EXPECT_EQ(places("小型包间"), 4);
}

// An opening stock is entered in the movements as well as on the item, so that the movements add
// up to the stock from the first day. The date is the test clock's day at midnight.
TEST_F(Catalog, NewTrackedItemRecordsItsOpeningStock) {
    GoodsItem g = item("301", "苏打水");
    g.stock = u("10");
    ASSERT_TRUE(saveGoodsItem(*ctx, g, true));
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品进退单] WHERE [项目编码]='301' AND [数量]=10 AND "
                      "[操作员]='超级用户' AND [日期]='2026-12-20 00:00:00'")),
              1);
    // The same stock of 10 on an item that isn't tracked leaves no movement.
    GoodsItem untracked = item("302", "绿茶");
    untracked.stock = u("10");
    untracked.tracked = false;
    ASSERT_TRUE(saveGoodsItem(*ctx, untracked, true));
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品进退单] WHERE [项目编码]='302'")), 0);

    // Editing never writes the stock; unticking exchange stores 0 points.
    g.stock = u("99");
    g.exchangeable = false;
    g.points = u("30");
    g.price = 9.5;
    // The code 301 identifies the row to edit. The 99 is ignored and the stock stays at 10, so an
    // edit can't overwrite sales made while the window was open; the new price does get through.
    ASSERT_TRUE(saveGoodsItem(*ctx, g, false));
    EXPECT_EQ(money(u("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='301'")), 10);
    // Here count returns the value that the query selects, the stored points, and not a number of
    // rows.
    EXPECT_EQ(count(u("SELECT [兑换积分] FROM [商品信息] WHERE [项目编码]='301'")), 0);
    EXPECT_EQ(money(u("SELECT [预设单价] FROM [商品信息] WHERE [项目编码]='301'")), 9.5);
}

TEST_F(Catalog, StockReceiptKeepsASaleAtAnotherStation) {
    exec(u("UPDATE [商品信息] SET [当前库存]=20 WHERE [项目编码]='102'"));
    // The window shows 20; meanwhile another station's checkout sells 3.
    auto other = m_db->openAnother();
    // Sold through a second connection, so the stock changes without the first one being told.
    Query sale(*other, u("UPDATE [商品信息] SET [当前库存]=[当前库存]-3 WHERE [项目编码]='102'"));
    sale.exec();
    const auto stock = saveStockMovement(
        *ctx, {.code = u("102"), .receipt = true, .quantity = u("10"), .remark = u(" 补货 ")});
    ASSERT_TRUE(stock);
    // 20 less 3 is 17, and 10 received makes 27. Adding the receipt to the 20 on the screen would
    // store 30 and lose the sale, so the stock has to be raised from its value in the table.
    EXPECT_EQ(*stock, 27);
    EXPECT_EQ(money(u("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='102'")), 27);
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品进退单] WHERE [项目编码]='102' AND [数量]=10 AND "
                      "[备注]='补货'")),
              1);
}

TEST_F(Catalog, ReturnMayTakeStockBelowZero) {
    exec(u("UPDATE [商品信息] SET [当前库存]=2 WHERE [项目编码]='104'"));
    // The quantity is typed as a positive number and the receipt flag gives it its sign: 2 less 3
    // is -1. The movement is stored as -3, so receipts and returns can be summed in one column.
    const auto stock =
        saveStockMovement(*ctx, {.code = u("104"), .receipt = false, .quantity = u("3")});
    ASSERT_TRUE(stock);
    // A negative stock is a valid result, which is why success is judged by whether there is a
    // value and not by its sign.
    EXPECT_EQ(*stock, -1);
    EXPECT_EQ(money(u("SELECT [数量] FROM [商品进退单] WHERE [项目编码]='104'")), -3);
}

}  // namespace
