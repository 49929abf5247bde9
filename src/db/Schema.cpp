#include "db/Schema.h"

#include "db/Codes.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <map>
#include <mutex>
#include <optional>

namespace lanxi::schema {

namespace {

QString createStatement(const Dialect& d, const Table& t, bool temporary) {
    QStringList cols;
    bool hasAuto = false;
    for (const Column& c : t.columns) {
        cols << d.quote(c.name) + QLatin1Char(' ') + d.columnType(c.kind);
        hasAuto = hasAuto || c.kind == Kind::AutoNumber;
    }
    if (!hasAuto) cols << d.quote(orderColumn) + QLatin1Char(' ') + d.orderKey();
    return QStringLiteral("CREATE %1TABLE IF NOT EXISTS %2 (%3)")
        .arg(temporary ? QStringLiteral("TEMP ") : QString(), d.quote(t.name),
             cols.join(QStringLiteral(", ")));
}

struct Index {
    QString table;
    QStringList columns;
    bool unique;
    QString where;  // partial index condition, in bracket form
};

// Keys and the lookups the front desk makes all day.
const QVector<Index>& indexes() {
    static const QVector<Index> all = {
        {QStringLiteral("结帐单"), {QStringLiteral("帐单号")}, true, {}},
        {QStringLiteral("结帐单"), {QStringLiteral("收款日期")}, false, {}},
        {QStringLiteral("结帐单"), {QStringLiteral("收款时间")}, false, {}},
        {QStringLiteral("结帐状态"), {QStringLiteral("帐单号")}, true, {}},
        {QStringLiteral("结帐状态"), {QStringLiteral("结算时间")}, false, {}},
        {QStringLiteral("结帐状态"), {QStringLiteral("会员编号")}, false, {}},
        {QStringLiteral("结帐清单"), {QStringLiteral("帐单号")}, false, {}},
        {QStringLiteral("结帐清单"), {QStringLiteral("入帐时间")}, false, {}},
        {QStringLiteral("顾客开单"),
         {QStringLiteral("手牌号")},
         true,
         QStringLiteral("[结帐标志]=0")},
        {QStringLiteral("顾客开单"), {QStringLiteral("帐单号")}, false, {}},
        {QStringLiteral("顾客开单"), {QStringLiteral("进店日期")}, false, {}},
        {QStringLiteral("顾客消费"),
         {QStringLiteral("帐单号"), QStringLiteral("手牌号")},
         false,
         {}},
        {QStringLiteral("员工提成"), {QStringLiteral("服务时间")}, false, {}},
        {QStringLiteral("员工提成"), {QStringLiteral("标记编号")}, false, {}},
        {QStringLiteral("手牌房间"), {QStringLiteral("编号")}, false, {}},
        {QStringLiteral("会员信息"), {QStringLiteral("会员编号")}, true, {}},
        {QStringLiteral("会员充值"), {QStringLiteral("会员编号")}, false, {}},
        {QStringLiteral("会员转帐"), {QStringLiteral("会员编号")}, false, {}},
        {QStringLiteral("会员等级"), {QStringLiteral("会员等级")}, true, {}},
        {QStringLiteral("商品信息"), {QStringLiteral("项目编码")}, true, {}},
        {QStringLiteral("操作人员"), {QStringLiteral("操作人员")}, true, {}},
        {QStringLiteral("工作人员操作权限"),
         {QStringLiteral("操作人员"), QStringLiteral("系统功能名称")},
         true,
         {}},
        {QStringLiteral("技师"), {QStringLiteral("编号")}, true, {}},
        {QStringLiteral("钟点计费"), {QStringLiteral("包厢计费类型")}, true, {}},
        {QStringLiteral("班次"), {QStringLiteral("班次")}, true, {}},
        {QStringLiteral("优惠方案"), {QStringLiteral("方案名称")}, true, {}},
        {QStringLiteral("优惠明细"), {QStringLiteral("方案名称")}, false, {}},
        {QStringLiteral("预订包间"), {QStringLiteral("预订房间编号")}, false, {}},
        {QStringLiteral("商品进退单"), {QStringLiteral("日期")}, false, {}},
    };
    return all;
}

QString indexStatement(const Index& ix, int n) {
    QStringList cols;
    for (const QString& c : ix.columns) cols << QLatin1Char('[') + c + QLatin1Char(']');
    QString s = QStringLiteral("CREATE %1INDEX IF NOT EXISTS [ix%2] ON [%3] (%4)")
                    .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString())
                    .arg(n)
                    .arg(ix.table, cols.join(QLatin1Char(',')));
    if (!ix.where.isEmpty()) s += QStringLiteral(" WHERE ") + ix.where;
    return s;
}

void createVersion1(Connection& c) {
    for (const Table& t : tables())
        if (!t.working) c.run(createStatement(c.dialect(), t, false));
    const auto& ix = indexes();
    for (int i = 0; i < ix.size(); ++i) c.run(indexStatement(ix[i], i + 1));
    if (c.engine() == Engine::PostgreSQL) {
        // instr() exists in SQLite; give PostgreSQL the same, so literal "contains" conditions
        // are written once.
        c.run(
            QStringLiteral("CREATE OR REPLACE FUNCTION instr(text, text) RETURNS integer "
                           "AS 'SELECT strpos($1, $2)' LANGUAGE sql IMMUTABLE"));
    }
}

// Every open-bill number ever handed out, so two stations opening at the same moment (or a
// day whose bills were merged into older ones) never share a number.
void addBillNumberRegister(Connection& c) {
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [_开单号] ([帐单号] %1 PRIMARY KEY)")
              .arg(c.dialect().columnType(Kind::Text)));
    c.run(
        QStringLiteral("INSERT INTO [_开单号] ([帐单号]) SELECT DISTINCT [帐单号] FROM [顾客开单] "
                       "WHERE [帐单号] IS NOT NULL"));
}

