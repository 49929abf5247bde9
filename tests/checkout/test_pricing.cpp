/*
 * Checks the pricing of work list rows without a database: priceWorkRows() gets the rows, the
 * settings, the guest and the bill's amount, changes the rows in place and returns the summary
 * figures. The priced rows start at ratio 0.9, so one that ends at 0.9 kept its earlier pricing
 * and one that ends at 1 was taken back to the bill's. The bill's own pricing and the scheme for
 * an amount come from two callbacks that the test supplies.
 */
#include "checkout/CheckoutRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lanxi;

namespace {

// The work list as an earlier pricing left it (a ratio of 0.9 on the two priced rows); the
// bill itself holds them at ratio 1.
QVector<WorkRow> pricedBefore() {
    // 68 * 3 * 0.9 = 183.6 and 100 * 0.9 = 90. At ratio 1 these two rows come to 304, the default
    // amount of a case.
    return {{.item = "足疗", .price = 68, .ratio = 0.9, .quantity = 3, .amount = 183.6},
            {.item = "豪华包间", .price = 100, .ratio = 0.9, .quantity = 1, .amount = 90},
            {.item = "最低消费", .price = 300, .ratio = 1, .quantity = 1, .amount = 300}};
}

// Plays the part of the bill: repricing at 1 gives 204 and 100 again, and reserved rows are passed
// over.
void billed(QVector<WorkRow>& rows) {
    for (WorkRow& r : rows)
        if (!r.isReserved()) r.reprice(1);
}

// The defaults describe an ordinary guest with a bill of 304 and nothing taken off, so a case
// names only what differs. ratios and amounts need one entry for each row, in row order.
struct PricingCase {
    const char* name;
    ConsumptionSettings settings;
    Guest guest = Guest::Ordinary;
    double amount = 304;
    LevelRatios level;
    std::optional<SchemeRatios> scheme;
    std::vector<double> ratios, amounts;
    double shownRatio = 1, reduction = 0;
    bool byLevel = false;
};

class PriceWorkRows : public ::testing::TestWithParam<PricingCase> {};

TEST_P(PriceWorkRows, FollowsTheChain) {
    const PricingCase& c = GetParam();
    QVector<WorkRow> rows = pricedBefore();
    std::optional<Guest> schemeAskedFor;
    // The scheme must be asked for with the bill's amount, not with a sum over the rows. The
    // callback also notes the guest, which shows later whether it was called at all.
    const PricingSource source{.restoreBilled = billed, .scheme = [&](double amount, Guest guest) {
                                   EXPECT_DOUBLE_EQ(amount, c.amount);
                                   schemeAskedFor = guest;
                                   return c.scheme;
                               }};
    const RulePricing out =
        priceWorkRows(rows, c.settings, c.guest, Cents(c.amount), c.level, source);
    // Stops on a wrong row count, because the loop uses the row index on the expected values.
    ASSERT_EQ(rows.size(), qsizetype(c.ratios.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i].ratio, c.ratios[size_t(i)]) << "row " << i;
        EXPECT_DOUBLE_EQ(rows[i].amount, c.amounts[size_t(i)]) << "row " << i;
    }
    EXPECT_DOUBLE_EQ(out.shownRatio, c.shownRatio);
    EXPECT_DOUBLE_EQ(out.reduction, c.reduction);
    EXPECT_EQ(out.byLevel, c.byLevel);
    // Pricing may finish without asking for a scheme, so the guest is compared only if the call
    // came.
    if (schemeAskedFor) {
        EXPECT_EQ(*schemeAskedFor, c.guest);
    }
}

const ConsumptionSettings amountDiscount{
    .amountDiscount = true, .amountDiscountFrom = 304, .amountDiscountRatio = 0.85};
// Limits the discount to ordinary guests; a member's rows end at ratio 1.
const ConsumptionSettings ordinaryDiscount{.amountDiscount = true,
                                           .amountDiscountFrom = 304,
                                           .amountDiscountRatio = 0.85,
                                           .amountDiscountOthers = true};
const ConsumptionSettings reduction{.reduction = true, .reductionFrom = 300, .reductionAmount = 30};
const ConsumptionSettings schemes{.schemes = true};
// A member below the discount amount is given this level too and still ends at 1, not at 0.9 and
// 0.8, because the level counts only when no rule is on.
const LevelRatios level{.goods = 0.9, .room = 0.8};

