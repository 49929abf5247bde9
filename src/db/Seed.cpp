/*
 * Fills a new database with its starter content. createDatabase() brings the schema up to date,
 * then seedStarterRows() sends the rows table by table through insertRows(). The rows are tied
 * together by plain text: type, category, shift and technician type names written to one table are
 * repeated in others, so a rename has to be made everywhere it occurs.
 */
#include "db/Seed.h"

#include "db/Codes.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"

namespace lanxi::schema {

namespace {

// INSERT INTO table (columns...) VALUES (...) for each row.
void insertRows(Connection& c, const QString& table, const QStringList& columns,
                const QVector<QVariantList>& rows) {
    // Column i is paired with parameter p plus i: two columns a and b give INSERT INTO [t]
    // ([a],[b]) VALUES (:p0,:p1). Names become part of the SQL text itself, so pass fixed names
    // here; data belongs in the rows, which are bound.
    QStringList names, params;
    for (int i = 0; i < columns.size(); ++i) {
        names << QLatin1Char('[') + columns[i] + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(i);
    }
    Query q(c, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                   .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    // One statement serves all rows. A row must hold as many values as there are columns, in the
    // same order; an empty list inserts nothing.
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i) q.bind(QStringLiteral("p%1").arg(i), row[i]);
        q.exec();
    }
}

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

// The main window passes these same names to CheckRight(), for example 更换房间, so a name changed
// here must change there too.
QVector<Right> starterRights() {
    const QString front = s("前台营业"), people = s("会员技师"), admin = s("系统维护"),
                  query = s("查询统计");
    QVector<Right> out;
    for (const char* f : {"顾客开单", "预订管理", "宾客结帐", "更换房间", "修改登记", "手牌状态",
                          "合并帐单", "已挂帐单结帐", "代金券管理", "开钱箱"})
        out.push_back({front, s(f)});
    for (const char* f : {"会员管理", "技师管理"}) out.push_back({people, s(f)});
    for (const char* f :
         {"系统设置", "操作权限", "数据备份", "数据恢复", "数据压缩", "数据清理", "数据导入"})
        out.push_back({admin, s(f)});
    for (const char* f : {"收银明细查询", "宾客消费明细", "结帐单查询", "服务生提成查询",
                          "商品消费统计", "商品库存查询", "营业报表", "远程查看"})
        out.push_back({query, s(f)});
    return out;
}

void seedStarterRows(Connection& c, const QString& superPassword, const QDate& today) {
    // Where columnNames() is passed, values follow the schema's column order, so a column added
    // there needs a value at the same position here. Nothing checks for existing rows: call this
    // once per database.
    insertRows(c, s("全天计费"), columnNames(s("全天计费")),
               {{s("06:00:00"), s("12:00:00"), s("18:00:00"), 30, false, 0, s("00:00:00")}});
    insertRows(c, s("消费设置"), columnNames(s("消费设置")),
               {{false, false, false, 1.0, false, 0.0, 1.0, false, false, false, 0.0, 0.0, false,
                 false, false, false}});
    insertRows(c, s("会员设置"), columnNames(s("会员设置")), {{true, 10.0, false, 1.0, true, 3}});
    insertRows(c, s("技师状态"), columnNames(s("技师状态")), {{true, false, false}});
    insertRows(c, s("用户信息"), columnNames(s("用户信息")),
               {{s("岚汐足浴"), QString(), QString(), QString(), QString()}});
    insertRows(c, s("操作人员"), columnNames(s("操作人员")), {{code::superUser, superPassword}});

    QVector<QVariantList> functions;
    for (const Right& r : starterRights()) functions.push_back({r.category, r.name});
    insertRows(c, s("操作权限集合表"), columnNames(s("操作权限集合表")), functions);

    // The first value of each row is the name by which 房间类型 below refers to it in 计费方式.
    insertRows(c, s("钟点计费"), columnNames(s("钟点计费")),
               {{s("按小时计费"), 60, 30.0, 15, 60, 200.0, s("按最小计费单位计费"), 30.0, 10, 0.0},
                {s("半小时计费"), 30, 20.0, 10, 30, 0.0, s("按一个计费单位计费"), 20.0, 5, 0.0}});
    const QStringList typeCols = {s("项目名称"), s("项目性质"), s("计费方式"), s("容纳人数"),
                                  s("最低消费"), s("全天房价"), s("超员费")};
    insertRows(c, s("房间类型"), typeCols,
               {{s("普通手牌"), code::natureTag, QString(), 1, 0.0, 0.0, 0.0},
                {s("VIP手牌"), code::natureTag, s("半小时计费"), 1, 50.0, 0.0, 0.0},
                {s("小型包间"), code::natureRoom, s("按小时计费"), 2, 100.0, 300.0, 50.0},
                {s("豪华包间"), code::natureRoom, code::billFullDay, 4, 200.0, 600.0, 80.0}});

    // The second value of each place repeats a 项目名称 inserted above. The loops give tags 101 to
    // 125, VIP tags V01 to V05 and rooms T001 to T006, 36 rows in all.
    QVector<QVariantList> places;
    for (int i = 101; i <= 125; ++i)
        places.push_back({QString::number(i), s("普通手牌"), code::natureTag, code::stateFree,
                          s("一楼"), QString(), 0});
    for (int i = 1; i <= 5; ++i)
        places.push_back({QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0')), s("VIP手牌"),
                          code::natureTag, code::stateFree, s("一楼"), QString(), 0});
    for (int i = 1; i <= 6; ++i)
        places.push_back({QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')),
                          i <= 4 ? s("小型包间") : s("豪华包间"), code::natureRoom, code::stateFree,
                          s("二楼"), QString(), 0});
    insertRows(
        c, s("手牌房间"),
        {s("编号"), s("名称"), s("性质"), s("状态"), s("所在区域"), s("来宾手牌"), s("人数")},
        places);

    insertRows(c, s("商品类别"), {s("商品类别"), s("是否需要服务生提供服务")},
               {{s("足疗服务"), s("需要")},
                {s("按摩服务"), s("需要")},
                {s("酒水饮料"), s("不需要")},
                {s("小吃水果"), s("不需要")}});
    const QString preset = code::billPreset;
    insertRows(
        c, s("商品信息"), columnNames(s("商品信息")),
        {{s("001"), s("足疗服务"), s("足疗"), s("次"), 0.0, preset, 68.0, 0.0, s("否"), false, 0},
         {s("002"), s("足疗服务"), s("泰式足疗"), s("次"), 0.0, preset, 98.0, 0.0, s("否"), false,
          0},
         {s("003"), s("足疗服务"), s("修脚"), s("次"), 0.0, preset, 38.0, 0.0, s("否"), false, 0},
         {s("004"), s("按摩服务"), s("中式按摩"), s("次"), 0.0, preset, 88.0, 0.0, s("否"), false,
          0},
         {s("005"), s("按摩服务"), s("精油按摩"), s("次"), 0.0, preset, 168.0, 0.0, s("否"), false,
          0},
         {s("006"), s("按摩服务"), s("采耳"), s("次"), 0.0, preset, 48.0, 0.0, s("否"), false, 0},
         {s("101"), s("酒水饮料"), s("矿泉水"), s("瓶"), 1.5, preset, 5.0, 200.0, s("是"), true,
          10},
         {s("102"), s("酒水饮料"), s("可乐"), s("听"), 2.5, preset, 6.0, 200.0, s("是"), true, 12},
         {s("103"), s("酒水饮料"), s("红茶"), s("壶"), 3.0, preset, 18.0, 100.0, s("是"), false, 0},
         {s("104"), s("酒水饮料"), s("啤酒"), s("瓶"), 4.0, preset, 10.0, 120.0, s("是"), true, 20},
         {s("201"), s("小吃水果"), s("果盘"), s("份"), 15.0, preset, 38.0, 50.0, s("是"), false, 0},
         {s("202"), s("小吃水果"), s("瓜子"), s("碟"), 2.0, preset, 10.0, 80.0, s("是"), true,
          20}});

    insertRows(c, s("技师类型"), {s("技师类型")}, {{s("初级技师")}, {s("高级技师")}});
    // The early shift ends one second before the late one starts, so no time falls in both. The
    // late shift ends earlier than it starts and so runs over midnight: it covers 01:00:00, while
    // 09:00:00 is in neither shift.
    insertRows(c, s("班次"), columnNames(s("班次")),
               {{s("早班"), s("10:00:00"), s("17:59:59"), false},
                {s("晚班"), s("18:00:00"), s("02:00:00"), false}});
    QVector<QVariantList> techs, schedule;
    const char* names[] = {"李芳", "王丽", "张强", "刘静", "陈伟", "赵敏"};
    // The index decides each technician's data: i = 4 gives number 05, the late shift, 女 (4 % 3 is
    // 1) and 初级技师 (4 % 2 is 0). The bound 6 must match the length of names.
    for (int i = 0; i < 6; ++i) {
        const bool early = i < 3;
        const QString no = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString shift = early ? s("早班") : s("晚班");
        const QString from = early ? s("10:00:00") : s("18:00:00");
        // the late shift runs through the night, past midnight
        const QString to = early ? s("17:59:59") : s("02:00:00");
        techs.push_back({no, s(names[i]), i % 3 == 2 ? s("男") : s("女"),
                         i % 2 ? s("高级技师") : s("初级技师"), QString(), QString(), QString(),
                         code::techIdle, QString(), shift, from, to});
        // Shift and times are the same variables as in the technician's own row, so the two tables
        // agree. The schedule covers just the given day.
        schedule.push_back({today, no, shift, from, to});
    }
    insertRows(c, s("技师"), columnNames(s("技师")), techs);
    insertRows(c, s("技师排班"), columnNames(s("技师排班")), schedule);

    // One rule per service item and technician type, as the commission window writes them.
    QVector<QVariantList> rules;
    const struct {
        const char* category;
        const char* code;
    } services[] = {{"足疗服务", "001"}, {"足疗服务", "002"}, {"足疗服务", "003"},
                    {"按摩服务", "004"}, {"按摩服务", "005"}, {"按摩服务", "006"}};
    // Six services with two technician types give 12 rules. The codes must match the service items
    // 001 to 006 inserted into 商品信息.
    for (const auto& service : services) {
        rules.push_back({s(service.category), s(service.code), s("初级技师"), 10.0, 15.0, 1});
        rules.push_back({s(service.category), s(service.code), s("高级技师"), 15.0, 20.0, 1});
    }
    insertRows(c, s("提成设置"), columnNames(s("提成设置")), rules);

    insertRows(
        c, s("会员等级"), columnNames(s("会员等级")),
        {{s("普通会员"), 0, 0.95, 1.0, false, 0}, {s("金卡会员"), 100, 0.85, 0.9, false, 0}});
}

// The tables must exist before the first insert, so upgrade() comes first, and its steps run in
// transactions of their own. If seeding throws, the guard rolls back the starter rows while the
// schema stays.
void createDatabase(Connection& c, const QString& superPassword, const QDate& today) {
    upgrade(c);
    Transaction t(c);
    seedStarterRows(c, superPassword, today);
    t.commit();
}

}  // namespace lanxi::schema