void replaceChangeFeed(Connection& c) {
    // Two stations starting at once replace the function one after the other.
    Query::scalar(c, QStringLiteral("SELECT pg_advisory_xact_lock(7402011)"));
    c.run(QStringLiteral(
        "CREATE OR REPLACE FUNCTION lanxi_board_feed() RETURNS trigger LANGUAGE plpgsql AS $f$ "
        "DECLARE r record; "
        "BEGIN "
        "IF TG_OP = 'DELETE' THEN r := OLD; ELSE r := NEW; END IF; "
        "IF TG_TABLE_NAME = '手牌房间' THEN "
        "  IF TG_OP = 'UPDATE' AND OLD.\"编号\" IS NOT DISTINCT FROM NEW.\"编号\" "
        "     AND OLD.\"性质\" IS NOT DISTINCT FROM NEW.\"性质\" "
        "     AND OLD.\"名称\" IS NOT DISTINCT FROM NEW.\"名称\" THEN "
        "    PERFORM pg_notify('lanxi_board', 'place' || chr(9) || coalesce(r.\"性质\", '') "
        "      || chr(9) || coalesce(r.\"编号\", '')); "
        "  ELSE PERFORM pg_notify('lanxi_board', 'reload'); END IF; "
        "ELSIF TG_TABLE_NAME IN ('顾客开单', '顾客消费') THEN "
        "  PERFORM pg_notify('lanxi_board', 'bill' || chr(9) || coalesce(r.\"手牌号\", '')); "
        "ELSE PERFORM pg_notify('lanxi_board', '技师'); END IF; "
        "RETURN NULL; "
        "END $f$"));
    for (const char* table : {"手牌房间", "技师", "技师排班", "员工提成"})
        c.run(QStringLiteral("CREATE OR REPLACE TRIGGER [lanxi_feed] AFTER INSERT OR UPDATE OR "
                             "DELETE ON [%1] FOR EACH ROW EXECUTE FUNCTION lanxi_board_feed()")
                  .arg(QString::fromUtf8(table)));
    // Bills and their items: once per statement, whatever the number of rows (a repricing
    // writes thousands). Each tag the statement touched is named, the old one of a moved row
    // too; past a few dozen tags one reload says it all.
    c.run(QStringLiteral(
        "CREATE OR REPLACE FUNCTION lanxi_board_feed_bills() RETURNS trigger LANGUAGE plpgsql "
        "AS $f$ "
        "DECLARE tags text ARRAY; "
        "BEGIN "
        "IF TG_OP = 'INSERT' THEN "
        "  SELECT array_agg(DISTINCT coalesce(\"手牌号\", '')) INTO tags FROM lanxi_new; "
        "ELSIF TG_OP = 'DELETE' THEN "
        "  SELECT array_agg(DISTINCT coalesce(\"手牌号\", '')) INTO tags FROM lanxi_old; "
        "ELSE "
        "  SELECT array_agg(DISTINCT t) INTO tags FROM (SELECT coalesce(\"手牌号\", '') t "
        "    FROM lanxi_new UNION SELECT coalesce(\"手牌号\", '') FROM lanxi_old) x; "
        "END IF; "
        "IF tags IS NULL THEN RETURN NULL; END IF; "
        "IF cardinality(tags) > 48 THEN PERFORM pg_notify('lanxi_board', 'reload'); "
        "ELSE PERFORM pg_notify('lanxi_board', 'bill' || chr(9) || t) FROM unnest(tags) t; "
        "END IF; "
        "RETURN NULL; "
        "END $f$"));
    for (const char* table : {"顾客开单", "顾客消费"}) {
        const QString t = QString::fromUtf8(table);
        c.run(QStringLiteral("CREATE OR REPLACE TRIGGER [lanxi_feed] AFTER INSERT ON [%1] "
                             "REFERENCING NEW TABLE AS lanxi_new FOR EACH STATEMENT "
                             "EXECUTE FUNCTION lanxi_board_feed_bills()")
                  .arg(t));
        c.run(QStringLiteral("CREATE OR REPLACE TRIGGER [lanxi_feed_update] AFTER UPDATE ON [%1] "
                             "REFERENCING OLD TABLE AS lanxi_old NEW TABLE AS lanxi_new "
                             "FOR EACH STATEMENT EXECUTE FUNCTION lanxi_board_feed_bills()")
                  .arg(t));
        c.run(QStringLiteral("CREATE OR REPLACE TRIGGER [lanxi_feed_delete] AFTER DELETE ON [%1] "
                             "REFERENCING OLD TABLE AS lanxi_old FOR EACH STATEMENT "
                             "EXECUTE FUNCTION lanxi_board_feed_bills()")
                  .arg(t));
    }
}

