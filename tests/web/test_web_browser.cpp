// The owner's page in a real browser: Debian's headless Chromium, driven through WebDriver
// (HTTP, from here with Qt's network classes), logs in through the page at a phone's width
// and reads the takings the day report gives.

#include "TestDb.h"
#include "app/Context.h"
#include "app/Session.h"
#include "db/Password.h"
#include "reports/yybbLogic.h"
#include "web/WebServer.h"

#include <unistd.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace lanxi;

namespace {

// A WebDriver client: one browser session on a chromedriver of the test's own.
class Driver {
public:
    // Finds the programs, starts chromedriver on a free port, waits until it is ready and opens a
    // headless browser session. On failure it returns false with the reason in why, which the
    // caller uses to skip the test.
    bool start(QString& why) {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        const QString driver = QStandardPaths::findExecutable("chromedriver");
        if (chromium.isEmpty() || driver.isEmpty()) {
            why = "chromium and chromium-driver are not installed";
            return false;
        }
        QTcpServer probe;  // a free port for the driver
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        // The probe only finds out a free port number; it must let go of it before chromedriver
        // can listen there.
        probe.close();
        m_process.start(driver, {QString("--port=%1").arg(m_port)});
        if (!m_process.waitForStarted(10000)) {
            why = "chromedriver does not start";
            return false;
        }
        // Asks up to 100 times with 100 ms between, so at least 10 seconds in all. While nothing
        // answers, call() returns an empty object, which counts as not ready. If the driver never
        // gets ready, the session request below fails and start() reports that.
        for (int i = 0;
             i < 100 && call("GET", "/status").value("value").toObject().value("ready") != true;
             ++i)
            QThread::msleep(100);
        QJsonArray args = {"--headless",
                           "--disable-gpu",
                           "--no-first-run",
                           "--disable-background-networking",
                           "--disable-component-update",
                           "--disable-sync",
                           "--window-size=390,844",
                           QString("--user-data-dir=" + m_profile.path())};
        // Chromium refuses to run as root with its sandbox on, as happens in containers.
        if (geteuid() == 0) args.append("--no-sandbox");
        const QJsonObject caps{
            {"capabilities",
             QJsonObject{{"alwaysMatch",
                          QJsonObject{{"goog:chromeOptions",
                                       QJsonObject{{"binary", chromium}, {"args", args}}}}}}}};
        // Any failure on the way, from a refused connection to an error answer, leaves the id
        // empty.
        m_session =
            call("POST", "/session", caps).value("value").toObject().value("sessionId").toString();
        if (m_session.isEmpty()) why = "no WebDriver session";
        return !m_session.isEmpty();
    }
    // The session is ended first, so chromedriver closes the browser it started; stopping the
    // driver alone could leave Chromium running.
    ~Driver() {
        if (!m_session.isEmpty()) call("DELETE", "/session/" + m_session);
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
    }

