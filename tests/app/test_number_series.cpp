/*
 * Checks that NumberSeries::claim returns the first number its callback calls free, as the prefix
 * plus four digits, and an empty text when no sequence up to 9999 is left.
 */
#include "app/NumberSeries.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace lanxi;

namespace {

struct ClaimCase {
    const char* name;
    int first;
    QSet<int> taken;
    int jump = 1;  // the sequence tried after a taken one: sequence + jump
    const char* claimed;
};

class SeriesClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(SeriesClaim, TakesTheFirstFreeNumber) {
    const ClaimCase& c = GetParam();
    const NumberSeries series{"KD20261220"};
    // The callback gets the full number and cuts the sequence from its last four digits. With 7
    // taken and a jump of 5, KD202612200007 is turned down and 7 + 5 gives KD202612200012.
    const QString claimed = series.claim(
        c.first, [&](const QString& n) { return !c.taken.contains(n.right(4).toInt()); },
        [&](int sequence) { return sequence + c.jump; });
    EXPECT_EQ(claimed, c.claimed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesClaim,
    ::testing::Values(
        ClaimCase{.name = "First", .first = 1, .claimed = "KD202612200001"},
        ClaimCase{.name = "PastTheTaken", .first = 7, .taken = {7, 8}, .claimed = "KD202612200009"},
        ClaimCase{
            .name = "Jumps", .first = 7, .taken = {7}, .jump = 5, .claimed = "KD202612200012"},
        ClaimCase{.name = "Last", .first = 9998, .taken = {9998}, .claimed = "KD202612209999"},
        ClaimCase{.name = "UsedUp", .first = 9999, .taken = {9999}, .claimed = ""},
        ClaimCase{.name = "NoneLeft", .first = 10000, .claimed = ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
