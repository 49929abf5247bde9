// The generated venue of the benchmarks holds only what the front desk itself writes: the same
// checks as the books of the stress program, on a few generated days.

#include "Books.h"
#include "TestDb.h"
#include "VenueGenerator.h"

#include "db/Codes.h"
#include "db/Query.h"

using namespace lanxi;

namespace {

class GeneratedVenue : public test::DbTest {};

TEST_F(GeneratedVenue, HoldsOnlyWhatTheCheckoutWrites) {
    generateVenue(db(), 40, QDate(2026, 12, 1), 40);
    EXPECT_EQ(test::receiptFaults(db()), QStringList());
    // Every state is there, hung bills among them, and every cashier can be chosen in the
    // takings by cashier.
    for (const QString& state : {code::settled, code::hung, code::freeOfCharge, code::voided,
                                 code::recharge})
        EXPECT_GT(scalar("SELECT count(*) FROM [结帐单] WHERE [结帐状态]=:s", {{"s", state}})
                      .toInt(),
                  0)
            << state.toStdString();
    EXPECT_EQ(scalar("SELECT count(DISTINCT [收款人]) FROM [结帐单]").toInt(), 3);
}

// The checks see each kind of fault.
TEST_F(GeneratedVenue, TheChecksFindEachFault) {
    generateVenue(db(), 40, QDate(2026, 12, 1), 40);
    ASSERT_EQ(test::receiptFaults(db()), QStringList());
    exec("UPDATE [结帐单] SET [会员编号]='*' WHERE [帐单号] IN (SELECT min([帐单号]) FROM "
         "[结帐单] WHERE [结帐状态]='挂帐')");
    exec("UPDATE [结帐单] SET [现金]=5 WHERE [帐单号] IN (SELECT min([帐单号]) FROM [结帐单] "
         "WHERE [结帐状态]='退单')");
    exec("UPDATE [结帐单] SET [收款人]='路人' WHERE [帐单号] IN (SELECT min([帐单号]) FROM "
         "[结帐单] WHERE [结帐状态]='已结帐')");
    EXPECT_EQ(test::receiptFaults(db()),
              QStringList({"挂帐单没有会员：1", "挂帐、免费或退单收了钱：1", "收款人不是操作人员：1"}));
}

}  // namespace