    // Sends one WebDriver command and waits for the JSON answer. The wait is an event loop, so
    // this thread goes on handling its other network events. With no answer within 30 seconds, or
    // one that is not a JSON object, the result is an empty object.
    QJsonObject call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // WebDriver expects a JSON object with every POST, so an empty body goes out as {}; GET
        // and DELETE carry none.
        QNetworkReply* reply = m_net.sendCustomRequest(
            request, method,
            method == "GET" || method == "DELETE" ? QByteArray() : QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject out = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return out;
    }
    QJsonObject session(const QByteArray& method, const QString& path,
                        const QJsonObject& body = {}) {
        return call(method, "/session/" + m_session + path, body);
    }
    // Looks an element up by its CSS selector and returns the id that later commands put in their
    // path. The lookup is done anew for each action, so an id is not kept after the page has
    // changed.
    QString element(const QString& css) {
        const QJsonObject e =
            session("POST", "/element", {{"using", "css selector"}, {"value", css}})
                .value("value")
                .toObject();
        // WebDriver returns a found element as an object with a single, fixed key, so the first
        // value is the id and the key need not be spelled out.
        return e.isEmpty() ? QString() : e.constBegin().value().toString();
    }
    void type(const QString& css, const QString& text) {
        const QString e = element(css);
        // Sending keys adds to what the field holds, so it is cleared first; the second log-in
        // would otherwise append its name to the first.
        session("POST", "/element/" + e + "/clear");
        session("POST", "/element/" + e + "/value", {{"text", text}});
    }
    void click(const QString& css) { session("POST", "/element/" + element(css) + "/click"); }
    // WebDriver gives the text as displayed, so a hidden element yields an empty string and
    // separate lines come joined by line breaks.
    QString text(const QString& css) {
        const QString e = element(css);
        return e.isEmpty() ? QString()
                           : session("GET", "/element/" + e + "/text").value("value").toString();
    }
    // The element's text once it holds `part`, or what it holds after 15 seconds.
    QString waitForText(const QString& css, const QString& part) {
        QString t;
        for (int i = 0; i < 150; ++i) {
            t = text(css);
            if (t.contains(part)) break;
            // Waits 100 ms in an event loop rather than sleeping, so this thread still handles its
            // events between the tries.
            QEventLoop wait;
            QTimer::singleShot(100, &wait, &QEventLoop::quit);
            wait.exec();
        }
        return t;
    }
    QByteArray screenshot() {
        return QByteArray::fromBase64(
            session("GET", "/screenshot").value("value").toString().toLatin1());
    }

private:
    // Declared before the process and so destroyed after it: the profile directory is removed only
    // when the driver using it is gone.
    QTemporaryDir m_profile;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_session;
    QNetworkAccessManager m_net;
};

class Browser : public test::DbTest {};

// Runs the whole way a phone user takes: a refused log-in, a good one, the figures, the layout and
// the log-out. The takings on the page must equal both the day report and the sum worked by hand.
TEST_F(Browser, LogsInAtPhoneWidthAndSeesTheDayReportsTakings) {
    clock.set(QDateTime(QDate(2026, 12, 20), QTime(14, 0)));
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('店长',:p),('收银员',:q)",
         {{"p", StorePassword("boss-1")}, {"q", StorePassword("cash-1")}});
    exec(
        "INSERT INTO [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
        "VALUES ('店长','查询统计','远程查看',1),('收银员','查询统计','远程查看',0)");
    // Received is 268.5 + 99.9 = 368.4, all of it cash. The 100 paid by stored card on ZD1 shows
    // under its own way but is not part of what was received.
    exec(
        "INSERT INTO [结帐单] "
        "([帐单号],[手牌号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],"
        "[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[收款日期],[收款时间],[进店时间],"
        "[收款人],[结帐状态],[信用卡号],[会员编号],[结帐备注]) VALUES "
        "('ZD1','101',0,368.5,0,268.5,0,'*','联合',268.5,100,0,0,:d,:t,:t,'超级用户','已结帐','*','"
        "*','*'),"
        "('ZD2','102',0,99.9,0,99.9,0,'*','现金',99.9,0,0,0,:d,:t,:t,'超级用户','已结帐','*','*','*"
        "')",
        {{"d", QDate(2026, 12, 20)}, {"t", QDateTime(QDate(2026, 12, 20), QTime(11, 30))}});
    // Earlier days for the bars (yesterday's figures are not today's).
    for (int d = 1; d <= 12; ++d)
        exec(
            "INSERT INTO [结帐单] ([帐单号],[手牌号],[押金],[消费金额],[优惠金额],[实收金额],"
            "[签单/"
            "抹零],[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[收款日期],[收款时间],"
            "[进店时间],[收款人],[结帐状态],[信用卡号],[会员编号],[结帐备注]) VALUES "
            "(:n,'103',0,:a,0,:a,0,'*','现金',:a,0,0,0,:d,:t,:t,'超级用户','已结帐','*','*','*')",
            {{"n", QString("ZD9%1").arg(d)},
             {"a", 100.0 * (d % 5 + 1)},
             {"d", QDate(2026, 12, 20).addDays(-2 * d)},
             {"t", QDateTime(QDate(2026, 12, 20).addDays(-2 * d), QTime(16, 0))}});
    Session session;
    NoBoard board;
    TyybbLogic report(Context{dm(), prompter, clock, session, board});
    ASSERT_TRUE(report.queryDays(Period::day(QDate(2026, 12, 20)), BillChoice::All));
    // Written as the page shows it, so it can be both waited for and compared with the hand-worked
    // figure.
    const QString received = "实收 " + QString::number(report.dayTotals().received, 'f', 2);