// PostgreSQL: every committed change of a tag or room, an open bill or a technician is
// announced on one channel to the other stations (the server delivers it at commit, and
// never for a transaction rolled back). The payload names the place changed:
//   "place\t<性质>\t<编号>"  a tag's or room's row changed
//   "bill\t<手牌号>"         an open bill or its items changed
//   "技师"                   a technician's state or service changed
//   "reload"                 tags or rooms were added, removed or renumbered
// Installed on every open, idempotently; SQLite stations poll instead. Replacing the function
// and the triggers needs the tables' owner: a station logged in without those rights keeps
// what the owner installed (and polls when there is none, see ChangeFeed).
void installChangeFeed(Connection& c) {
    if (c.engine() != Engine::PostgreSQL) return;
    Transaction attempt(c);  // a savepoint: a refusal leaves the upgrade's work intact
    try {
        replaceChangeFeed(c);
        attempt.commit();
    } catch (const DbError& e) {
        // Not the owner (insufficient privilege): the station starts all the same.
        if (e.code() != QLatin1String("42501")) throw;
    }
}

// The stations working on the database, each noted every 30 seconds (a restore waits until
// the others have left).
void addStationRegister(Connection& c) {
    const Dialect& d = c.dialect();
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [_工作站] ([站点] %1 PRIMARY KEY, "
                         "[操作人员] %1, [最后时间] %2)")
              .arg(d.columnType(Kind::Text), d.columnType(Kind::DateTime)));
}

