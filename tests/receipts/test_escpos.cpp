// The receipt printer's bytes, read back by the test decoder, and their golden files; the
// ways of sending them, against printers on 127.0.0.1 that record, refuse or stall.

#include "EscPosDecoder.h"
#include "TestPrinter.h"
#include "receipts/PrintQueue.h"
#include "receipts/PrinterTransport.h"
#include "receipts/Receipt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace lanxi;
using namespace lanxi::test;

namespace {

struct WrapCase {
    const char* text;
    int columns;
    QStringList lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAtTheColumnsAndNeverSplitsAWideCharacter) {
    const WrapCase& c = GetParam();
    const QStringList lines = escpos::wrapColumns(QString::fromUtf8(c.text), c.columns);
    EXPECT_EQ(lines, c.lines);
    // Measures the result with columnsOf as well, so a line that is too wide fails even if the
    // expected text of a case was written too wide.
    for (const QString& l : lines) EXPECT_LE(escpos::columnsOf(l), c.columns);
}

// Empty text still gives one empty line, not an empty list. In the case of 6 columns, 足浴( takes 2
// + 2 + 1 = 5, and 赠 would make 7, so it starts the next line and one column stays unused.
INSTANTIATE_TEST_SUITE_P(
    Texts, Wrapping,
    ::testing::Values(WrapCase{.text = "", .columns = 8, .lines = {""}},
                      WrapCase{.text = "abcdefgh", .columns = 8, .lines = {"abcdefgh"}},
                      WrapCase{.text = "abcdefghi", .columns = 8, .lines = {"abcdefgh", "i"}},
                      WrapCase{.text = "泰式按摩", .columns = 8, .lines = {"泰式按摩"}},
                      // A wide character left over by one column goes to the next line.
                      WrapCase{.text = "a泰式按摩", .columns = 8, .lines = {"a泰式按", "摩"}},
                      WrapCase{.text = "足浴(赠)AB", .columns = 6, .lines = {"足浴(", "赠)AB"}},
                      // Outside the basic plane: one character, two columns.
                      WrapCase{.text = "𠀀𠀀x", .columns = 4, .lines = {"𠀀𠀀", "x"}}));

struct LineCase {
    int columns;
    const char* left;
    const char* right;
    QStringList lines;
};

class TwoColumns : public ::testing::TestWithParam<LineCase> {};

TEST_P(TwoColumns, SetTheAmountFlushRightCountingChineseAsTwo) {
    const LineCase& c = GetParam();
    // 48 selects the wide paper and any other number the narrow one, so a new case has to use 32
    // or 48 for its width checks to mean anything.
    escpos::Writer w(c.columns == 48 ? escpos::Paper::mm80 : escpos::Paper::mm58);
    w.twoColumns(QString::fromUtf8(c.left), QString::fromUtf8(c.right));
    const DecodedReceipt d = decodeEscPos(w.bytes());
    EXPECT_EQ(d.lines, c.lines);
    for (const QString& l : d.lines) EXPECT_LE(escpos::columnsOf(l), c.columns);
    // Only the first line carries the amount, so only that one must fill the paper exactly; the
    // wrapped rest of the name may be shorter.
    EXPECT_EQ(escpos::columnsOf(d.lines.first()), c.columns) << "the amount ends the line";
}

// At least one blank stays between name and amount. With 32 columns and 1288.00 (7 wide) the name
// has 32 - 7 - 1 = 24 columns. 008 泰式精油按摩全身 小王 is 25 wide, so 王 moves down although 25 + 7 would
// just fill the line. The 23 columns left on the first line are then padded with two blanks to end
// at 32.
INSTANTIATE_TEST_SUITE_P(
    Lines, TwoColumns,
    ::testing::Values(LineCase{.columns = 32,
                               .left = "合计:",
                               .right = "168.00",
                               .lines = {"合计:                     168.00"}},
                      LineCase{.columns = 48,
                               .left = "合计:",
                               .right = "168.00",
                               .lines = {"合计:                                     168.00"}},
                      LineCase{.columns = 32,
                               .left = "008 泰式精油按摩全身 小王",
                               .right = "1288.00",
                               .lines = {"008 泰式精油按摩全身 小  1288.00", "王"}},
                      // Too long for one line: the name wraps in the room the amount leaves.
                      LineCase{.columns = 32,
                               .left = "008 特级泰式精油全身按摩套餐 张小花",
                               .right = "1288.00",
                               .lines = {"008 特级泰式精油全身按摩 1288.00", "套餐 张小花"}},
                      LineCase{.columns = 48,
                               .left = "008 特级泰式精油全身按摩套餐(含足浴及小吃) 张小花",
                               .right = "1288.00",
                               .lines = {"008 特级泰式精油全身按摩套餐(含足浴及小  1288.00",
                                         "吃) 张小花"}}));

// Input of the golden files, so any change here means writing those anew. The number is repeated
// in the QR check of Jobs, and the closing 谢谢惠顾 is counted there once per copy. The second item is
// too long for a 32-column line, which brings wrapping into the narrow receipt.
Receipt sample() {
    Receipt r;
    r.caption = QStringLiteral("结帐单");
    r.number = QStringLiteral("J261220001");
    r.title = {QStringLiteral("岚汐足浴"), QStringLiteral("欢迎光临")};
    r.heading = {{QStringLiteral("会员姓名:普通宾客")},
                 {QStringLiteral("结帐单号:J261220001")},
                 {QStringLiteral("收 银 员:管理员")},
                 {QStringLiteral("收银时间:26-12-20 14:00:00")}};
    r.columns = {QStringLiteral("手牌 消费项目 服务生"), QStringLiteral("金额")};
    r.items = {{QStringLiteral("008 足浴 小王"), QStringLiteral("68.00")},
               {QStringLiteral("008 特级泰式精油全身按摩套餐 张小花"), QStringLiteral("1288.00")}};
    r.footer = {{QStringLiteral("合计:"), QStringLiteral("1356.00")},
                {QStringLiteral("实收:"), QStringLiteral("1356.00")},
                ReceiptLine::centredText(QStringLiteral("谢谢惠顾"))};
    return r;
}

// A file that cannot be opened reads as empty, so a missing golden file shows up as a difference
// from the bytes and not as an error of its own. The CUPS state test relies on this too, before
// its first job is printed.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares the bytes with name.bin and their decoded script with name.txt. With
// LANXI_UPDATE_GOLDEN set it first writes both files from the current bytes, so such a run records
// the output instead of testing it against the earlier one.
void expectGolden(const QByteArray& bytes, const QString& name) {
    const QString base = QStringLiteral(LANXI_GOLDEN_DIR "/") + name;
    if (qEnvironmentVariableIsSet("LANXI_UPDATE_GOLDEN")) {
        QFile bin(base + QStringLiteral(".bin"));
        ASSERT_TRUE(bin.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bin.write(bytes);
        QFile txt(base + QStringLiteral(".txt"));
        ASSERT_TRUE(txt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        txt.write(decodeEscPos(bytes).script.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    // The files written above were closed at the end of their block, so their content is on disk
    // before it is read here. The script is compared as well as the bytes because its difference
    // is readable in a failure message.
    EXPECT_EQ(decodeEscPos(bytes).script.join(QLatin1Char('\n')) + QLatin1Char('\n'),
              QString::fromUtf8(readFile(base + QStringLiteral(".txt"))));
    EXPECT_EQ(bytes, readFile(base + QStringLiteral(".bin")));
}

// The two receipts differ in more than width: the narrow one asks for the drawer pulse, the wide
// one has the QR code and no pulse.
TEST(Receipt, MatchesItsGoldenBytesAt32And48Columns) {
    PrinterSettings p;
    p.paperWidthMm = 58;
    expectGolden(receiptBytes(sample(), p, true), QStringLiteral("receipt_58"));
    p.paperWidthMm = 80;
    p.qrCode = true;
    expectGolden(receiptBytes(sample(), p, false), QStringLiteral("receipt_80_qr"));
}

TEST(Receipt, IsGb18030InChineseMode) {
    const QByteArray bytes = receiptBytes(sample(), PrinterSettings{}, false);
    // The length is given because these are raw control bytes: ESC @ resets the printer and FS &
    // turns on its Chinese character mode. Both must come before any text, or the two-byte
    // characters would be read in whatever mode the printer was left in.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1c&", 4)));
    // "岚汐" in GB18030.
    EXPECT_TRUE(bytes.contains(QByteArray("\xe1\xb0\xcf\xab", 4)));
    EXPECT_FALSE(bytes.contains(QStringLiteral("岚").toUtf8()));
}

// The last three fields are the expected numbers of commands in the whole job. A case that leaves
// out qrs expects 0, since omitted members are zeroed.
struct JobCase {
    int copies;
    bool cut;
    bool drawer;
    bool qr;
    int cuts;
    int pulses;
    int qrs;
};

class Jobs : public ::testing::TestWithParam<JobCase> {};

// Cuts, QR codes and the closing line are repeated with each copy, while the pulse belongs to the
// job. Two copies with everything switched on therefore give 2 cuts, 2 codes and 1 pulse.
TEST_P(Jobs, CutEachCopyAndPulseTheDrawerOnce) {
    const JobCase& c = GetParam();
    PrinterSettings p;
    p.copies = c.copies;
    p.cut = c.cut;
    p.qrCode = c.qr;
    const DecodedReceipt d = decodeEscPos(receiptBytes(sample(), p, c.drawer));
    EXPECT_EQ(d.count(QStringLiteral("cut")), c.cuts);
    EXPECT_EQ(d.count(QStringLiteral("pulse")), c.pulses);
    EXPECT_EQ(d.count(QStringLiteral("qr J261220001")), c.qrs);
    EXPECT_EQ(d.lines.count(QStringLiteral("谢谢惠顾")), c.copies);
    if (c.pulses) {
        const qsizetype pulse = d.commands.indexOf(QStringLiteral("pulse"));
        // indexOf gives -1 for a command that is absent, so a case that expects a pulse must also
        // cut for this comparison to hold.
        EXPECT_LT(pulse, d.commands.indexOf(QStringLiteral("cut"))) << "the drawer opens first";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Jobs,
    ::testing::Values(
        JobCase{.copies = 1, .cut = true, .drawer = true, .qr = false, .cuts = 1, .pulses = 1},
        JobCase{.copies = 1, .cut = true, .drawer = false, .qr = false, .cuts = 1, .pulses = 0},
        JobCase{
            .copies = 2, .cut = true, .drawer = true, .qr = true, .cuts = 2, .pulses = 1, .qrs = 2},
        JobCase{.copies = 1,
                .cut = false,
                .drawer = false,
                .qr = true,
                .cuts = 0,
                .pulses = 0,
                .qrs = 1}));

TEST(PrinterSettings, ReadsDefaultsAndKeepsWhatIsWritten) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("lanxi.INI"));
    // The file does not exist yet, so this reads the defaults: no printer, port 9100 and paper of
    // 32 columns.
    PrinterSettings none = PrinterSettings::read(ini);
    EXPECT_FALSE(none.enabled());
    EXPECT_EQ(none.port, 9100);
    EXPECT_EQ(none.paper().columns, 32);
    PrinterSettings p;
    p.connection = PrinterConnection::Network;
    p.host = QStringLiteral("192.168.1.50");
    p.paperWidthMm = 80;
    p.copies = 2;
    p.qrCode = true;
    p.openDrawer = false;
    p.write(ini);
    // Compares whole settings objects, so a field that is written but not read back, or the
    // reverse, is noticed when its value here differs from the default.
    EXPECT_EQ(PrinterSettings::read(ini), p);
    EXPECT_EQ(PrinterSettings::read(ini).paper().columns, 48);
    // A connection without its address is no printer.
    p.host.clear();
    p.write(ini);
    EXPECT_FALSE(PrinterSettings::read(ini).enabled());
}

// Shared by the network and the device tests, which expect the same outcome for the same answer.
struct PaperCase {
    char answer;  // the printer's reply to the paper sensor request; 0: none
    bool ok;
    bool receiptSent;
};

class NetworkPaper : public ::testing::TestWithParam<PaperCase> {};

// The paper is asked first; the receipt follows unless the printer says it is out.
TEST_P(NetworkPaper, PrinterReceivesTheReceiptUnlessOutOfPaper) {
    const PaperCase& c = GetParam();
    TestPrinter printer;
    printer.answerStatus(c.answer);
    PrintQueue queue;
    const QByteArray bytes = receiptBytes(sample(), printer.settings(), true);
    SendResult seen;
    // Connected before the send, so that the result cannot be missed; it is kept in seen for the
    // checks after the queue has gone idle.
    QObject::connect(&queue, &PrintQueue::finished, &queue,
                     [&](const QString&, const SendResult& r) { seen = r; });
    queue.send(printer.settings(), bytes, QStringLiteral("结帐单"));
    ASSERT_TRUE(queue.waitForIdle(5000));
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_EQ(seen.ok, c.ok) << seen.message.toStdString();
    const QByteArray query("\x10\x04\x04", 3);
    // The test printer records the paper request along with the rest, so a printed job is the
    // three request bytes followed by the receipt. When the paper is out, the request must be all
    // that was sent.
    EXPECT_EQ(printer.jobs()[0], c.receiptSent ? query + bytes : query);
    if (!c.ok) {
        EXPECT_EQ(seen.message, printerText::paperOut(printer.settings().where()));
    }
}

// Silence counts as permission to print, because not every printer answers. The answers 0x12 and
// 0x72 are the ones the stand-alone test printer gives for paper in and paper out.
INSTANTIATE_TEST_SUITE_P(
    Answers, NetworkPaper,
    ::testing::Values(PaperCase{.answer = 0, .ok = true, .receiptSent = true},
                      PaperCase{.answer = 0x12, .ok = true, .receiptSent = true},
                      PaperCase{.answer = 0x72, .ok = false, .receiptSent = false}));

TEST(Transport, RefusedAndStalledPrintersFailWithinTheTimeout) {
    PrinterSettings p;
    p.connection = PrinterConnection::Network;
    p.host = QStringLiteral("127.0.0.1");
    p.port = refusingPort();
    p.timeoutMs = 400;
    SendResult refused = sendToPrinter(p, drawerBytes());
    EXPECT_FALSE(refused.ok);
    // Only the start of the message is compared, which leaves room for a reason after it.
    EXPECT_TRUE(refused.message.startsWith(
        QStringLiteral("小票打印机（127.0.0.1:%1）无法连接").arg(p.port)))
        << refused.message.toStdString();

    StallingPrinter stalled;
    p.port = stalled.port();
    QElapsedTimer t;
    t.start();
    const SendResult late = sendToPrinter(p, drawerBytes());
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.message, printerText::timedOut(p.where()));
    // The limit is five times the timeout of 400 ms, which leaves slack for a busy machine yet
    // still catches a send that hangs.
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(Transport, DeviceFileIsWrittenAndAMissingReaderIsReported) {
    QTemporaryDir dir;
    PrinterSettings p;
    p.connection = PrinterConnection::Device;
    p.device = dir.filePath(QStringLiteral("lp0"));
    // Creates an empty ordinary file to play the device.
    QFile(p.device).open(QIODevice::WriteOnly);
    ASSERT_TRUE(sendToPrinter(p, drawerBytes()).ok);
    // The file holds the drawer bytes alone, without the paper request in front that the pseudo
    // terminal receives in DevicePaper.
    EXPECT_EQ(readFile(p.device), drawerBytes());

    // A printer switched off: nothing at the other end, and the write does not block.
    p.device = dir.filePath(QStringLiteral("off"));
    // A FIFO that nobody reads makes a blocking open for writing wait forever, while a
    // non-blocking one fails at once. A transport that opened it the blocking way would hang this
    // test.
    ASSERT_EQ(::mkfifo(p.device.toLocal8Bit().constData(), 0600), 0);
    const SendResult off = sendToPrinter(p, drawerBytes());
    EXPECT_FALSE(off.ok);
    EXPECT_TRUE(off.message.startsWith(QStringLiteral("小票打印机（%1）无法连接").arg(p.device)));
}

// A printer on a device file is asked for its paper first, as on the network: a pseudo
// terminal stands in for the USB printer, its answer waiting on the way back.
class DevicePaper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(DevicePaper, PrinterReceivesTheReceiptUnlessOutOfPaper) {
    const PaperCase& c = GetParam();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The slave side cannot be relied on to open until access has been granted and the lock
    // removed, so both calls come before ptsname and open.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    // Holding the slave open also keeps the terminal from hanging up when sendToPrinter closes its
    // own descriptor, so the bytes can still be read from the master afterwards.
    const int held = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);  // keeps it raw
    ASSERT_GE(held, 0);
    // In its default mode a terminal holds input back until a newline, echoes it and translates
    // line ends. The one-byte answer would then never reach the reader, and the bytes read from
    // the master could differ from those sent.
    termios raw{};
    ::tcgetattr(held, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(held, TCSANOW, &raw);
    // Written before the send, because sendToPrinter runs in this same thread and returns only
    // when it is done, leaving no moment to answer in between.
    if (c.answer) {
        ASSERT_EQ(::write(master, &c.answer, 1), 1);
    }

    PrinterSettings p;
    p.connection = PrinterConnection::Device;
    p.device = slave;
    p.timeoutMs = 1000;
    const SendResult sent = sendToPrinter(p, drawerBytes());
    EXPECT_EQ(sent.ok, c.ok) << sent.message.toStdString();
    if (!c.ok) {
        EXPECT_EQ(sent.message, printerText::paperOut(slave));
    }
    // The terminal hands the bytes over a moment later: read until what is expected came, or
    // a quiet moment after it.
    const QByteArray query("\x10\x04\x04", 3);
    const QByteArray expected = c.receiptSent ? query + drawerBytes() : query;
    QByteArray got;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // Waits up to 1000 ms while bytes are missing and 100 ms once enough have come, to catch any
    // that should not follow. For the answer 0x72 three bytes are expected, so a drawer pulse sent
    // after them would still be collected and fail the comparison.
    for (pollfd pfd{master, POLLIN, 0};
         ::poll(&pfd, 1, got.size() < expected.size() ? 1000 : 100) > 0;) {
        char chunk[64];
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        // poll also reports a hang-up or an error, with nothing to read; leaving here keeps the
        // loop from spinning on it.
        if (n <= 0) break;
        got.append(chunk, n);
    }
    EXPECT_EQ(got, expected);
    ::close(held);
    ::close(master);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DevicePaper,
    ::testing::Values(PaperCase{.answer = 0, .ok = true, .receiptSent = true},
                      PaperCase{.answer = 0x12, .ok = true, .receiptSent = true},
                      PaperCase{.answer = 0x72, .ok = false, .receiptSent = false}));

}  // namespace

namespace {

// The CUPS client gets the queue's name as one argument (never read by a shell) and the
// bytes on its input; a queue it refuses is told with its own words.
TEST(Transport, CupsQueueIsSentRawWithAnArgumentList) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("job"));
    QFile lp(dir.filePath(QStringLiteral("lp")));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    // Plays the lp command: it writes its arguments one per line to job.args and its input to job.
    // The second argument is the queue, since the call is -d, queue, -o, raw; for the queue named
    // refused it prints an error and fails instead.
    lp.write(QStringLiteral("#!/bin/sh\n"
                            "if [ \"$2\" = refused ]; then echo 'lp: 队列不存在' >&2; exit 1; fi\n"
                            "printf '%s\\n' \"$@\" > '%1.args'\ncat > '%1'\n")
                 .arg(out)
                 .toUtf8());
    // Closed before it is run, because the text may still be buffered and Linux refuses to execute
    // a file that is open for writing.
    lp.close();
    lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front so that this lp is found first; the old path stays behind it
    // because the script itself needs cat.
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);

    PrinterSettings p;
    p.connection = PrinterConnection::Cups;
    // A shell would end the command at the semicolon and run touch. Passed as one argument, the
    // name arrives whole on a single line of job.args and no file named hacked appears.
    p.queue = QStringLiteral("counter; touch hacked");
    const QByteArray bytes = receiptBytes(sample(), p, true);
    const SendResult sent = sendToPrinter(p, bytes);
    EXPECT_TRUE(sent.ok) << sent.message.toStdString();
    EXPECT_EQ(readFile(out), bytes);
    EXPECT_EQ(readFile(out + QStringLiteral(".args")),
              QByteArray("-d\ncounter; touch hacked\n-o\nraw\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("hacked")));

    p.queue = QStringLiteral("refused");
    const SendResult refused = sendToPrinter(p, bytes);
    // Restored before the last checks. Between the change and this line there are only EXPECT
    // checks, as a failing ASSERT would return and leave the altered PATH to later tests.
    qputenv("PATH", path);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message,
              printerText::unreachable(p.where(), QStringLiteral("lp: 队列不存在")));
}

// What CUPS says of the queue is told before anything is queued: a printer that reported its
// paper out, a stopped queue; a queue that is ready, or a status CUPS cannot give, prints.
TEST(Transport, CupsQueueStateIsAskedFirst) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("job"));
    // The ASSERT inside leaves only this lambda, not the test.
    const auto script = [&](const char* name, const QString& body) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // Appends, so the file gathers every job of the loop below.
    script("lp", QStringLiteral("#!/bin/sh\ncat >> '%1'\n").arg(out));
    // The script takes the queue from its third argument and fails unless LC_ALL is C, since the
    // wording that is parsed would otherwise follow the user's language. If the caller changes
    // either, the empty and stopped cases no longer get their status and fail.
    script("lpstat",
           QStringLiteral("#!/bin/sh\n[ \"$LC_ALL\" = C ] || exit 3\ncase \"$3\" in\n"
                          "empty) printf 'printer empty is idle.  enabled since Sun Jan  3 2027\\n"
                          "\\tAlerts: media-empty-error\\n' ;;\n"
                          "stopped) printf 'printer stopped disabled since Sun Jan  3 2027 -\\n"
                          "\\tUnable to open device\\n\\tAlerts: none\\n' ;;\n"
                          "ready) printf 'printer ready is idle.  enabled since Sun Jan  3 2027\\n"
                          "\\tAlerts: none\\n' ;;\n"
                          "*) echo 'lpstat: Invalid destination name' >&2; exit 1 ;;\nesac\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);
    PrinterSettings p;
    p.connection = PrinterConnection::Cups;
    enum class Told { Nothing, PaperOut, Stopped };
    const std::pair<const char*, Told> cases[] = {{"empty", Told::PaperOut},
                                                  {"stopped", Told::Stopped},
                                                  {"ready", Told::Nothing},
                                                  {"unknown", Told::Nothing}};
    int printed = 0;
    for (const auto& [queue, told] : cases) {
        p.queue = QString::fromLatin1(queue);
        const SendResult r = sendToPrinter(p, drawerBytes());
        // A stopped queue is reported in a fixed text, not in the words CUPS gave, and a job that
        // went through leaves the message empty.
        const QString expected =
            told == Told::PaperOut ? printerText::paperOut(p.where())
            : told == Told::Stopped
                ? printerText::unreachable(p.where(), QStringLiteral("打印队列已停用"))
                : QString();
        EXPECT_EQ(r.ok, told == Told::Nothing) << queue;
        EXPECT_EQ(r.message, expected) << queue;
        if (r.ok) ++printed;
        // Checked after each queue, so a refused one is seen to add nothing: the file is still
        // missing and reads as empty after empty and stopped, holds one job after ready and two
        // after unknown.
        EXPECT_EQ(readFile(out), drawerBytes().repeated(printed)) << queue;
    }
    qputenv("PATH", path);
}

// The stand-alone test printer: a receipt sent to it comes out decoded on its output and kept
// byte for byte; told the paper is out, it says so to the paper sensor request.
TEST(TestPrinterProgram, RecordsAndDecodesWhatItReceives) {
    QTemporaryDir dir;
    for (const bool paperOut : {false, true}) {
        QProcess printer;
        // Port 0 lets the system choose a free one, so the test cannot collide with a printer
        // already listening, and --jobs 1 makes the program end by itself after one connection.
        printer.start(
            QStringLiteral(LANXI_TEST_PRINTER),
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--jobs"),
             QStringLiteral("1"), QStringLiteral("--out"), dir.path(), QStringLiteral("--paper"),
             paperOut ? QStringLiteral("out") : QStringLiteral("in")});
        // The program prints its first line only once it is listening; sending before that could
        // be refused.
        ASSERT_TRUE(printer.waitForReadyRead(5000));
        const QString first = QString::fromUtf8(printer.readLine()).trimmed();
        ASSERT_TRUE(first.startsWith(QStringLiteral("listening 127.0.0.1:")))
            << first.toStdString();
        PrinterSettings p;
        p.connection = PrinterConnection::Network;
        p.host = QStringLiteral("127.0.0.1");
        p.port = first.section(QLatin1Char(':'), 1).toInt();
        const QByteArray bytes = receiptBytes(sample(), p, true);
        const SendResult sent = sendToPrinter(p, bytes);
        // The program ends after it has saved and printed the job, so from here on both the output
        // and the file are complete.
        ASSERT_TRUE(printer.waitForFinished(5000));
        const QString output = QString::fromUtf8(printer.readAllStandardOutput());
        const QByteArray query("\x10\x04\x04", 3);
        if (paperOut) {
            EXPECT_EQ(sent.message, printerText::paperOut(p.where()));
            // This is how the decoder writes the paper request, which shows that the program was
            // asked.
            EXPECT_TRUE(output.contains(QStringLiteral("[status 4]")));
        } else {
            EXPECT_TRUE(sent.ok) << sent.message.toStdString();
            EXPECT_EQ(readFile(dir.filePath(QStringLiteral("job-0001.bin"))), query + bytes);
            // Looks for the script within the output, because a heading and the paper request are
            // printed ahead of it.
            EXPECT_TRUE(output.contains(decodeEscPos(bytes).script.join(QLatin1Char('\n'))))
                << output.toStdString();
        }
    }
}

}  // namespace
