// The owner's page through Qt's network classes: its figures against the day report's, the
// log-in with its right, lock-out and session expiry, and every request it refuses.

#include "TestDb.h"
#include "WebClient.h"
#include "app/Context.h"
#include "app/Session.h"
#include "auth/czyszLogic.h"
#include "auth/loginLogic.h"
#include "db/ActionLog.h"
#include "db/Password.h"
#include "reports/yybbLogic.h"
#include "web/HttpLayer.h"
#include "web/WebServer.h"
#include "web/WebSessions.h"
#include "web/WebSite.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace lanxi;
using test::WebClient;

namespace {

// Every moment these tests use falls in December 2026, in local time, so a call names only the
// day, the hour and, where it matters, the minute.
QDateTime at(int day, int h, int m = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(h, m));
}

// Fixture with a running web server on the test database, a browser-like client and two operators,
// one holding the remote right. The server is given the same clock the tests move, so sessions and
// lock-outs expire without real waiting. Session and board are there for tests that build a
// Context and run the desk's logic on the same data.
class Web : public test::DbTest {
public:
    void SetUp() override {
        test::DbTest::SetUp();
        // Set before the server is built, so "today" is 20 December from its first request on. The
        // bills and bar dates below are chosen around this day.
        clock.set(at(20, 14));
        addOperator("收银员", "cash-1", false);
        addOperator("店长", "boss-1", true);
        // Port 0 lets the system pick a free port, so test runs side by side do not collide; the
        // real number comes from server->port() after the start.
        web::WebSettings s{.enabled = true, .address = QStringLiteral("127.0.0.1"), .port = 0};
        web::ListenPlan plan = web::planListening(s);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // server or client. TearDown still runs, and resetting an empty pointer does nothing.
        ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
        server = std::make_unique<web::WebServer>(m_db->settings(), plan, "前台", clock);
        ASSERT_TRUE(server->start()) << server->errorString().toStdString();
        client = std::make_unique<WebClient>(server->port());
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the client first, then the server, and the
        // fixture's database part last, because the server was built from its settings.
        client.reset();
        server.reset();
        test::DbTest::TearDown();
    }
    // Writes the two rows a remote log-in depends on: the operator with the stored form of the
    // password, and the right 远程查看. Without the right the row still exists with 0, so the refusal
    // is tested against an unticked right, not a missing one.
    void addOperator(const QString& name, const QString& password, bool remote) {
        exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES (:n,:p)",
             {{"n", name}, {"p", StorePassword(password)}});
        exec(
            "INSERT INTO [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
            "VALUES (:n,'查询统计','远程查看',:r)",
            {{"n", name}, {"r", remote}});
    }
    // Inserts one bill as the desk would leave it. The amounts are written as given, with no check
    // that the four ways add up to what was received, so the caller keeps them consistent. 收款方式 is
    // 现金 on every bill, even one paid by card, so a split by way can only come out right from the
    // four amount columns. The payment time also serves as the arrival time.
    void addBill(const char* number, const char* state, const QDateTime& paid, double consumed,
                 double received, double cash, double card, double voucher, double credit) {
        exec(
            "INSERT INTO [结帐单] ([帐单号],[手牌号],[押金],[消费金额],[优惠金额],[实收金额],"
            "[签单/抹零],[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[收款日期],"
            "[收款时间],[进店时间],[收款人],[结帐状态],[信用卡号],[会员编号],[结帐备注]) VALUES "
            "(:zdh,'101',0,:xf,0,:ss,0,'*','现金',:xj,:czk,:djq,:xyk,:rq,:sj,:sj,'超级用户',:zt,"
            "'*','*','*')",
            {{"zdh", number},
             {"xf", consumed},
             {"ss", received},
             {"xj", cash},
             {"czk", card},
             {"djq", voucher},
             {"xyk", credit},
             {"rq", paid.date()},
             {"sj", paid},
             {"zt", state}});
    }
    // One line for each record, as operator|action|detail, so a test can look for a whole entry
    // with a single contains().
    QString loggedActions() {
        QStringList rows;
        for (const auto& r : actionlog::readAll(db()))
            rows << r.operatorName + "|" + r.action + "|" + r.detail;
        return rows.join("\n");
    }

    std::unique_ptr<web::WebServer> server;
    std::unique_ptr<WebClient> client;
    Session session;
    NoBoard board;
};

