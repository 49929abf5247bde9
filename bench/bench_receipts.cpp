// The settlement receipt for the counter's printer against its preview page: the bytes
// built from the stored settlement, and the 58 mm page laid out from the same figures.

#include "BenchDb.h"

#include "app/kavoDM.h"
#include "db/Query.h"
#include "receipts/Receipt.h"
#include "receipts/SettlementReceipt.h"
#include "report/PreparedReport.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

// The key that joins the stored settlement to its items and that the byte benchmarks look up; the
// preview prints it in its heading as well.
const QString number = QStringLiteral("ZD202612200001");

// One settled bill with five items, stored so that both outputs have the same figures to show. The
// member initialisers run in declaration order before the constructor body, so db must stay above
// dm, and the body can already insert through it.
struct Venue {
    std::unique_ptr<Connection> db = bench::openBenchDatabase(0);
    std::unique_ptr<TkavoDMForm> dm = std::make_unique<TkavoDMForm>(*db);
    Venue() {
        // The figures have to agree with each other and with the items: 228 charged less 8
        // discount leaves 220 received, all of it in cash.
        Query(*db,
              QStringLiteral("INSERT INTO [结帐单] ([帐单号], [手牌号], [押金], [消费金额], "
                             "[优惠金额], [实收金额], [现金], [储值卡], [代金券], [信用卡], "
                             "[收款时间], [收款人], [结帐状态], [会员编号]) VALUES (:n, '101', "
                             "0, 228, 8, 220, 220, 0, 0, 0, '2026-12-20 14:00:00', '超级用户', "
                             "'已结帐', '*')"))
            .bind(QStringLiteral("n"), number)
            .exec();
        // Tag, item, attendant and amount, over two tags on one bill. The amounts add up to the
        // bill's 228: 68 + 88 + 10 + 42 + 20. One name is much longer than the rest, which gives
        // the layout an uneven column to deal with.
        const char* items[][4] = {{"101", "足疗", "李芳", "68"},
                                  {"101", "中式按摩", "王丽", "88"},
                                  {"101", "矿泉水", "*", "10"},
                                  {"102", "特级泰式精油全身按摩套餐", "*", "42"},
                                  {"102", "101包间", "*", "20"}};
        int n = 0;
        for (const auto& it : items) {
            Query(*db, QStringLiteral("INSERT INTO [结帐清单] ([帐单号], [手牌号], [消费项目], "
                                      "[服务生], [应收金额]) VALUES (:n, :t, :x, :f, :a)"))
                .bind(QStringLiteral("n"), number)
                .bind(QStringLiteral("t"), QString::fromUtf8(it[0]))
                .bind(QStringLiteral("x"), QString::fromUtf8(it[1]))
                .bind(QStringLiteral("f"), QString::fromUtf8(it[2]))
                .bind(QStringLiteral("a"), QString::fromUtf8(it[3]).toDouble())
                .exec();
            // The same item again under the column names the preview form asks for, with the
            // amount in [消费金额] instead of [应收金额]. These rows carry no bill number, only a running
            // number from 1 to 5.
            Query(*db, QStringLiteral("INSERT INTO [临时结帐单] ([编号], [手牌号], [消费项目], "
                                      "[服务生], [消费金额]) VALUES (:b, :t, :x, :f, :a)"))
                .bind(QStringLiteral("b"), ++n)
                .bind(QStringLiteral("t"), QString::fromUtf8(it[0]))
                .bind(QStringLiteral("x"), QString::fromUtf8(it[1]))
                .bind(QStringLiteral("f"), QString::fromUtf8(it[2]))
                .bind(QStringLiteral("a"), QString::fromUtf8(it[3]).toDouble())
                .exec();
        }
    }
};

// Built on the first call and then shared, so the rows are inserted once per process whichever
// benchmark runs first. The callers fetch it before their loops, which keeps the setup out of the
// timings.
Venue& venue() {
    static Venue v;
    return v;
}

// The reference: the receipt's preview page as the cashier window prepares it today.
void BM_ReceiptPreviewPage(benchmark::State& state) {
    Venue& v = venue();
    for (auto _ : state) {
        // Closed and opened again on every pass so that reading the rows is part of the measured
        // work, as it is in BM_ReceiptBytes.
        v.dm->ADODS_tmpjzd.close();
        v.dm->ADODS_tmpjzd.open();
        ReportForm f = ReportForm::receipt(QStringLiteral("jzdreportForm"),
                                           QStringLiteral("结帐单"), v.dm->ADODS_tmpjzd, 110);
        f.title = QStringLiteral("岚汐足浴\n欢迎光临");
        f.headingLines = {QStringLiteral("会员姓名:普通宾客"), QStringLiteral("结帐单号:") + number,
                          QStringLiteral("收 银 员:超级用户"),
                          QStringLiteral("收银时间:26-12-20 14:00:00")};
        f.columns = {ReportColumn::text(QStringLiteral("手牌"), QStringLiteral("手牌号")),
                     ReportColumn::text(QStringLiteral("消费项目"), QStringLiteral("消费项目")),
                     ReportColumn::text(QStringLiteral("服务生"), QStringLiteral("服务生")),
                     ReportColumn::money(QStringLiteral("金额"), QStringLiteral("消费金额"))};
        // The totals are given as footer lines instead. Those are fixed text, as are the heading's
        // name and time, so a change to the stored settlement has to be repeated here by hand.
        f.showSummary = false;
        f.footerLines = {ReportLine(QStringLiteral("合计:"), QStringLiteral("228.00")),
                         ReportLine(QStringLiteral("优惠:"), QStringLiteral("8.00")),
                         ReportLine(QStringLiteral("实收:"), QStringLiteral("220.00")),
                         ReportLine::centred(QStringLiteral("谢谢惠顾"))};
        benchmark::DoNotOptimize(prepareReport(f));
    }
}
BENCHMARK(BM_ReceiptPreviewPage)->Unit(benchmark::kMicrosecond);

// The printer's bytes from the stored settlement, read and laid out.
void BM_ReceiptBytes(benchmark::State& state) {
    Venue& v = venue();
    PrinterSettings p;
    // The width comes from the registration below, which makes two runs, one at 58 mm and one at
    // 80 mm.
    p.paperWidthMm = int(state.range(0));
    for (auto _ : state) {
        // The result is used without a test because Venue has stored a settlement under this
        // number.
        const auto r = settlementReceipt(*v.db, number);
        benchmark::DoNotOptimize(receiptBytes(r->receipt, p, r->cashMoved));
    }
}
BENCHMARK(BM_ReceiptBytes)->Arg(58)->Arg(80)->Unit(benchmark::kMicrosecond);

// The bytes alone, from the receipt read once.
void BM_ReceiptBytesLaidOut(benchmark::State& state) {
    Venue& v = venue();
    PrinterSettings p;
    // Read before the loop, so the timing covers only building the bytes. The paper width stays at
    // the default of PrinterSettings; the difference from the BM_ReceiptBytes run of that same
    // width is roughly the cost of reading the settlement.
    const auto r = settlementReceipt(*v.db, number);
    for (auto _ : state) benchmark::DoNotOptimize(receiptBytes(r->receipt, p, r->cashMoved));
}
BENCHMARK(BM_ReceiptBytesLaidOut)->Unit(benchmark::kMicrosecond);

}  // namespace