    web::WebSettings s{.enabled = true, .address = "127.0.0.1", .port = 0};
    web::WebServer server(m_db->settings(), web::planListening(s), "前台", clock);
    ASSERT_TRUE(server.start());
    // Declared after the server, so the browser is closed before the server it is showing goes
    // away.
    Driver browser;
    QString why;
    // A machine without Chromium skips the test here instead of failing it.
    if (!browser.start(why)) GTEST_SKIP() << why.toStdString();
    // A phone's screen: 390 × 844 CSS pixels (the window alone keeps a desktop's frame).
    browser.session(
        "POST", "/goog/cdp/execute",
        {{"cmd", "Emulation.setDeviceMetricsOverride"},
         {"params",
          QJsonObject{
              {"width", 390}, {"height", 844}, {"deviceScaleFactor", 1}, {"mobile", true}}}});
    browser.session("POST", "/url", {{"url", QString("http://127.0.0.1:%1/").arg(server.port())}});

    // An operator without the right is refused with the rights window's words.
    browser.type("#user", "收银员");
    browser.type("#password", "cash-1");
    browser.click("#loginButton");
    EXPECT_EQ(browser.waitForText("#loginError", "无权"), "对不起，您无权进行远程查看操作！");

    browser.type("#user", "店长");
    browser.type("#password", "boss-1");
    browser.click("#loginButton");
    // Waits for the report's own figure and then compares the whole text with the literal, so
    // page, report and hand sum must all agree. The next line pins the report's side.
    EXPECT_EQ(browser.waitForText("#received", received), "实收 368.40");
    EXPECT_EQ(received, "实收 368.40");
    // Ways with nothing taken are still listed, with 0.00.
    EXPECT_EQ(browser.text("#ways"), "现金 368.40\n储值卡 100.00\n代金券 0.00\n信用卡 0.00");
    EXPECT_EQ(browser.text("#who"), "店长");
    // scrollWidth grows beyond the window's width as soon as any content sticks out to the right.
    const QJsonObject width = browser.session(
        "POST", "/execute/sync",
        {{"script", "return [window.innerWidth, document.documentElement.scrollWidth]"},
         {"args", QJsonArray()}});
    // The page fits the phone's width: nothing reaches past its right edge.
    const QJsonArray widths = width.value("value").toArray();
    // Shows that the phone's size really took effect; the width check below would prove little on
    // a wider screen.
    EXPECT_EQ(widths.at(0).toInt(), 390);
    EXPECT_LE(widths.at(1).toInt(), 390);

    const QByteArray png = browser.screenshot();
    // The first four bytes of a PNG file, which show that a picture came back and not an error.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    QFile shot(QDir::current().filePath("web-390x844.png"));
    // The picture is kept in the working directory for people to look at; not being able to write
    // it does not fail the test.
    if (shot.open(QIODevice::WriteOnly)) shot.write(png);

    // The lower half: the bars of the 30 days and the items.
    browser.session(
        "POST", "/execute/sync",
        {{"script", "window.scrollTo(0, document.body.scrollHeight)"}, {"args", QJsonArray()}});
    QFile lower(QDir::current().filePath("web-390x844-lower.png"));
    if (lower.open(QIODevice::WriteOnly)) lower.write(browser.screenshot());
    const QJsonObject bars =
        browser.session("POST", "/execute/sync",
                        {{"script", "return document.querySelectorAll('#bars div').length"},
                         {"args", QJsonArray()}});
    // Days without takings get a bar too: only 13 of the 30 days, 21 November to 20 December, have
    // bills. For the month figures, the nine earlier December days bring 2900, and with today's
    // 368.40 that makes 3268.40. November's bills fall on the 26th, 28th and 30th, so the same
    // period up to the 20th is 0.
    EXPECT_EQ(bars.value("value").toInt(), 30);
    // November's three days (100, 200 and 300) are last month's, after the same day.
    EXPECT_EQ(browser.text("#months"), "本月至今 3268.40\n上月同期 0.00\n上月全月 600.00");

    browser.click("#logout");
    // The heading has displayed text only while the log-in form is visible, so a text that is not
    // empty means the page went back to it.
    EXPECT_NE(browser.waitForText("#login h2", "登录"), "");
}

}  // namespace