// Compares the page's figures with the day report on the same bills, then with sums worked by
// hand. Cash is 90.07 + 500 = 590.07, stored card 180.33, voucher 10 and credit card 119.67.
TEST_F(Web, TodayEqualsTheDayReportToTheCent) {
    // Paid at 00:00, the first moment of the 20th, so it must count as today. The bill of the 19th
    // at 23:59 and the one of the 21st at 00:00 test the other sides of the day's limits.
    addBill("ZD202612200001", "已结帐", at(20, 0, 0), 100.1, 90.07, 90.07, 0, 10, 0);
    addBill("ZD202612200002", "已结帐", at(20, 11), 300, 0, 0, 180.33, 0, 119.67);
    // This hung bill and the voided one after it have consumption but nothing received, so they
    // move only their own counts and leave the takings as they are.
    addBill("ZD202612200003", "挂帐", at(20, 12), 55, 0, 0, 0, 0, 0);
    addBill("ZD202612200004", "退单", at(20, 13), 80, 0, 0, 0, 0, 0);
    // A card top-up is money taken but not a settled bill: its 500 is in today's cash, while the
    // settled count stays at 2.
    addBill("ZD202612200005", "充值卡充值", at(20, 13, 30), 500, 500, 500, 0, 0, 0);
    addBill("ZD202612190001", "已结帐", at(19, 23, 59), 40.01, 40.01, 40.01, 0, 0, 0);
    addBill("ZD202612210001", "已结帐", at(21, 0, 0), 999, 999, 999, 0, 0, 0);  // tomorrow
    ASSERT_EQ(client->login("店长", "boss-1").status, 200);
    const QJsonObject figures = client->get("/api/today").json();

    Context c{dm(), prompter, clock, session, board};
    TyybbLogic report(c);
    // Both days go through the same checks. The first element is spelled out as a pair so the
    // compiler can deduce the list's type and the second can be a bare brace list.
    for (const auto& [key, day] :
         {std::pair{"today", QDate(2026, 12, 20)}, {"yesterday", QDate(2026, 12, 19)}}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(report.queryDays(Period::day(day), BillChoice::All));
        // The totals are copied out here because the two later queries of this round reload the
        // same report with only the settled and then only the hung bills.
        const Takings t = report.dayTotals();
        const QJsonObject f = figures.value(key).toObject();
        QStringList ways;
        for (const auto& w : f.value("ways").toArray())
            ways << w.toObject().value("way").toString() + " " +
                        QString::number(w.toObject().value("amount").toDouble(), 'f', 2);
        // Compared as text with two decimals, which hides the last-digit noise of doubles, and as
        // an ordered list, so the page must also give the four ways in this order. A whole 10 in
        // the JSON becomes 10.00 here.
        const QStringList expected = {"现金 " + QString::number(t.cash, 'f', 2),
                                      "储值卡 " + QString::number(t.card, 'f', 2),
                                      "代金券 " + QString::number(t.voucher, 'f', 2),
                                      "信用卡 " + QString::number(t.credit, 'f', 2)};
        EXPECT_EQ(ways, expected);
        EXPECT_EQ(QString::number(f.value("received").toDouble(), 'f', 2),
                  QString::number(t.received, 'f', 2));
        EXPECT_EQ(f.value("voided").toInt(), t.voids);
        ASSERT_TRUE(report.queryDays(Period::day(day), BillChoice::Settled));
        // The report has no count of its own for this comparison, so the rows of the query
        // filtered to settled bills serve as the count; the hung bills are counted the same way
        // below.
        EXPECT_EQ(f.value("settled").toInt(), dm().ADODS_ryybb.recordCount());
        ASSERT_TRUE(report.queryDays(Period::day(day), BillChoice::Hung));
        EXPECT_EQ(f.value("hung").toInt(), dm().ADODS_ryybb.recordCount());
    }
    // The hand-worked figures of today, so both sides cannot be wrong alike.
    EXPECT_EQ(
        QJsonDocument(figures.value("today").toObject().value("ways").toArray())
            .toJson(QJsonDocument::Compact),
        R"([{"amount":590.07,"way":"现金"},{"amount":180.33,"way":"储值卡"},{"amount":10,"way":"代金券"},{"amount":119.67,"way":"信用卡"}])");
    EXPECT_EQ(figures.value("today").toObject().value("settled").toInt(), 2);

    // The 30 days and the month: today's bar is today's received, the month so far the
    // month report's.
    const QJsonObject days = client->get("/api/days").json();
    const QJsonArray bars = days.value("days").toArray();
    // Oldest first and ending today: index 29 is the 20th and index 28 the 19th, whose single bill
    // gives 40.01.
    ASSERT_EQ(bars.size(), 30);
    EXPECT_EQ(bars.last().toObject().value("day").toString(), "2026-12-20");
    EXPECT_DOUBLE_EQ(bars.last().toObject().value("received").toDouble(), 590.07);
    EXPECT_DOUBLE_EQ(bars[28].toObject().value("received").toDouble(), 40.01);
    // The month runs from the 1st to today, so the 999 of the 21st stays out. The bills above
    // bring 90.07 + 500 + 40.01 = 630.08.
    ASSERT_TRUE(report.queryMonth(QDate(2026, 12, 1), QDate(2026, 12, 20), BillChoice::All));
    EXPECT_DOUBLE_EQ(days.value("month").toDouble(), report.monthTotals().received);
}