// The cases fix which rule wins: whole house over the discount from an amount, and money off over
// a scheme. They also fix the decimals: 0.855 puts 0.86 on the rows, 204 * 0.86 = 175.44, while
// shownRatio keeps 0.855; a scheme's 0.33333 is cut to 0.3333, and 67.9932 becomes 67.99. A scheme
// that lists the minimum charge reprices even that row, 300 to 150.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceWorkRows,
    ::testing::Values(
        PricingCase{.name = "WholeHouseBeforeEveryRule",
                    .settings = {.wholeHouse = true,
                                 .wholeHouseRatio = 0.8,
                                 .amountDiscount = true,
                                 .amountDiscountRatio = 0.5},
                    .guest = Guest::Member,
                    .level = level,
                    .ratios = {0.8, 0.8, 1},
                    .amounts = {163.2, 80, 300},
                    .shownRatio = 0.8},
        PricingCase{.name = "AmountDiscountFromItsAmount",
                    .settings = amountDiscount,
                    .ratios = {0.85, 0.85, 1},
                    .amounts = {173.4, 85, 300},
                    .shownRatio = 0.85},
        PricingCase{.name = "AmountDiscountBelowItsAmount",
                    .settings = amountDiscount,
                    .amount = 303.99,
                    .ratios = {0.9, 0.9, 1},
                    .amounts = {183.6, 90, 300}},
        PricingCase{.name = "AmountDiscountRatioToTheCent",
                    .settings = {.amountDiscount = true, .amountDiscountRatio = 0.855},
                    .ratios = {0.86, 0.86, 1},
                    .amounts = {175.44, 86, 300},
                    .shownRatio = 0.855},
        // a member never keeps what an ordinary guests' rule gave: back to the bill's pricing
        PricingCase{.name = "OrdinaryGuestsDiscountForAMember",
                    .settings = ordinaryDiscount,
                    .guest = Guest::Member,
                    .level = level,
                    .ratios = {1, 1, 1},
                    .amounts = {204, 100, 300}},
        PricingCase{.name = "OrdinaryGuestsDiscount",
                    .settings = ordinaryDiscount,
                    .ratios = {0.85, 0.85, 1},
                    .amounts = {173.4, 85, 300},
                    .shownRatio = 0.85},
        PricingCase{.name = "MemberBelowTheDiscountAmount",
                    .settings = amountDiscount,
                    .guest = Guest::Member,
                    .amount = 200,
                    .level = level,
                    .ratios = {1, 1, 1},
                    .amounts = {204, 100, 300}},
        PricingCase{.name = "MoneyOffLeavesTheRows",
                    .settings = reduction,
                    .guest = Guest::Member,
                    .level = level,
                    .ratios = {0.9, 0.9, 1},
                    .amounts = {183.6, 90, 300},
                    .reduction = 30},
        PricingCase{
            .name = "MoneyOffForMembersOnly",
            .settings = {.reduction = true, .reductionAmount = 30, .reductionMembers = true},
            .ratios = {0.9, 0.9, 1},
            .amounts = {183.6, 90, 300}},
        PricingCase{.name = "MoneyOffBeforeTheScheme",
                    .settings = {.reduction = true, .reductionAmount = 30, .schemes = true},
                    .scheme = SchemeRatios{{"足疗", 0.5}},
                    .ratios = {0.9, 0.9, 1},
                    .amounts = {183.6, 90, 300},
                    .reduction = 30},
        // listed goods at four decimals, every other row repriced at the ratio it has
        PricingCase{.name = "Scheme",
                    .settings = schemes,
                    .scheme = SchemeRatios{{"足疗", 0.33333}, {"最低消费", 0.5}},
                    .ratios = {0.3333, 0.9, 0.5},
                    .amounts = {67.99, 90, 150}},
        PricingCase{.name = "MemberSchemeFromTheBillsPricing",
                    .settings = schemes,
                    .guest = Guest::Member,
                    .level = level,
                    .scheme = SchemeRatios{{"足疗", 0.5}},
                    .ratios = {0.5, 1, 1},
                    .amounts = {102, 100, 300}},
        PricingCase{.name = "NoSchemeForTheAmount",
                    .settings = schemes,
                    .ratios = {0.9, 0.9, 1},
                    .amounts = {183.6, 90, 300}},
        PricingCase{.name = "MemberLevelWhenNoRuleIsOn",
                    .guest = Guest::Member,
                    .level = {.goods = 0.875, .room = 0.8},
                    .ratios = {0.88, 0.8, 1},
                    .amounts = {179.52, 80, 300},
                    .shownRatio = 0.875,
                    .byLevel = true},
        PricingCase{.name = "OrdinaryGuestWhenNoRuleIsOn",
                    .level = level,
                    .ratios = {0.9, 0.9, 1},
                    .amounts = {183.6, 90, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
