// lanxi-generate DAYS: builds (or reuses) the generated venue database of DAYS days and
// prints its row counts; LANXI_BENCH_ENGINE=postgresql for the server.
#include "BenchDb.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace lanxi;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int days = argc > 1 ? std::atoi(argv[1]) : 3 * 365;
    QElapsedTimer timer;
    timer.start();
    try {
        auto c = bench::openBenchDatabase(days);
        for (const char* t :
             {"结帐单", "结帐清单", "结帐状态", "员工提成", "顾客开单", "会员信息", "会员充值"}) {
            const qint64 n =
                Query::scalar(*c,
                              QStringLiteral("SELECT count(*) FROM [%1]").arg(QString::fromUtf8(t)))
                    .toLongLong();
            std::printf("%s\t%lld\n", t, static_cast<long long>(n));
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("seconds\t%.1f\n", double(timer.elapsed()) / 1000.0);
    return 0;
}