// Returns name the row they return; vouchers are found by number and by issue time, and a
// number is issued once (an older register that already holds a number twice keeps a plain
// index, and issuing still checks the numbers first).
void addReturnLinksAndVoucherKeys(Connection& c) {
    if (!c.database().record(QStringLiteral("顾客消费")).contains(QStringLiteral("退单编号")))
        c.run(QStringLiteral("ALTER TABLE [顾客消费] ADD COLUMN [退单编号] %1")
                  .arg(c.dialect().columnType(Kind::Integer)));
    c.run(QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_return_link] ON [顾客消费] ([退单编号])"));
    const bool duplicates =
        Query::scalar(c, QStringLiteral("SELECT count(*) FROM (SELECT [代金券编号] FROM [代金券] "
                                        "GROUP BY [代金券编号] HAVING count(*)>1) d"))
            .toInt() > 0;
    c.run(QStringLiteral("CREATE %1INDEX IF NOT EXISTS [ix_voucher_number] ON [代金券] "
                         "([代金券编号])")
              .arg(duplicates ? QString() : QStringLiteral("UNIQUE ")));
    c.run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_voucher_issued] ON [代金券] ([发放时间])"));
}

// The reservation list and its filters look reservations up by their expected arrival, the
// list and the 30-second refresh the active ones by their state.
void addReservationIndexes(Connection& c) {
    c.run(QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_ydbj_ydsj] ON [预订包间] ([预抵时间])"));
    c.run(QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_ydbj_ydzt] ON [预订包间] ([预订状态])"));
}

// The member window's history pages read by time range.
void addMemberHistoryIndexes(Connection& c) {
    c.run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_recharge_time] ON [会员充值] ([充值时间])"));
    c.run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_transfer_time] ON [会员转帐] ([转帐时间])"));
    c.run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS [ix_exchange_time] ON [兑换商品记录] ([兑换时间])"));
}

// One commission rule per item and technician type: the first of any duplicates (the one
// booking used) is kept.
void addCommissionRuleKey(Connection& c) {
    c.run(
        QStringLiteral("DELETE FROM [提成设置] WHERE [_seq] NOT IN (SELECT min([_seq]) FROM "
                       "[提成设置] GROUP BY [项目编码], [技师类型])"));
    c.run(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ix_提成设置_项目技师类型] ON "
                       "[提成设置] ([项目编码],[技师类型])"));
}

// The record of sensitive actions (db/ActionLog.h): a register of the program's own, like
// the two above, outside the business tables a clean-up empties; found by time for its list.
void addActionLog(Connection& c) {
    const Dialect& d = c.dialect();
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [_操作日志] ([序号] %1 PRIMARY KEY, "
                         "[操作时间] %2, [工作站] %3, [操作人员] %3, [操作] %3, [帐单号] %3, "
                         "[会员编号] %3, [操作前] %4, [操作后] %4, [说明] %3, [校验码] %3)")
              .arg(d.columnType(Kind::Integer), d.columnType(Kind::DateTime),
                   d.columnType(Kind::Text), d.columnType(Kind::Decimal)));
    c.run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_action_log_time] ON [_操作日志] "
                       "([操作时间])"));
}

// The stock movements are listed by date: the index came with the first step on new
// databases only, so an older one gets it here (under the same name, so it is made once).
void addStockMovementDateIndex(Connection& c) {
    const auto& ix = indexes();
    for (int i = 0; i < ix.size(); ++i)
        if (ix[i].table == QStringLiteral("商品进退单") &&
            ix[i].columns == QStringList{QStringLiteral("日期")})
            c.run(indexStatement(ix[i], i + 1));
}

