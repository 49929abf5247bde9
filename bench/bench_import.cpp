// Importing 10,000 members from a CSV file (reading, checking every row, writing the good
// ones with the record of the import) against the bare reference: the same rows inserted with
// one prepared statement in one transaction. Both start from a database without them.
#include "BenchDb.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/kavoDM.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "transfer/CsvText.h"
#include "transfer/Import.h"

#include <benchmark/benchmark.h>
#include <QStringEncoder>

using namespace lanxi;
using namespace lanxi::transfer;

namespace {

// Ties the two benchmarks together: it sets the rows in the generated file, the count of good rows
// the import must report, and the length of the insert loop. Numbers are padded to five digits, so
// 10,000 members run from IMP00000 to IMP09999 at equal width.
constexpr int memberCount = 10000;

QString number(int i) {
    return QStringLiteral("IMP%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The file as a spreadsheet saves it on Chinese Windows: GB18030, a quoted remark.
QByteArray memberFile() {
    // The header must stay the first record: the import matches its columns from records[0].
    QString text = QStringLiteral(
        "会员编号,会员姓名,性别,会员卡类型,会员等级,储值卡余额,当前积分,"
        "电话,生日,登记日期,备注\r\n");
    // Each arg call fills the lowest placeholder left, so the calls must follow the order of the
    // fields. Row 1234 becomes IMP01234, 男, balance 234.34, 234 points, phone 13900001234,
    // birthday 1980/11/3. The day never passes 28, so it exists in every month. The remark holds a
    // comma, which splits the row wrongly unless the reader honours the quotes.
    for (int i = 0; i < memberCount; ++i)
        text += QStringLiteral(
                    "%1,会员%2,%3,储值卡,普通会员,%4.%5,%6,139%7,1980/%8/%9,2024-01-02,"
                    "\"二楼,靠窗\"\r\n")
                    .arg(number(i))
                    .arg(i)
                    .arg(i % 2 ? QStringLiteral("女") : QStringLiteral("男"))
                    .arg(i % 1000)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i % 500)
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .arg(i % 12 + 1)
                    .arg(i % 28 + 1);
    return QStringEncoder("GB18030").encode(text);
}

// What both benchmarks run on. The connection is declared before dm because dm is built from it,
// and members are initialised in declaration order.
struct Desk {
    Desk() : c(bench::openBenchDatabase(0)), dm(*c) {}
    Context ctx() { return Context{dm, prompter, clock, session, board}; }
    // Relies on the IMP prefix given by number(). Called untimed before each pass, so no pass
    // meets the previous one's members, and once more at the end.
    void clear() {
        Query(*c, QStringLiteral("DELETE FROM [会员信息] WHERE [会员编号] LIKE 'IMP%'")).exec();
    }

    std::unique_ptr<Connection> c;
    TkavoDMForm dm;
    ScriptedPrompter prompter;
    ManualClock clock;
    Session session{QStringLiteral("超级用户"), QStringLiteral("岚汐足浴")};
    NoBoard board;
};

void BM_ImportMembers(benchmark::State& state) {
    Desk desk;
    const QByteArray bytes = memberFile();
    const Context ctx = desk.ctx();
    for (auto _ : state) {
        state.PauseTiming();
        desk.clear();
        state.ResumeTiming();
        // Encoding and separator are detected again on every pass, so their cost counts as part of
        // the import; only making the bytes is left out.
        const CsvRecords file = readCsv(bytes, detectEncoding(bytes), detectSeparator(bytes));
        const ImportPreview p = previewImport(
            ctx, ImportKind::Members, file, matchColumns(ImportKind::Members, file.records[0]), {});
        // The write runs only if all 10,000 rows passed the check, so a partial import is never
        // reported as a fast one.
        if (p.good != memberCount || !writeImport(ctx, p, {})) {
            state.SkipWithError("import refused");
            break;
        }
    }
    desk.clear();
}

// The reference: the rows already split and typed, one prepared insert, one commit.
void BM_InsertMembersPrepared(benchmark::State& state) {
    Desk desk;
    for (auto _ : state) {
        state.PauseTiming();
        desk.clear();
        state.ResumeTiming();
        // Opening the transaction and preparing the statement are timed too, once per pass rather
        // than once per row.
        Transaction t(*desk.c);
        Query q(*desk.c,
                QStringLiteral("INSERT INTO [会员信息] ([会员编号], [会员姓名], [性别], "
                               "[会员卡类型], [储值卡余额], [储值卡打折], [会员等级], [当前积分], "
                               "[消费积分], [累计消费金额], [密码], [生日], [电话], [登记日期], "
                               "[当前状态], [永久会员], [有效日期], [备注], [照片]) VALUES (:a, "
                               ":b, :c, '储值卡', :d, :f, '普通会员', :e, :f, 0, '', :g, :h, :i, "
                               "'可用', :t, NULL, '二楼,靠窗', '')"));
        for (int i = 0; i < memberCount; ++i) {
            q.bind(QStringLiteral("a"), number(i));
            q.bind(QStringLiteral("b"), QStringLiteral("会员%1").arg(i));
            q.bind(QStringLiteral("c"), i % 2 ? QStringLiteral("女") : QStringLiteral("男"));
            // The same balance as in the file: for i = 1234, 234 + 34 / 100.0 = 234.34.
            q.bind(QStringLiteral("d"), (i % 1000) + (i % 100) / 100.0);
            q.bind(QStringLiteral("e"), i % 500);
            // One bind serves both places where the statement uses :f, [储值卡打折] and [消费积分].
            q.bind(QStringLiteral("f"), false);
            q.bind(QStringLiteral("g"), QDate(1980, i % 12 + 1, i % 28 + 1));
            q.bind(QStringLiteral("h"), QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
            q.bind(QStringLiteral("i"), QDate(2024, 1, 2));
            q.bind(QStringLiteral("t"), true);
            q.exec();
        }
        t.commit();
    }
    desk.clear();
}

}  // namespace

BENCHMARK(BM_InsertMembersPrepared)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportMembers)->Unit(benchmark::kMillisecond)->Iterations(5);