TEST_F(Web, PlacesTechniciansAndItems) {
    exec("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号] IN ('101','102')");
    exec("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='103'");
    // KD1 and KD2 are open; KD0 has 结帐标志 1 and must not appear, which is why two open bills are
    // expected from three rows.
    exec(
        "INSERT INTO [顾客开单] ([帐单号],[手牌号],[押金金额],[消费金额],[进店日期],[进店时间],"
        "[备注],[结帐标志]) VALUES ('KD1','101',0,88.8,:d,:t,'<b>x</b>',0),"
        "('KD2','102',0,12,:d,:t,'',0),('KD0','109',0,5,:d,:t,'',1)",
        {{"d", QDate(2026, 12, 20)}, {"t", at(20, 13, 5)}});
    // Clears the technicians already in the test database, so the counts below depend on these
    // three rows alone.
    exec("DELETE FROM [技师]");
    // One technician is busy, one idle and one stopped. The stopped one is not on duty, so onDuty
    // is 2. The first name is markup on purpose, to show that the interface passes it on
    // unchanged.
    exec(
        "INSERT INTO [技师] ([编号],[姓名],[当前状态],[当前服务对象],[终止时间]) VALUES "
        "('01','<script>','忙','正在为101:足疗','15:00'),('02','李四','闲','',''),"
        "('03','王五','停工','','')");
    // Twelve items from 项目00 at 10 to 项目11 at 21, numbered with two digits. Only ten are listed,
    // highest amount first, so the list runs from 项目11 down to 项目02 at 12, and 00 and 01 drop out.
    for (int i = 0; i < 12; ++i)
        exec(
            "INSERT INTO [结帐清单] ([帐单号],[消费项目],[消费数量],[应收金额],[入帐时间]) "
            "VALUES ('ZD1',:n,1,:a,:t)",
            {{"n", QString("项目%1").arg(i, 2, 10, QChar('0'))},
             {"a", 10.0 + i},
             {"t", at(20, 9)}});
    ASSERT_EQ(client->login("店长", "boss-1").status, 200);

    const QJsonObject places = client->get("/api/places").json();
    const QJsonObject tags = places.value("tags").toObject();
    EXPECT_EQ(tags.value("occupied").toInt(), 2);
    EXPECT_EQ(tags.value("disabled").toInt(), 1);
    // The 3 are the two occupied tags and the disabled one. The total is read from the table, so
    // the check does not depend on how many tags the test database holds.
    EXPECT_EQ(tags.value("free").toInt() + 3,
              scalar("SELECT count(*) FROM [手牌房间] WHERE [性质]='手牌'").toInt());
    const QJsonArray open = places.value("openBills").toArray();
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].toObject().value("tag").toString(), "101");
    EXPECT_DOUBLE_EQ(open[0].toObject().value("amount").toDouble(), 88.8);

    const QJsonObject techs = client->get("/api/technicians").json();
    EXPECT_EQ(techs.value("onDuty").toInt(), 2);
    const QJsonObject busy = techs.value("busy").toArray().at(0).toObject();
    EXPECT_EQ(busy.value("name").toString(), "<script>");  // as stored: the page sets it as text
    EXPECT_EQ(busy.value("until").toString(), "15:00");
    EXPECT_EQ(techs.value("idle").toArray().size(), 1);

    const QJsonArray items = client->get("/api/items").json().value("items").toArray();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0].toObject().value("name").toString(), "项目11");
    EXPECT_DOUBLE_EQ(items[0].toObject().value("amount").toDouble(), 21);
    EXPECT_EQ(items[9].toObject().value("name").toString(), "项目02");
}

