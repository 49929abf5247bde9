/*
 * Runs Place through a table of captions, checking how each one is split into kind and number and
 * then put together again.
 */
#include "app/Place.h"

#include <gtest/gtest.h>

using namespace lanxi;

namespace {

struct CaptionCase {
    const char* caption;
    const char* kind;
    const char* number;
};

class PlaceCaption : public ::testing::TestWithParam<CaptionCase> {};

// A caption splits at its first blank, and a place's caption splits back into it.
TEST_P(PlaceCaption, SplitsAtTheFirstBlank) {
    const CaptionCase& c = GetParam();
    const Place place = Place::fromCaption(c.caption);
    EXPECT_EQ(place.kind, c.kind);
    EXPECT_EQ(place.number, c.number);
    if (!place.number.isEmpty()) {
        EXPECT_EQ(place.caption(), c.caption);
    }
}

// "豪华包间 V 8" has two blanks: only the first one splits, so the number is "V 8". "101" has none and
// becomes the kind, with an empty number.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceCaption,
                         ::testing::Values(CaptionCase{"普通手牌 101", "普通手牌", "101"},
                                           CaptionCase{"豪华包间 V 8", "豪华包间", "V 8"},
                                           CaptionCase{"101", "101", ""}, CaptionCase{"", "", ""}));

}  // namespace
