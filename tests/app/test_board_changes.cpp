#include "RecordingBoard.h"
#include "app/BoardChanges.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lanxi;
using lanxi::test::RecordingBoard;

namespace {

// One step of an action: a state change, or "*" for everything.
struct Step {
    const char* nature;
    const char* number = "";
    const char* from = "";
    const char* to = "";
};

struct ChangesCase {
    const char* name;
    std::vector<Step> steps;
    QStringList heard;  // the single changes told
    int reloads = 0;
};

void apply(BoardChanges& changes, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (QString::fromUtf8(s.nature) == QLatin1String("*"))
            changes.everything();
        else
            changes.stateChanged(QString::fromUtf8(s.nature), QString::fromUtf8(s.number),
                                 QString::fromUtf8(s.from), QString::fromUtf8(s.to));
    }
}

class BoardChangesTold : public ::testing::TestWithParam<ChangesCase> {};

TEST_P(BoardChangesTold, ToTheBoardAfterTheAction) {
    const ChangesCase& c = GetParam();
    BoardChanges changes;
    apply(changes, c.steps);
    RecordingBoard board;
    changes.tellBoard(board);
    EXPECT_EQ(board.changes, c.heard);
    EXPECT_EQ(board.reloads, c.reloads);
    EXPECT_EQ(changes.isEmpty(), c.heard.isEmpty() && c.reloads == 0);

    // The same steps split in two parts and merged are heard the same.
    for (size_t cut = 0; cut <= c.steps.size(); ++cut) {
        BoardChanges first, second;
        apply(first, {c.steps.begin(), c.steps.begin() + long(cut)});
        apply(second, {c.steps.begin() + long(cut), c.steps.end()});
        first.merge(second);
        RecordingBoard merged;
        first.tellBoard(merged);
        EXPECT_EQ(merged.changes, c.heard) << "cut at " << cut;
        EXPECT_EQ(merged.reloads, c.reloads) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardChangesTold,
    ::testing::Values(
        ChangesCase{.name = "nothing", .steps = {}, .heard = {}},
        ChangesCase{.name = "in_order",
                    .steps = {{"手牌", "101", "可供", "占用"}, {"包间", "V01", "可供", "占用"}},
                    .heard = {"手牌 101 可供→占用", "包间 V01 可供→占用"}},
        // A tag that goes on from where it was left is one change; back where it was, it
        // still is one (the board reads its entry again).
        ChangesCase{.name = "chained",
                    .steps = {{"手牌", "101", "预订", "可供"},
                              {"手牌", "102", "可供", "占用"},
                              {"手牌", "101", "可供", "占用"}},
                    .heard = {"手牌 101 预订→占用", "手牌 102 可供→占用"}},
        ChangesCase{.name = "there_and_back",
                    .steps = {{"包间", "V01", "可供", "占用"}, {"包间", "V01", "占用", "可供"}},
                    .heard = {"包间 V01 可供→可供"}},
        // The same number of the other nature, or a change from another state, stays apart.
        ChangesCase{.name = "apart",
                    .steps = {{"手牌", "8", "可供", "占用"},
                              {"包间", "8", "占用", "可供"},
                              {"手牌", "8", "预订", "停用"}},
                    .heard = {"手牌 8 可供→占用", "包间 8 占用→可供", "手牌 8 预订→停用"}},
        ChangesCase{.name = "everything_absorbs_what_came_before",
                    .steps = {{"手牌", "101", "可供", "占用"}, {"*"}},
                    .heard = {},
                    .reloads = 1},
        ChangesCase{.name = "everything_absorbs_what_comes_after",
                    .steps = {{"*"}, {"手牌", "101", "可供", "占用"}, {"*"}},
                    .heard = {},
                    .reloads = 1}),
    [](const ::testing::TestParamInfo<ChangesCase>& info) { return info.param.name; });

// A rolled-back run forgets what it changed: the run that commits is heard alone.
TEST(BoardChangesCleared, KeepOnlyTheRunThatCommitted) {
    BoardChanges changes = BoardChanges::all();
    EXPECT_TRUE(changes.isEverything());
    changes.clear();
    EXPECT_TRUE(changes.isEmpty());
    changes.stateChanged(QStringLiteral("手牌"), QStringLiteral("101"), QStringLiteral("占用"),
                         QStringLiteral("可供"));
    RecordingBoard board;
    changes.tellBoard(board);
    EXPECT_EQ(board.changes, QStringList{QStringLiteral("手牌 101 占用→可供")});
    EXPECT_EQ(board.reloads, 0);
}

}  // namespace