// One log-in attempt with the HTTP status it must get and the action it must leave in the log.
struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    int status;
    const char* logged;  // the action recorded
};
class WebLogin : public Web, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(WebLogin, OnlyTheRightWithTheRightPassword) {
    const LoginCase& c = GetParam();
    EXPECT_EQ(client->login(c.user, c.password).status, c.status);
    // A refused log-in must not leave a usable session, so the figures answer 401 even where the
    // log-in itself was answered with 403.
    EXPECT_EQ(client->get("/api/today").status, c.status == 200 ? 200 : 401);
    const QString log = loggedActions();
    // Success and failure are both logged with the address they came from; only the action
    // differs.
    EXPECT_TRUE(log.contains(QString(c.user) + "|" + c.logged + "|远程查看，来自127.0.0.1"))
        << log.toStdString();
    // An empty string is contained in every string, so the check that the password stays out of
    // the log would fail for the emptyPassword case.
    if (*c.password) {
        EXPECT_FALSE(log.contains(c.password));
    }
}
// A wrong password and an unknown name get the same 401, so the status does not tell which names
// exist. 403 is for a right password without the right. SetUp writes no right for 超级用户, who gets
// in all the same. The names become part of the test names, where GoogleTest takes only ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebLogin,
    ::testing::Values(LoginCase{"holder", "店长", "boss-1", 200, "登录"},
                      LoginCase{"superUser", "超级用户", "test-pass", 200, "登录"},
                      LoginCase{"withoutRight", "收银员", "cash-1", 403, "登录失败"},
                      LoginCase{"wrongPassword", "店长", "boss-2", 401, "登录失败"},
                      LoginCase{"unknown", "无名氏", "x", 401, "登录失败"},
                      LoginCase{"emptyPassword", "店长", "", 401, "登录失败"}),
    [](const auto& info) { return std::string(info.param.name); });

// The right is ticked in the rights window like any other; it lets the operator in from then on.
TEST_F(Web, TheRightTickedInTheRightsWindowLetsTheOperatorIn) {
    // The rights window's logic works through this Context, while the server was built from the
    // database settings, so the ticked right reaches the server through the database.
    Context c{dm(), prompter, clock, session, board};
    RightsAdmin admin(c);
    ASSERT_EQ(admin.addOperator("值班经理", "duty-1", "duty-1"), RightsAdmin::AddResult::Ok);
    EXPECT_EQ(client->login("值班经理", "duty-1").status, 403);
    EXPECT_EQ(client->login("值班经理", "duty-1").json().value("error").toString(),
              "对不起，您无权进行远程查看操作！");
    // Steps down the operator list until the new one is selected. The assertion on the row count
    // ends the loop with a failure if the name is not in the list.
    for (int row = 0; admin.currentOperator() != "值班经理"; ++row) {
        ASSERT_LT(row, dm().ADODS_gzry.recordCount());
        admin.selectOperator(row);
    }
    // Puts the rights list on the row to change; toggleRight is given no argument and works on the
    // current row.
    ASSERT_TRUE(dm().ADOQ_czqx.locate("系统功能名称", "远程查看"));
    ASSERT_TRUE(admin.toggleRight());
    admin.close();
    EXPECT_EQ(client->login("值班经理", "duty-1").status, 200);
    EXPECT_EQ(client->get("/api/session").json().value("operator").toString(), "值班经理");
}

TEST_F(Web, LoginWithoutTheFormTokenIsRefused) {
    // The name is 店长 percent-encoded in UTF-8, and the password is right, so the token is the only
    // thing that can cause the refusal.
    EXPECT_EQ(client->post("/api/login", "user=%E5%BA%97%E9%95%BF&password=boss-1").status, 403);
    client->get("/api/form");  // the cookie, but a token of another form
    EXPECT_EQ(client
                  ->post("/api/login",
                         "user=%E5%BA%97%E9%95%BF&password=boss-1&token=" + QByteArray(64, 'a'))
                  .status,
              403);
    // Neither attempt may have opened a session on the way to its refusal.
    EXPECT_EQ(client->get("/api/today").status, 401);
}

