// Takings written while another station hands over its shift: each settlement or recharge
// lands wholly before or after the handover's cut, never between the cut and its commit.
#include "CheckoutFixture.h"

#include "auth/hbdlLogic.h"
#include "checkout/Settlement.h"
#include "db/Codes.h"
#include "members/hyczLogic.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Tells the time before the other station commits its handover, and a later one after.
class HandoverClock final : public Clock {
public:
    // The test thread calls this while the other station's thread may be switching committing, so
    // the two plain times must be filled in before that thread starts.
    QDateTime now() const override { return committing ? after : before; }
    QDateTime before, after;
    // Atomic because the other station's thread sets it while the logic under test reads it on the
    // main thread.
    std::atomic<bool> committing{false};
};

// Declared ahead because the callbacks in Taking name ShiftCut, while ShiftCut itself takes Taking
// as its parameter type.
class ShiftCut;

struct Taking {
    const char* name;
    double amount;  // the cash the shift counts
    // What the window did before the handover began (the bill priced).
    std::function<void(ShiftCut&)> ready;
    // Writes the takings through the logic; true when it was written.
    std::function<bool(ShiftCut&, Context&)> write;
};

class ShiftCut : public CheckoutTest, public ::testing::WithParamInterface<Taking> {
public:
    // Set by ready and used again by write, so the bill is priced before the handover starts. The
    // recharge case leaves it empty.
    std::optional<CheckoutState> state;
};

TEST_P(ShiftCut, TakingsWrittenDuringAHandoverFallInExactlyOneShift) {
    // With the cut at 14:05 the clock says 14:04 until the handover is about to commit and 14:06
    // from then on, so a stamp shows which side of the commit it was taken on.
    const QDateTime cut(QDate(2026, 12, 20), QTime(14, 5));
    HandoverClock handoverClock;
    handoverClock.before = cut.addSecs(-60);
    handoverClock.after = cut.addSecs(60);
    openBill(s("KD202612200001"), {s("101")});
    addItem(s("KD202612200001"), s("101"), s("足疗"), 68);
    addMember(s("M001"), code::cardStored, 0);
    GetParam().ready(*this);
    // Read before any takings are written, so the handover closes a shift with no cash in it.
    const ShiftFigures opened = currentShift(db(), clock.now());

    // The other station writes its handover and holds it uncommitted for a moment.
    std::atomic<bool> handedOver{false};
    // The handover needs its own connection: its transaction has to stay open while the main
    // thread writes through another one.
    std::thread other([&] {
        Connection c(m_db->settings());
        c.open();
        ScriptedPrompter p;
        c.begin();
        const bool written =
            writeHandover(c, p, opened, {s("超级用户"), s("小王"), 0, 0}, cut).has_value();
        // Raised whether or not the handover was written, otherwise the main thread would go on
        // yielding without end.
        handedOver = true;
        // Gives the main thread time to start its own write while the handover is still
        // uncommitted, which is the gap under test.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Switched before the commit, so a writer that was waiting for the commit already reads
        // 14:06 when it is let through.
        handoverClock.committing = true;
        if (written)
            c.commit();
        else
            c.rollback();
    });
    while (!handedOver) std::this_thread::yield();
    Context c{dm(), prompter, handoverClock, session, board};
    // Takings stamped 14:04 here would belong to a shift whose figures are already written without
    // them, so the logic has to read the clock after its wait.
    const bool wrote = GetParam().write(*this, c);
    // Joined before the first assertion that can leave the test, since destroying a thread that is
    // still joinable ends the program.
    other.join();
    ASSERT_TRUE(wrote) << prompter.last().toStdString();

    EXPECT_EQ(scalar(s("SELECT [收款时间] FROM [结帐单]")).toDateTime().toString(Qt::ISODate),
              handoverClock.after.toString(Qt::ISODate));
    EXPECT_DOUBLE_EQ(scalar(s("SELECT [本班收款金额] FROM [交班信息]")).toDouble(), 0);
    // Asked an hour after the cut: the new shift must start exactly at 14:05 and hold the whole
    // amount, which together with the 0 above means it was counted once.
    const ShiftFigures next = currentShift(db(), cut.addSecs(3600));
    EXPECT_EQ(next.start, cut);
    EXPECT_DOUBLE_EQ(next.cash, GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(Takings, ShiftCut,
                         ::testing::Values(Taking{.name = "Settlement",
                                                  .amount = 68,
                                                  .ready =
                                                      [](ShiftCut& t) {
                                                          t.state = t.prepare(s("101"));
                                                          ASSERT_TRUE(t.state);
                                                          t.state->payment = 68;
                                                          AmountsChanged(*t.state);
                                                      },
                                                  .write =
                                                      [](ShiftCut& t, Context& c) {
                                                          return SettleCheckout(c, *t.state, {}) ==
                                                                 SettleOutcome::Settled;
                                                      }},
                                           Taking{.name = "Recharge",
                                                  .amount = 100,
                                                  .ready = [](ShiftCut&) {},
                                                  .write =
                                                      [](ShiftCut&, Context& c) {
                                                          ThyczLogic logic(c);
                                                          const auto card =
                                                              logic.openFromMemberWindow(s("M001"));
                                                          // A missing card ends the expression as false before
                                                          // recharge could dereference it.
                                                          return card &&
                                                                 logic.recharge(*card, s("100"),
                                                                                nullptr) ==
                                                                     ThyczLogic::Outcome::Recharged;
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
