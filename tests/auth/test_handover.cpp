/*
 * Checks how a shift's takings are added up and how a handover record is written, against a test
 * database. Tests plant settlements with settle(), read the figures with currentShift() and hand
 * them to writeHandover(), which reads them again at its own time before storing. The figures read
 * first therefore act as a snapshot: a difference raises a question, and a handover written in
 * between makes the second write fail. Each stored handover then sets the start, the carried-over
 * amount and the outgoing operator of the next shift. The scripted prompter supplies answers and
 * keeps the messages that the tests compare.
 */
#include "TestDb.h"

#include "auth/hbdlLogic.h"
#include "db/Query.h"

using namespace lanxi;

namespace {

class Handovers : public test::DbTest {
protected:
    // Plants one paid receipt. Only the cash amount is required; the rest default to 0, so a call
    // such as settle(time, 10) adds exactly 10 to the shift's total.
    void settle(const char* time, double cash, double card = 0, double voucher = 0,
                double credit = 0, double signOff = 0) {
        exec(
            "INSERT INTO [结帐单] "
            "([帐单号],[收款时间],[现金],[储值卡],[代金券],[信用卡],[签单/抹零]) "
            "VALUES (:n,:t,:x,:c,:v,:k,:q)",
            {{"n", QStringLiteral("ZD%1").arg(++m_receipts)},
             {"t", QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss")},
             {"x", cash},
             {"c", card},
             {"v", voucher},
             {"k", credit},
             {"q", signOff}});
    }
    QDateTime at(const char* time) { return QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss"); }
    // The outgoing operator is fixed, which suits a first handover. A test that chains handovers
    // has to build the struct itself from handingOver.
    Handover by(const char* who, double paidIn = 0, double floatDown = 0) {
        return {"超级用户", who, paidIn, floatDown};
    }
    // Numbers the receipts ZD1, ZD2 and so on. Google Test builds a new fixture object for each
    // test, so the count starts again from 0 every time.
    int m_receipts = 0;
};

// With no earlier handover the shift starts at a fixed date in 2000, so a receipt from 2001 still
// counts. Card payments (50) and signed-off amounts (5) are reported beside the total but not
// added to it. Only the deposit whose 结帐标志 is 0 is on the books: 200, not 270.
TEST_F(Handovers, TheFirstShiftCountsEverythingSince2000WithoutCardPayments) {
    settle("2001-03-04 10:00:00", 100, 50, 20, 30, 5);
    exec(
        "INSERT INTO [顾客开单] ([帐单号],[手牌号],[押金金额],[结帐标志]) VALUES "
        "('KD','101',200,0)");
    exec(
        "INSERT INTO [顾客开单] ([帐单号],[手牌号],[押金金额],[结帐标志]) VALUES "
        "('KD','102',70,1)");
    const ShiftFigures f = currentShift(db(), at("2026-12-20 14:00:00"));
    EXPECT_EQ(f.start, at("2000-01-01 00:00:00"));
    EXPECT_DOUBLE_EQ(f.card, 50);
    EXPECT_DOUBLE_EQ(f.total(), 150);  // 100 cash + 20 voucher + 30 credit
    EXPECT_DOUBLE_EQ(f.signOff, 5);
    EXPECT_DOUBLE_EQ(f.deposits, 200);
    // The drawer holds takings plus deposits, less what is paid in, plus the float: 150 + 200 -
    // 100 + 30 = 280.
    EXPECT_DOUBLE_EQ(drawerAmount(f, 100, 30), 280);
    // The same sum without the deposits: 150 - 100 + 30 = 80. This is the amount that goes into
    // the record and is carried to the next shift.
    EXPECT_DOUBLE_EQ(handedOverAmount(f, 100, 30), 80);
}

// The snapshot at 14:00 holds 10, but the write at 14:05 reads again and stores 15. The shift is
// cut at the time of writing, not at the time the figures were first read.
TEST_F(Handovers, ASettlementWhileTheWindowIsOpenFallsInExactlyOneShift) {
    settle("2026-12-20 09:00:00", 10);
    const ShiftFigures opened = currentShift(db(), at("2026-12-20 14:00:00"));
    settle("2026-12-20 14:03:00", 5);  // while the window was open
    const auto written =
        writeHandover(db(), prompter, opened, by("小王", 0, 20), at("2026-12-20 14:05:00"));
    ASSERT_TRUE(written);
    EXPECT_DOUBLE_EQ(written->total(), 15);
    EXPECT_EQ(scalar("SELECT [交班员工] FROM [交班信息]").toString(), "超级用户");
    EXPECT_EQ(scalar("SELECT [接班员工] FROM [交班信息]").toString(), "小王");
    EXPECT_DOUBLE_EQ(scalar("SELECT [本班收款金额] FROM [交班信息]").toDouble(), 15);
    // 15 taken, nothing paid in and 20 put down as float give 35, which comes back below as the
    // next shift's previous amount.
    EXPECT_DOUBLE_EQ(scalar("SELECT [交接金额] FROM [交班信息]").toDouble(), 35);
    // Exactly at the cut: the earlier shift's (already counted there).
    settle("2026-12-20 14:05:00", 1000);
    // A shift starts just after its start time. If the cut itself were included, the 1000 above
    // would turn the next total into 1042.
    settle("2026-12-20 14:06:00", 7);
    const ShiftFigures next = currentShift(db(), at("2026-12-20 18:00:00"));
    EXPECT_EQ(next.start, at("2026-12-20 14:05:00"));
    EXPECT_DOUBLE_EQ(next.previous, 35);
    EXPECT_DOUBLE_EQ(next.total(), 42);  // 35 carried over + 7
}

// What is stored is what the operator saw: figures changed since the window opened are
// shown and asked about again before anything is written; the print asks the same.
TEST_F(Handovers, ChangedFiguresAreShownAndAskedAgain) {
    settle("2026-12-20 09:00:00", 10);
    const ShiftFigures opened = currentShift(db(), at("2026-12-20 14:00:00"));
    settle("2026-12-20 14:03:00", 5);
    QVector<double> shown;
    // Records the total at each display, so both the number of displays and the figures shown can
    // be compared.
    const auto show = [&](const ShiftFigures& f) { shown << f.total(); };
    prompter.answer(false);
    EXPECT_FALSE(figuresToPrint(db(), prompter, opened, at("2026-12-20 14:04:00"), show));
    // Each question uses up one scripted answer. Refusing the print leaves the snapshot at 10, so
    // the write finds the same difference and has to ask again.
    prompter.answer(false);
    EXPECT_FALSE(
        writeHandover(db(), prompter, opened, by("小王"), at("2026-12-20 14:05:00"), show));
    EXPECT_EQ(prompter.texts(), QStringList(2, handover::figuresChanged));
    EXPECT_EQ(shown, (QVector<double>{15, 15}));
    EXPECT_EQ(scalar("SELECT count(*) FROM [交班信息]").toInt(), 0);
    // Unchanged figures are printed and written without a question.
    prompter.clear();
    // A new snapshot taken after the late settlement already holds 15. Nothing changes before
    // 14:07 or 14:08, so neither call has a reason to ask.
    const ShiftFigures now = currentShift(db(), at("2026-12-20 14:06:00"));
    const auto printed = figuresToPrint(db(), prompter, now, at("2026-12-20 14:07:00"), show);
    ASSERT_TRUE(printed);
    EXPECT_DOUBLE_EQ(printed->total(), 15);
    const auto written =
        writeHandover(db(), prompter, now, by("小王"), at("2026-12-20 14:08:00"), show);
    ASSERT_TRUE(written);
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_DOUBLE_EQ(scalar("SELECT [本班收款金额] FROM [交班信息]").toDouble(), 15);
}

// The operator handing over is the one who took over at the latest handover.
TEST_F(Handovers, TheOperatorHandingOverIsTheLatestToTakeOver) {
    // With no handover stored, the outgoing operator falls back to 超级用户.
    EXPECT_EQ(currentShift(db(), at("2026-12-20 14:00:00")).handingOver, "超级用户");
    const ShiftFigures first = currentShift(db(), at("2026-12-20 14:00:00"));
    ASSERT_TRUE(writeHandover(db(), prompter, first, {first.handingOver, "小王", 0, 0},
                              at("2026-12-20 14:00:00")));
    const ShiftFigures second = currentShift(db(), at("2026-12-20 20:00:00"));
    EXPECT_EQ(second.handingOver, "小王");
    ASSERT_TRUE(writeHandover(db(), prompter, second, {second.handingOver, "小李", 0, 0},
                              at("2026-12-20 20:00:00")));
    // Two records exist by now, so the descending order is needed to read the later one.
    EXPECT_EQ(scalar("SELECT [交班员工] FROM [交班信息] ORDER BY [交班时间] DESC").toString(),
              "小王");
}

// Both writes start from one snapshot but run on separate connections, as two tills would. The
// first one stored ends the shift; the second is refused although its own time is later. The other
// connection gets its own prompter, so the message checked belongs to the refused write.
TEST_F(Handovers, TwoConfirmsOfOneShiftWriteOneRecord) {
    const ShiftFigures opened = currentShift(db(), at("2026-12-20 14:00:00"));
    auto other = m_db->openAnother();
    ScriptedPrompter otherPrompter;
    ASSERT_TRUE(
        writeHandover(*other, otherPrompter, opened, by("小李"), at("2026-12-20 14:01:00")));
    EXPECT_FALSE(writeHandover(db(), prompter, opened, by("小王"), at("2026-12-20 14:02:00")));
    EXPECT_EQ(prompter.last(), handover::changedElsewhere);
    EXPECT_EQ(scalar("SELECT count(*) FROM [交班信息]").toInt(), 1);
}

// The shift's total of 100 is the upper limit for the amount paid in, and the limit itself is
// allowed: 100.00 passes and 100.01 does not. Surrounding blanks are accepted, while a third
// decimal or an exponent is not an amount.
TEST_F(Handovers, EnteredAmountsAreChecked) {
    settle("2026-12-20 09:00:00", 100);
    const ShiftFigures f = currentShift(db(), at("2026-12-20 14:00:00"));
    struct Case {
        const char* text;
        std::optional<double> paidIn;
        QString message;
    };
    // The twenty-digit entry also exceeds the takings, yet must be reported as tooLarge, so the
    // general limit is tested before the comparison with the total.
    const Case cases[] = {
        {"0", 0.0, ""},
        {" 99.5 ", 99.5, ""},
        {"100.00", 100.0, ""},
        {"100.01", std::nullopt, handover::paidInTooLarge},
        {"-1", std::nullopt, handover::paidInNegative},
        {"1.234", std::nullopt, handover::notAnAmount},
        {"abc", std::nullopt, handover::notAnAmount},
        {"", std::nullopt, handover::notAnAmount},
        {"99999999999999999999", std::nullopt, handover::tooLarge},
        {"1e3", std::nullopt, handover::notAnAmount},
    };
    for (const Case& c : cases) {
        // Without clearing, an accepted entry would still show the message of the refused one
        // before it.
        prompter.clear();
        EXPECT_EQ(checkPaidIn(c.text, f, prompter), c.paidIn) << c.text;
        EXPECT_EQ(prompter.last(), c.message) << c.text;
    }
    EXPECT_EQ(checkFloatDown("-0.01", prompter), std::nullopt);
    EXPECT_EQ(prompter.last(), handover::floatNegative);
    // The float is not tied to the takings: 5000 passes although the shift took only 100. Its one
    // upper limit is 10000000.00, itself allowed.
    EXPECT_EQ(checkFloatDown("5000", prompter), 5000.0);
    EXPECT_EQ(checkFloatDown("10000000.00", prompter), 10000000.0);
    EXPECT_EQ(checkFloatDown("10000000.01", prompter), std::nullopt);
    EXPECT_EQ(prompter.last(), handover::tooLarge);
}

}  // namespace
