// Issuing the largest range of vouchers the window accepts (10,000 numbers) in one action.
#include "BenchDb.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/kavoDM.h"
#include "checkout/djqglLogic.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

void BM_IssueTenThousandVouchers(benchmark::State& state) {
    auto c = bench::openBenchDatabase(0);
    TkavoDMForm dm(*c);
    ScriptedPrompter prompter;
    ManualClock clock(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    Session session{QStringLiteral("超级用户"), QStringLiteral("岚汐足浴")};
    NoBoard board;
    Context ctx{dm, prompter, clock, session, board};
    // Numbers move on with each pass so that no range repeats: 1 to 10000, then 10001 to 20000.
    // Both ends belong to the range, hence the - 1.
    qint64 start = 1;
    for (auto _ : state) {
        VoucherEntry e;
        e.start = QString::number(start);
        e.end = QString::number(start + maxVouchersPerIssue - 1);
        e.faceValue = 50;
        e.issued = clock.now();
        // A refusal ends the run as an error, since timing a refused issue would say nothing about
        // the writes.
        if (IssueVouchers(ctx, e) != VoucherField::None) {
            state.SkipWithError("issue refused");
            break;
        }
        start += maxVouchersPerIssue;
    }
}

}  // namespace

// The fixed count limits the run to 50,000 vouchers.
BENCHMARK(BM_IssueTenThousandVouchers)->Unit(benchmark::kMillisecond)->Iterations(5);