// "开钱箱": the cash drawer opened without a sale, a right of the front desk. Every operator
// but the super user gets it unset; the rights window sets it for those who may.
void addCashDrawerRight(Connection& c) {
    // A new database has it from its starter rows.
    if (Query::scalar(c, QStringLiteral("SELECT count(*) FROM [操作权限集合表]")).toInt() == 0)
        return;
    const QString right = QStringLiteral("开钱箱");
    const QString category = QStringLiteral("前台营业");
    if (Query::scalar(c,
                      QStringLiteral("SELECT count(*) FROM [操作权限集合表] WHERE "
                                     "[系统功能名称]=:gnmc"),
                      {{QStringLiteral("gnmc"), right}})
            .toInt() > 0)
        return;
    Query add(c, QStringLiteral("INSERT INTO [操作权限集合表] ([系统功能类别], [系统功能名称]) "
                                "VALUES (:gnlb, :gnmc)"));
    add.bind(QStringLiteral("gnlb"), category).bind(QStringLiteral("gnmc"), right);
    add.exec();
    Query each(c, QStringLiteral("INSERT INTO [工作人员操作权限] ([操作人员], [系统功能类别], "
                                 "[系统功能名称], [操作权限]) SELECT [操作人员], :gnlb, :gnmc, :no "
                                 "FROM [操作人员] WHERE [操作人员]<>:cjyh"));
    each.bind(QStringLiteral("gnlb"), category)
        .bind(QStringLiteral("gnmc"), right)
        .bind(QStringLiteral("no"), false)
        .bind(QStringLiteral("cjyh"), code::superUser);
    each.exec();
}

// Wrong passwords in a row per operator and per member card, counted in the database so
// every station sees them, and the time a subject stays locked after too many; the log's
// rows signed with a key kept outside the database, and the chain's head (its last number
// and signature) in a table of its own, so rows cut off its end are found.
void addPasswordTriesAndLogSeal(Connection& c) {
    const Dialect& d = c.dialect();
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [_密码错误] ([类别] %1 NOT NULL, "
                         "[名称] %1 NOT NULL, [连续错误] %2 NOT NULL, [锁定至] %3, "
                         "PRIMARY KEY ([类别], [名称]))")
              .arg(d.columnType(Kind::Text), d.columnType(Kind::Integer),
                   d.columnType(Kind::DateTime)));
    if (!c.database().record(QStringLiteral("_操作日志")).contains(QStringLiteral("签名")))
        c.run(QStringLiteral("ALTER TABLE [_操作日志] ADD COLUMN [签名] %1")
                  .arg(d.columnType(Kind::Text)));
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [_操作日志链头] ([序号] %1, [签名] %2)")
              .arg(d.columnType(Kind::Integer), d.columnType(Kind::Text)));
}

// The right to sign in to the owner's page from a browser ("远程查看"), in the list of
// rights the rights window ticks; the super user holds it like every right. A new database
// gets it with the starter rows, in its place among the queries.
void addRemoteViewRight(Connection& c) {
    if (Query::scalar(c, QStringLiteral("SELECT count(*) FROM [操作权限集合表]")).toInt() == 0)
        return;
    Query q(c,
            QStringLiteral("INSERT INTO [操作权限集合表] ([系统功能类别], [系统功能名称]) SELECT "
                           ":lb, :mc WHERE NOT EXISTS (SELECT 1 FROM [操作权限集合表] WHERE "
                           "[系统功能名称]=:mc2)"));
    q.bind(QStringLiteral("lb"), QStringLiteral("查询统计"))
        .bind(QStringLiteral("mc"), QStringLiteral("远程查看"))
        .bind(QStringLiteral("mc2"), QStringLiteral("远程查看"));
    q.exec();
}

// The import of another program's members, goods and technicians is a right of its own.
// A new database gets it with the starter rights; an older one here, after its others.
void addImportRight(Connection& c) {
    const QVariantMap row{{QStringLiteral("lb"), QStringLiteral("系统维护")},
                          {QStringLiteral("mc"), QStringLiteral("数据导入")}};
    if (Query::scalar(c, QStringLiteral("SELECT count(*) FROM [操作权限集合表]")).toInt() == 0)
        return;
    if (Query::scalar(c,
                      QStringLiteral("SELECT count(*) FROM [操作权限集合表] WHERE "
                                     "[系统功能名称]=:mc"),
                      {{QStringLiteral("mc"), row.value(QStringLiteral("mc"))}})
            .toInt() > 0)
        return;
    Query q(c, QStringLiteral("INSERT INTO [操作权限集合表] ([系统功能类别], [系统功能名称]) "
                              "VALUES (:lb, :mc)"));
    q.bind(QStringLiteral("lb"), row.value(QStringLiteral("lb")));
    q.bind(QStringLiteral("mc"), row.value(QStringLiteral("mc")));
    q.exec();
}

