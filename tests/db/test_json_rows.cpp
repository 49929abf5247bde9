#include "TestDb.h"

#include "db/JsonRows.h"
#include "db/Kind.h"
#include "db/Money.h"
#include "db/Query.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

struct JsonCase {
    QString text;  // null travels as NULL
    double amount;
};

class JsonRowsTest : public DbTest {
public:
    // The rows sent as one parameter and read back by the statement: text and amount.
    QVector<std::pair<QVariant, double>> roundTrip(const QVector<JsonCase>& cases) {
        JsonRows rows;
        for (qsizetype i = 0; i < cases.size(); ++i)
            rows.row()
                .integer(QLatin1StringView("k"), i)
                .textOrNull(QLatin1StringView("t"), cases[i].text)
                .number(QLatin1StringView("ac"), QLatin1StringView("ar"), cases[i].amount);
        Query q(db(),
                QStringLiteral("SELECT v.t, COALESCE(v.ac / 100.0, v.ar) FROM %1 ORDER BY v.k")
                    .arg(db().dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                                 {{QStringLiteral("k"), Kind::Integer},
                                                  {QStringLiteral("t"), Kind::Text},
                                                  {QStringLiteral("ac"), Kind::Integer},
                                                  {QStringLiteral("ar"), Kind::Decimal}})));
        q.bind(QStringLiteral("rows"), rows.json()).exec();
        QVector<std::pair<QVariant, double>> out;
        while (q.next()) out.push_back({q.value(0), q.value(1).toDouble()});
        return out;
    }
};

// Texts arrive as they were, escapes and all, and amounts as the very doubles sent: whole cents
// as hundredths, anything else (a four-decimal ratio, a sum off the cent) exactly.
TEST_F(JsonRowsTest, TextsAndAmountsArriveExactly) {
    const QVector<JsonCase> cases = {
        {QStringLiteral("足疗"), 68},
        {QStringLiteral("引号\"与\\斜杠"), 12.34},
        {QStringLiteral("换行\n制表\t"), -6},
        {QString(), 0.875},
        {QStringLiteral(""), 0.1 + 0.2},
        {QStringLiteral("'; DROP TABLE [结帐单]; --"), 1e7 + 0.01},
    };
    const auto back = roundTrip(cases);
    ASSERT_EQ(back.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].first.isNull(), cases[i].text.isNull());
        EXPECT_EQ(back[i].first.toString(), cases[i].text);
        EXPECT_EQ(back[i].second, cases[i].amount);  // the same double, not merely close
    }
    EXPECT_TRUE(roundTrip({}).isEmpty());
}

}  // namespace