// Five wrong passwords shut the address out of the web log-in. The failures all happen at 14:00 on
// the test clock, so the refusal still holds at 14:14 and has ended at 14:15.
TEST_F(Web, FiveFailuresLockTheAddressNotTheDesk) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client->login("店长", "guess").status, 401) << i;
    // The sixth, even with the right password, is refused for 15 minutes.
    EXPECT_EQ(client->login("店长", "boss-1").status, 429);
    clock.advanceMinutes(14);
    EXPECT_EQ(client->login("店长", "boss-1").status, 429);
    // The desk's own login knows nothing of it.
    Context c{dm(), prompter, clock, session, board};
    // The same operator and password pass at the desk while the web log-in is still refusing them.
    EXPECT_EQ(checkOperatorPassword(c, "店长", "boss-1"), LoginCheck::Ok);
    clock.advanceMinutes(1);
    // A failure exactly 15 minutes old no longer counts, and the attempts refused in between have
    // not prolonged the wait.
    EXPECT_EQ(client->login("店长", "boss-1").status, 200);
}

// Works on the guard alone, without server or database. Five failures inside the window refuse an
// address, and each address has its own count.
TEST(LoginGuard, CountsFailuresWithinFifteenMinutesPerAddress) {
    ManualClock clock(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    web::LoginGuard guard(clock);
    for (int i = 0; i < 4; ++i) guard.failed("10.0.0.2");
    clock.advanceMinutes(16);  // the first four have gone out of the window
    // Only this failure lies in the window, so the count is 1, not 5. The four that follow bring
    // it to 5 and the address is refused.
    guard.failed("10.0.0.2");
    EXPECT_FALSE(guard.refused("10.0.0.2"));
    for (int i = 0; i < 4; ++i) guard.failed("10.0.0.2");
    EXPECT_TRUE(guard.refused("10.0.0.2"));
    EXPECT_FALSE(guard.refused("10.0.0.3"));
    // One failure, a success and four more failures: without the reset they would make five and
    // the address would be refused.
    guard.failed("10.0.0.3");
    guard.succeeded("10.0.0.3");
    for (int i = 0; i < 4; ++i) guard.failed("10.0.0.3");
    EXPECT_FALSE(guard.refused("10.0.0.3"));  // a success starts the count again
}

// Twelve hours are counted from the log-in, not from the last request: the call at 719 minutes
// succeeds, yet the one at 720 is refused.
TEST_F(Web, SessionEndsAfterTwelveHoursOrAtLogout) {
    ASSERT_EQ(client->login("店长", "boss-1").status, 200);
    clock.advanceMinutes(12 * 60 - 1);
    EXPECT_EQ(client->get("/api/places").status, 200);
    clock.advanceMinutes(1);
    EXPECT_EQ(client->get("/api/places").status, 401);

    ASSERT_EQ(client->login("店长", "boss-1").status, 200);
    // Logging out takes the session's own token, which the page gets from /api/session. A wrong
    // token gives 403 and leaves the session working.
    const QByteArray token =
        client->get("/api/session").json().value("token").toString().toLatin1();
    EXPECT_EQ(client->post("/api/logout", "token=wrong").status, 403);
    EXPECT_EQ(client->get("/api/places").status, 200);
    EXPECT_EQ(client->post("/api/logout", "token=" + token).status, 200);
    EXPECT_EQ(client->get("/api/places").status, 401);
}

// A request written out byte by byte, because Qt's network classes would not send the malformed
// ones, and the status it must get.
struct BadCase {
    const char* name;
    QByteArray request;
    int status;
};
class WebBadInput : public Web, public ::testing::WithParamInterface<BadCase> {};

// The client logs in first to show that its session outlives the bad request. The raw connection
// does not carry its cookie, so the noSession case gets 401 even though the client is logged in.
TEST_P(WebBadInput, IsAnsweredAndTheServerGoesOn) {
    ASSERT_EQ(client->login("店长", "boss-1").status, 200);
    EXPECT_EQ(test::rawStatus(server->port(), GetParam().request), GetParam().status);
    EXPECT_EQ(client->get("/api/today").status, 200);
    EXPECT_FALSE(loggedActions().contains("boss-1"));
}
// 70 × 1024 = 71680 bytes, the Content-Length that sentTooLarge states.
const QByteArray bigBody(70 * 1024, 'x');
// The requests have no valid session, so a 404 or 405 shows that path and method are judged before
// the session. statedTooLarge announces 70000 bytes but sends 15, and must be refused on the
// stated length without waiting for the rest. Its body holds a real password, which must not reach
// the action log.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebBadInput,
    ::testing::Values(
        BadCase{"unknownPath", "GET /etc/passwd HTTP/1.1\r\nHost: a\r\n\r\n", 404},
        BadCase{"unknownApi", "GET /api/../api/today2 HTTP/1.1\r\n\r\n", 404},
        BadCase{"postToFigures", "POST /api/today HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        BadCase{"deletePage", "DELETE / HTTP/1.1\r\n\r\n", 405},
        BadCase{"putFigures", "PUT /api/items HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 405},
        BadCase{"getLogin", "GET /api/login?user=a&password=b HTTP/1.1\r\n\r\n", 405},
        BadCase{"noSession", "GET /api/today HTTP/1.1\r\n\r\n", 401},
        BadCase{"foreignSession", "GET /api/days HTTP/1.1\r\nCookie: lanxi_session=abc\r\n\r\n",
                401},
        BadCase{"statedTooLarge",
                "POST /api/login HTTP/1.1\r\nContent-Length: 70000\r\n\r\npassword=boss-1", 413},
        BadCase{"sentTooLarge",
                "POST /api/login HTTP/1.1\r\nContent-Length: 71680\r\n\r\n" + bigBody, 413},
        BadCase{"headTooLarge", "GET / HTTP/1.1\r\nX-Pad: " + bigBody + "\r\n\r\n", 413},
        BadCase{"chunked",
                "POST /api/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        BadCase{"notHttp", "HELLO\r\n\r\n", 400}),
    [](const auto& info) { return std::string(info.param.name); });

// A browser that stops half-way through its request holds nobody else up.
TEST_F(Web, AHalfSentRequestHoldsNobodyUp) {
    QTcpSocket slow;
    slow.connectToHost("127.0.0.1", server->port());
    ASSERT_TRUE(slow.waitForConnected(5000));
    // Promises 100 bytes of body and sends 5, so the server is left waiting for the rest while the
    // client's requests come in.
    slow.write("POST /api/login HTTP/1.1\r\nContent-Length: 100\r\n\r\nuser=");
    // Without the flush the bytes could stay in Qt's write buffer, and the server would see only
    // an idle connection.
    slow.flush();
    EXPECT_EQ(client->get("/").status, 200);
    EXPECT_EQ(client->login("店长", "boss-1").status, 200);
}

TEST_F(Web, ThePageIsServedWithItsGuards) {
    const auto page = client->get("/");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("setInterval(refresh, 30000)"));
    // Names are sent as stored, even one like <script>, so the page must put them in as text and
    // never as HTML.
    EXPECT_FALSE(page.body.contains("innerHTML"));
    EXPECT_FALSE(page.body.contains("http://"));  // nothing from outside
}

// Settings for listening and the error they must give. The port is an int so that 70000, too large
// for a port, can be written down.
struct PlanCase {
    const char* name;
    const char* address;
    int port;
    bool certificate;
    const char* error;  // empty when it serves
};
class WebPlan : public ::testing::TestWithParam<PlanCase> {};

// Checks the plan alone; nothing listens, so the addresses need not exist on this machine.
TEST_P(WebPlan, PlainOnlyOnLoopbackTlsElsewhere) {
    const PlanCase& c = GetParam();
    web::WebSettings s{.enabled = true, .address = c.address, .port = c.port};
    QTemporaryDir dir;
    if (c.certificate) {
        // Makes a throw-away key and self-signed certificate in the temporary directory, which is
        // deleted at the end of the test.
        if (QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
                                          "1", "-subj", "/CN=lanxi", "-keyout",
                                          dir.filePath("k.pem"), "-out", dir.filePath("c.pem")}) !=
            0)
            GTEST_SKIP() << "openssl is not installed";
        s.certificate = dir.filePath("c.pem");
        s.key = dir.filePath("k.pem");
    }
    const web::ListenPlan plan = web::planListening(s);
    EXPECT_EQ(plan.error, QString(c.error));
    // TLS is set up only when a pair was given and the plan has no error; a plain plan must leave
    // it empty.
    EXPECT_EQ(plan.tls.has_value(), c.certificate && plan.error.isEmpty());
}
INSTANTIATE_TEST_SUITE_P(
    Cases, WebPlan,
    ::testing::Values(
        PlanCase{"loopbackPlain", "127.0.0.1", 8088, false, ""},
        PlanCase{"anyPlain", "0.0.0.0", 8088, false,
                 "除127.0.0.1外只能加密访问，请在设置文件[web]中设置Certificate和Key。"},
        PlanCase{"lanPlain", "192.168.1.5", 8088, false,
                 "除127.0.0.1外只能加密访问，请在设置文件[web]中设置Certificate和Key。"},
        PlanCase{"lanTls", "192.168.1.5", 8443, true, ""},
        PlanCase{"noAddress", "", 8088, false, "设置文件[web]中没有Address。"},
        PlanCase{"hostName", "localhost", 8088, false,
                 "设置文件[web]中的Address不是IP地址：localhost"},
        PlanCase{"badPort", "127.0.0.1", 70000, false, "设置文件[web]中的Port不对。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebSettings, OffUnlessEnabledAndPortDefaults) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("lanxi.INI");
    {
        // The inner block matters: QSettings writes the file at the latest when it is destroyed,
        // so the values are on disk before they are read back.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("web/Address", "127.0.0.1");
        s.setValue("web/Certificate", "tls/c.pem");
    }
    web::WebSettings read = web::WebSettings::read(ini, dir.path());
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.port, 8088);
    // A relative certificate path is taken from the directory passed to read(), not from the
    // process's working directory.
    EXPECT_EQ(read.certificate, QDir(dir.path()).filePath("tls/c.pem"));
    // The temporary QSettings is destroyed at the end of this statement, so the next read already
    // sees Enabled.
    QSettings(ini, QSettings::IniFormat).setValue("web/Enabled", "1");
    EXPECT_TRUE(web::WebSettings::read(ini, dir.path()).enabled);
}

TEST_F(Web, ASecondServerOnTheTakenPortSaysSoOnce) {
    web::WebSettings s{.enabled = true, .address = "127.0.0.1", .port = server->port()};
    web::WebServer second(m_db->settings(), web::planListening(s), "前台2", clock);
    QStringList said;
    // Connected before start(), since the failure is reported while start() runs and would
    // otherwise be missed.
    QObject::connect(&second, &web::WebServer::failed, [&](const QString& m) { said << m; });
    EXPECT_FALSE(second.start());
    ASSERT_EQ(said.size(), 1);
    // Only the beginning is compared, with the port filled in; whatever follows it in the message
    // is left open.
    EXPECT_TRUE(said[0].startsWith(
        QString("远程查看未启动，本机不提供远程查看：端口%1已被占用").arg(server->port())));
    EXPECT_EQ(client->get("/").status, 200);  // the first goes on
}

TEST_F(Web, ServesOverTlsWithItsPair) {
    QTemporaryDir dir;
    if (QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                      "-subj", "/CN=lanxi", "-keyout", dir.filePath("k.pem"),
                                      "-out", dir.filePath("c.pem")}) != 0)
        GTEST_SKIP() << "openssl is not installed";
    web::WebSettings s{.enabled = true,
                       .address = "127.0.0.1",
                       .port = 0,
                       .certificate = dir.filePath("c.pem"),
                       .key = dir.filePath("k.pem")};
    web::WebServer tls(m_db->settings(), web::planListening(s), "前台", clock);
    ASSERT_TRUE(tls.start()) << tls.errorString().toStdString();
    QSslSocket socket;
    // The certificate is self-signed, so checking the peer would end the handshake. What is tested
    // here is the encrypted service, not trust in the certificate.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.connectToHostEncrypted("127.0.0.1", tls.port());
    // The socket works through signals, so nothing moves until this loop runs. It ends when the
    // server closes the connection after its answer, or after 10 seconds, so a server that stays
    // silent fails the test instead of hanging it.
    QEventLoop loop;
    QByteArray answer;
    QObject::connect(&socket, &QSslSocket::encrypted, &loop,
                     [&] { socket.write("GET /api/form HTTP/1.1\r\n\r\n"); });
    QObject::connect(&socket, &QSslSocket::readyRead, &loop, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QSslSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.left(200).toStdString();
    // The raw answer includes the headers, so the cookie can be read as sent: out of reach of
    // scripts, kept for a day (86400 seconds) and, over TLS, marked Secure.
    EXPECT_TRUE(answer.contains("HttpOnly; SameSite=Strict; Max-Age=86400; Secure"));
    // Plain bytes to the TLS port get nothing.
    EXPECT_LE(test::rawStatus(tls.port(), "GET / HTTP/1.1\r\n\r\n"), 0);
}

}  // namespace