// The ways of payment beyond cash, card, voucher and credit card (phone payments, group-buy
// coupons), and what each settlement took by them, beside the receipt whose four payment
// columns keep their meaning. Shipped: the two phone payments on, one coupon way off.
void addPaymentWays(Connection& c) {
    const Dialect& d = c.dialect();
    const QString text = d.columnType(Kind::Text), money = d.columnType(Kind::Decimal);
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [支付方式] ([名称] %1 PRIMARY KEY, "
                         "[类别] %1 NOT NULL, [费率] %2, [启用] %3 NOT NULL, [排列] %3)")
              .arg(text, money, d.columnType(Kind::Integer)));
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [结帐收款] ([序号] %1, [帐单号] %2 NOT NULL, "
                         "[支付方式] %2 NOT NULL, [金额] %3 NOT NULL, [参考号] %2, "
                         "[手续费] %3, [收款时间] %4 NOT NULL)")
              .arg(d.columnType(Kind::AutoNumber), text, money, d.columnType(Kind::DateTime)));
    c.run(QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_jzsk_zdh] ON [结帐收款] ([帐单号])"));
    c.run(QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_jzsk_ckh] ON [结帐收款] ([参考号])"));
    c.run(QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_jzsk_sksj] ON [结帐收款] ([收款时间])"));
    if (Query::scalar(c, QStringLiteral("SELECT count(*) FROM [支付方式]")).toInt() > 0) return;
    struct Shipped {
        const char16_t* name;
        const char16_t* kind;
        bool active;
    };
    const Shipped shipped[] = {{u"微信支付", u"移动支付", true},
                               {u"支付宝", u"移动支付", true},
                               {u"美团券", u"团购券", false}};
    Query add(c, QStringLiteral("INSERT INTO [支付方式] ([名称], [类别], [费率], [启用], [排列]) "
                                "VALUES (:mc, :lb, 0, :qy, :pl)"));
    int order = 0;
    for (const Shipped& s : shipped) {
        add.bind(QStringLiteral("mc"), QString::fromUtf16(s.name))
            .bind(QStringLiteral("lb"), QString::fromUtf16(s.kind))
            .bind(QStringLiteral("qy"), s.active)
            .bind(QStringLiteral("pl"), ++order);
        add.exec();
    }
}

// The deposits on the books at each handover, kept beside it (by its row): its receipt prints
// them and they cannot be read again later, so a reprint of a past handover shows them as
// printed. Handovers made before have none.
void addHandoverDeposits(Connection& c) {
    const Dialect& d = c.dialect();
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [交班押金] ([交班] %1 PRIMARY KEY, "
                         "[账面押金] %2 NOT NULL)")
              .arg(d.columnType(Kind::Integer), d.columnType(Kind::Decimal)));
}

// The kinds of coupon a group-buy way sells (face value, the platform's price, the items it
// covers by code), and a coupon taken once even when two stations take it at the same
// instant: the coupon's number is kept apart, for the group-buy ways only, under a unique
// index. The rows taken before keep their figures; a number taken twice before (the race
// this closes) keeps it on its first row only.
void addCouponKinds(Connection& c) {
    const Dialect& d = c.dialect();
    const QString text = d.columnType(Kind::Text), money = d.columnType(Kind::Decimal);
    c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [券种] ([序号] %1, [支付方式] %2 NOT NULL, "
                         "[名称] %2 NOT NULL, [面值] %3 NOT NULL, [售价] %3 NOT NULL, "
                         "[按差价] %4 NOT NULL, [适用项目] %2)")
              .arg(d.columnType(Kind::AutoNumber), text, money, d.columnType(Kind::YesNo)));
    c.run(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_qz_mc] ON [券种] ([支付方式], "
                       "[名称])"));
    if (!c.database().record(QStringLiteral("结帐收款")).contains(QStringLiteral("券号"))) {
        c.run(QStringLiteral("ALTER TABLE [结帐收款] ADD COLUMN [券号] %1").arg(text));
        Query q(c, QStringLiteral(
                       "UPDATE [结帐收款] SET [券号]=[参考号] WHERE [参考号]<>'' AND [支付方式] IN "
                       "(SELECT [名称] FROM [支付方式] WHERE [类别]=:lb) AND [序号]=(SELECT "
                       "min(e.[序号]) FROM [结帐收款] e WHERE e.[支付方式]=[结帐收款].[支付方式] "
                       "AND e.[参考号]=[结帐收款].[参考号])"));
        q.bind(QStringLiteral("lb"), QStringLiteral("团购券"));
        q.exec();
    }
    c.run(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_jzsk_qh] ON [结帐收款] "
                       "([支付方式], [券号]) WHERE [券号] IS NOT NULL"));
}

// The day's next bill and receipt numbers are read in the write transactions of opening and
// settling: without these indexes each read walks (and sorts) every bill or receipt of the
// day while the other stations wait for the write lock. The receipts' index holds the
// sequence part of the number, which the next receipt number is worked out from.
void addDayNumberIndexes(Connection& c) {
    c.run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS [ix_khkd_day_number] ON [顾客开单] ([进店日期], [帐单号])"));
    c.run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_jzd_day_sequence] ON [结帐单] "
                       "([收款日期], (substr([帐单号],11,4)), [帐单号])"));
}

}  // namespace

const Table* table(const QString& name) {
    for (const Table& t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

QStringList columnNames(const QString& name) {
    QStringList out;
    if (const Table* t = table(name))
        for (const Column& c : t->columns) out << c.name;
    return out;
}

Kind kindOf(const QString& tableName, const QString& column) {
    if (const Table* t = table(tableName))
        for (const Column& c : t->columns)
            if (c.name == column) return c.kind;
    return Kind::Text;
}

QString keyColumn(const QString& name) {
    if (const Table* t = table(name))
        for (const Column& c : t->columns)
            if (c.kind == Kind::AutoNumber) return c.name;
    return orderColumn;
}

const QVector<Step>& steps() {
    // Append new steps at the end; never change a delivered one.
    static const QVector<Step> all = {
        {1, createVersion1},
        {2, addBillNumberRegister},
        {3, addStationRegister},
        {4, addReturnLinksAndVoucherKeys},
        {5, addReservationIndexes},
        {6, addMemberHistoryIndexes},
        {7, addCommissionRuleKey},
        {8, addActionLog},
        {9, addStockMovementDateIndex},
        {10, addCashDrawerRight},
        {11, addPasswordTriesAndLogSeal},
        {12, addRemoteViewRight},
        {13, addImportRight},
        {14, addPaymentWays},
        {15, addHandoverDeposits},
        {16, addCouponKinds},
        {17, addDayNumberIndexes},
    };
    return all;
}

int latestVersion() {
    return steps().isEmpty() ? 0 : steps().last().version;
}

int storedVersion(Connection& c) {
    const QStringList names = c.database().tables(QSql::Tables);
    if (!names.contains(QStringLiteral("_schema_version"))) return 0;
    return Query::scalar(c, QStringLiteral("SELECT max([version]) FROM [_schema_version]")).toInt();
}

void createTables(Connection& c) {
    upgrade(c);
}

void upgrade(Connection& c) {
    // Created only when missing: a station without the right to create tables opens a
    // database that is up to date.
    if (!c.database().tables(QSql::Tables).contains(QStringLiteral("_schema_version"))) {
        Transaction t(c);
        c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [_schema_version] ([version] INTEGER)"));
        t.commit();
    }
    // A database that is up to date takes no write transaction (the version only grows); each
    // step checks again inside its own, where another station may have applied it meanwhile.
    if (storedVersion(c) < latestVersion()) {
        for (const Step& s : steps()) {
            Transaction t(c);
            if (storedVersion(c) >= s.version) continue;
            s.apply(c);
            Query q(c, QStringLiteral("INSERT INTO [_schema_version] ([version]) VALUES (:v)"));
            q.bind(QStringLiteral("v"), s.version);
            q.exec();
            t.commit();
        }
    }
    if (c.engine() != Engine::PostgreSQL) return;  // the feed's triggers are PostgreSQL's
    Transaction t(c);
    installChangeFeed(c);
    t.commit();
}

namespace {

// The columns of every table (temporary ones too), read in one statement on SQLite; nothing
// elsewhere, where each table's record is read.
std::optional<QMap<QString, QStringList>> columnsInOneRead(Connection& c) {
    if (c.engine() != Engine::SQLite) return std::nullopt;
    Query q(c, QStringLiteral("SELECT m.name, p.name FROM (SELECT name FROM sqlite_master WHERE "
                              "type = 'table' UNION ALL SELECT name FROM sqlite_temp_master "
                              "WHERE type = 'table') AS m, pragma_table_info(m.name) AS p "
                              "ORDER BY m.name, p.cid"));
    q.exec();
    QMap<QString, QStringList> columns;
    while (q.next()) columns[q.value(0).toString()] << q.value(1).toString();
    return columns;
}

// Runs the steps up to version on a scratch database in memory (every start makes one: no
// file, nothing for the disk) and reads back what they made.
Layout buildLayout(int version) {
    ConnectionSettings s;
    s.sqlitePath = QStringLiteral(":memory:");
    Layout layout;
    {
        Connection c(s);
        c.open();
        c.run(QStringLiteral("PRAGMA synchronous=OFF"));
        c.run(QStringLiteral("CREATE TABLE [_schema_version] ([version] INTEGER)"));
        for (const Step& step : steps())
            if (step.version <= version) step.apply(c);
        Query q(c, QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE "
                                  "'sqlite%' ORDER BY name"));
        q.exec();
        QStringList tableNames;
        while (q.next()) {
            if (q.value(0).toString() == QLatin1String("table"))
                tableNames << q.value(1).toString();
            else if (q.value(0).toString() == QLatin1String("index"))
                layout.indexes << q.value(1).toString();
        }
        const QMap<QString, QStringList> columns = *columnsInOneRead(c);
        for (const QString& t : std::as_const(tableNames))
            layout.tables.insert(t, columns.value(t));
    }
    return layout;
}

}  // namespace

const Layout& layoutAt(int version) {
    static std::mutex guard;
    static std::map<int, Layout> built;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = built.find(version);
    if (it == built.end()) it = built.emplace(version, buildLayout(version)).first;
    return it->second;
}

QStringList changeFeedObjects() {
    return {QStringLiteral("lanxi_feed"),
            QStringLiteral("lanxi_feed_update"),
            QStringLiteral("lanxi_feed_delete"),
            QStringLiteral("lanxi_board_feed"),
            QStringLiteral("lanxi_board_feed_bills"),
            QStringLiteral("instr")};
}

QStringList missingParts(Connection& c) {
    const Layout& layout = layoutAt(storedVersion(c));
    const std::optional<QMap<QString, QStringList>> columns = columnsInOneRead(c);
    const QStringList present = columns ? QStringList() : c.database().tables(QSql::Tables);
    QStringList missing;
    for (auto it = layout.tables.cbegin(); it != layout.tables.cend(); ++it) {
        if (columns ? !columns->contains(it.key()) : !present.contains(it.key())) {
            missing << QStringLiteral("表 %1").arg(it.key());
            continue;
        }
        const QSqlRecord r = columns ? QSqlRecord() : c.database().record(it.key());
        for (const QString& col : it.value()) {
            // Column names compare as SQL compares them, whatever the case.
            const bool there = columns ? columns->value(it.key()).contains(col, Qt::CaseInsensitive)
                                       : r.contains(col);
            if (!there) missing << QStringLiteral("表 %1 的列 %2").arg(it.key(), col);
        }
    }
    return missing;
}

QString missingPartsText(const QString& database, const QStringList& missing) {
    constexpr int shown = 8;
    QString parts = missing.mid(0, shown).join(QStringLiteral("、"));
    if (missing.size() > shown) parts += QStringLiteral(" 等 %1 项").arg(missing.size());
    return QStringLiteral("数据库 %1 缺少本程序所需的内容，无法使用：%2").arg(database, parts);
}

void createWorkingTables(Connection& c) {
    for (const Table& t : tables())
        if (t.working) c.run(createStatement(c.dialect(), t, true));
}

}  // namespace lanxi::schema
