#include "BoardFixture.h"
#include "board/Reminders.h"
#include "board/TimeChargeWorker.h"
#include "technicians/Rotation.h"

#include <QSignalSpy>
#include <QThread>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Stands in for the reminder window and stays open once presented, until a test says otherwise.
// The state matters because the numbering of reminders starts again at 1 for a closed window and
// goes on for an open one.
class FakeReminderWindow final : public ReminderView {
public:
    bool isShowing() const override { return showing; }
    void present() override {
        ++presented;
        showing = true;
    }
    bool showing = false;
    int presented = 0;
};

class Tick : public BoardTest {
protected:
    // Queues the end of a service as a row with flag 0, meaning still pending. The key of the
    // billed item ties the reminder to its service; through it the tick can tell whether that
    // service still exists and whose it is.
    void addServiceEnd(const QDateTime& due, const QString& tech, const QString& room,
                       qint64 item) {
        exec(
            "INSERT INTO [技师提醒] ([详细时间], [提醒时间], [提醒内容], [提醒技师], [包间名称], "
            "[包间编号], "
            "[消费编号], [提醒标志]) VALUES (:t, :txsj, :txnr, :js, '小型包间', :bh, :xf, 0)",
            {{"t", due},
             {"txsj", due.toString("HH:mm")},
             {"txnr", QString(room + "技师" + tech + "服务结束")},
             {"js", tech},
             {"bh", room},
             {"xf", item}});
    }
    void addRoomReminder(const QDateTime& due, const QString& text) {
        exec(
            "INSERT INTO [开房提醒] ([详细时间], [提醒时间], [提醒内容], [提醒标志]) VALUES (:t, "
            ":s, :x, 0)",
            {{"t", due}, {"s", due.toString("HH:mm")}, {"x", text}});
    }
    // Marks the tag or room as reserved and adds the active reservation behind it, as the release
    // has to undo both. The time given is the one up to which the place is held; arrival is put an
    // hour earlier.
    void addReservation(const QString& kind, const QString& number, const QDateTime& held,
                        bool autoCancel) {
        exec("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]=:bh", {{"bh", number}});
        exec(
            "INSERT INTO [预订包间] ([预订房间类型], [预订房间编号], [宾客姓名], [联系电话], "
            "[预订时间], "
            "[预抵时间], [保留时间], [自动取消], [预订状态], [备注]) VALUES (:lx, :bh, '李女士', "
            "'1', :t, :t, "
            ":h, :zd, '是', '*')",
            {{"lx", kind},
             {"bh", number},
             {"t", held.addSecs(-3600)},
             {"h", held},
             {"zd", autoCancel}});
    }
    QStringList reminderTexts() {
        QStringList out;
        Dataset& ds = dm().ADODS_jstx;
        // Opened and closed on each call, so a test that asks twice sees the rows of that moment.
        // The number is put before the text to check the numbering along with the order.
        ds.open();
        for (ds.first(); !ds.eof(); ds.next()) out << ds.text("序号") + ":" + ds.text("提醒内容");
        ds.close();
        return out;
    }
    FakeReminderWindow window;
};

TEST_F(Tick, ServiceEndsOnlyAfterItsTimeAndFreesTechnicianAndRoom) {
    openTag("KD202612200001", "101", minutesAgo(60));
    exec("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='T002'");
    exec("UPDATE [技师] SET [当前状态]='忙' WHERE [编号]='01'");
    const qint64 item =
        addItem("KD202612200001", "101", "T002包间", 30, minutesAgo(60), "按小时计费");
    addServiceEnd(clock.now(), "01", "T002", item);
    // The model has to hold the tags and rooms before the tick, because the tick also updates the
    // loaded rows; the picture and the counters checked below come from there and not from the
    // database.
    model->loadAll();
    model->refreshPage(BoardPageKind::Rooms);

    // The end must lie strictly in the past. At the very minute it is due nothing happens, and one
    // minute later it fires.
    EXPECT_EQ(TimerTick(*ctx, *model, window).techniciansFreed, 0);  // due exactly now
    clock.advanceMinutes(1);
    EXPECT_EQ(TimerTick(*ctx, *model, window).techniciansFreed, 1);

    EXPECT_EQ(scalar("SELECT [当前状态] FROM [技师] WHERE [编号]='01'").toString(), "闲");
    EXPECT_EQ(itemText(item, "计费方式"), "停止计费");
    EXPECT_EQ(stateOf("T002"), "可供");
    EXPECT_EQ(model->rooms().at(1).picture, 0);
    EXPECT_EQ(model->counters(), (BoardCounters{6, 0, 6, 0, 0}));
    EXPECT_EQ(reminderTexts(), QStringList{"1:T002技师01服务结束"});

    // The reminder was marked as done, so a further tick finds nothing pending although the due
    // time is still in the past.
    EXPECT_EQ(TimerTick(*ctx, *model, window).techniciansFreed, 0);  // fires once
}

TEST_F(Tick, AServiceSettledEarlyLeavesTheRoomAndTechnicianLetAgain) {
    openTag("KD202612200001", "101", minutesAgo(60));
    const qint64 item =
        addItem("KD202612200001", "101", "T002包间", 30, minutesAgo(60), "按小时计费");
    addServiceEnd(clock.now().addSecs(600), "01", "T002", item);
    // settled by another station (its reminder left pending), then room and technician let again
    exec("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [帐单号]='KD202612200001'");
    // With the item gone, the reminder points at nothing. The room number and the technician it
    // also carries must not be used by themselves, since both now belong to the guest with tag
    // 102.
    exec("DELETE FROM [顾客消费] WHERE [帐单号]='KD202612200001'");
    openTag("KD202612200002", "102", minutesAgo(5));
    exec("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]='102;', [人数]=1 WHERE [编号]='T002'");
    addItem("KD202612200002", "102", "T002包间", 30, minutesAgo(5), "按小时计费");
    exec(
        "UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为102:做足疗服务' WHERE "
        "[编号]='01'");
    // One minute past the end that was due after ten, so the old reminder is really looked at.
    clock.advanceMinutes(11);

    EXPECT_EQ(TimerTick(*ctx, *model, window).techniciansFreed, 0);
    EXPECT_EQ(stateOf("T002"), "占用");
    EXPECT_EQ(scalar("SELECT [人数] FROM [手牌房间] WHERE [编号]='T002'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT [当前状态] FROM [技师] WHERE [编号]='01'").toString(), "忙");
    // A reminder for a service that no longer exists is not shown to the staff either.
    EXPECT_EQ(reminderTexts(), QStringList());
}

TEST_F(Tick, AServiceEndingFreesItsTechnicianOnlyWhileStillServingThatTag) {
    openTag("KD202612200001", "101", minutesAgo(60));
    const qint64 item = addItem("KD202612200001", "101", "足疗", 68, minutesAgo(60), "");
    addServiceEnd(clock.now(), "01", "", item);
    // The text names tag 105, while the ending item belongs to 101. The technician is freed on a
    // match of the tag, not just because the number in the reminder fits.
    exec(
        "UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为105:做足疗服务' WHERE "
        "[编号]='01'");  // moved on to another guest meanwhile
    clock.advanceMinutes(1);
    TimerTick(*ctx, *model, window);
    EXPECT_EQ(scalar("SELECT [当前状态] FROM [技师] WHERE [编号]='01'").toString(), "忙");
}

// The service ends while another station is settling its bill: the tick leaves the bill's
// item, technician and room to the settlement and looks again next time, when the bill is
// settled and holds nothing any more.
TEST_F(Tick, AServiceEndingLeavesTheItemOfABillBeingSettledAlone) {
    openTag("KD202612200001", "101", minutesAgo(60));
    exec("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='T002'");
    exec(
        "UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为101:做足疗服务' WHERE "
        "[编号]='01'");
    const qint64 item = addItem("KD202612200001", "101", "T002包间", 30, minutesAgo(60), "");
    addServiceEnd(clock.now(), "01", "T002", item);
    clock.advanceMinutes(1);
    // Counts reminders not yet dealt with. This tells a tick that put the work off, leaving 1,
    // from one that closed it, leaving 0.
    const auto pending = [&] {
        return scalar("SELECT count(*) FROM [技师提醒] WHERE [提醒标志]=0").toInt();
    };
    const QString settle = "UPDATE [顾客开单] SET [结帐标志]=1 WHERE [帐单号]='KD202612200001'";
    if (db().engine() == Engine::PostgreSQL) {
        // On SQLite the settlement's transaction would hold the whole file until it ends.
        auto other = m_db->openAnother();
        other->begin();
        Query lock(*other, QStringLiteral("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='101'") +
                               other->dialect().forUpdate());
        lock.exec();
        // Ends the read so that the connection can run its next statement. The row lock is not
        // affected, as PostgreSQL keeps it until the transaction ends.
        lock.raw().finish();
        EXPECT_EQ(TimerTick(*ctx, *model, window).techniciansFreed, 0);
        // The reminder must stay pending while the bill is locked; marking it as done here would
        // lose the end of the service if the other station rolled back.
        EXPECT_EQ(pending(), 1);
        EXPECT_EQ(itemText(item, "计费方式"), "");
        other->run(settle);
        other->commit();
    } else {
        exec(settle);
    }
    EXPECT_EQ(TimerTick(*ctx, *model, window).techniciansFreed, 0);
    // The bill is settled now, so the reminder is closed without touching the item, the technician
    // or the room. They still show as busy because the statement above sets nothing but the flag
    // of the bill.
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(itemText(item, "计费方式"), "");
    EXPECT_EQ(scalar("SELECT [当前状态] FROM [技师] WHERE [编号]='01'").toString(), "忙");
    EXPECT_EQ(stateOf("T002"), "占用");
}

TEST_F(Tick, RemindersDueTogetherAreNumberedFromOne) {
    // A leftover row numbered 7 from an earlier showing. As the window is closed, it must be
    // cleared away and not continue the count at 8.
    exec("INSERT INTO [即时提醒] ([序号], [提醒时间], [提醒内容]) VALUES (7, 'x', '旧提醒')");
    addRoomReminder(minutesAgo(3), "T001包间到时");
    addRoomReminder(minutesAgo(2), "T003包间到时");
    addRoomReminder(minutesAgo(1), "T004包间到时");
    // Due in ten minutes, so the first tick must pass over it and report 3.
    addRoomReminder(clock.now().addSecs(600), "T005包间到时");

    EXPECT_EQ(TimerTick(*ctx, *model, window).roomReminders, 3);
    EXPECT_EQ(reminderTexts(), QStringList({"1:T001包间到时", "2:T003包间到时", "3:T004包间到时"}));

    clock.advanceMinutes(11);  // the window is still showing: numbering goes on
    TimerTick(*ctx, *model, window);
    EXPECT_EQ(reminderTexts().last(), "4:T005包间到时");
}

// A program left running past midnight: the first tick of the new day rotates the shifts
// once. The schedule day is the server's on PostgreSQL, so the day is moved by the rows.
TEST_F(Tick, TheFirstTickOfANewDayRotatesTheShiftsOnce) {
    exec("UPDATE [技师状态] SET [启用状态]=1, [自动排班]=1");
    const QDate today = technicians::scheduleDay(*ctx);
    // Dates the schedule as already done for today, so that the first tick has nothing to rotate.
    exec("UPDATE [技师排班] SET [排班时间]=:d", {{"d", today}});
    EXPECT_EQ(TimerTick(*ctx, *model, window).shiftsRotated, 0);
    if (db().engine() == Engine::SQLite) {
        // Both branches make the schedule one day old: on SQLite the program's clock moves on, on
        // PostgreSQL the rows move back, because the server's date cannot be set from here.
        clock.set(QDateTime(today.addDays(1), QTime(0, 0, 20)));
    } else {
        exec("UPDATE [技师排班] SET [排班时间]=:d", {{"d", today.addDays(-1)}});
    }
    EXPECT_EQ(TimerTick(*ctx, *model, window).shiftsRotated, 6);
    // The rotation must store the new day along with the shifts; without that, every further tick
    // of the day would move the shifts on again.
    EXPECT_EQ(TimerTick(*ctx, *model, window).shiftsRotated, 0);
    EXPECT_EQ(scalar("SELECT [服务班次] FROM [技师] WHERE [编号]='01'").toString(), "晚班");
}

TEST_F(Tick, LapsedReservationsAreReleasedOnlyWithAutomaticCancellation) {
    addReservation("普通手牌", "110", minutesAgo(1), true);
    // Ten hours past its time, but without automatic cancellation, so it stays reserved however
    // late it gets.
    addReservation("普通手牌", "111", minutesAgo(600), false);
    addReservation("小型包间", "T003", minutesAgo(1), true);
    model->loadAll();  // tag page shown
    const BoardCounters before = model->counters();

    EXPECT_EQ(TimerTick(*ctx, *model, window).reservationsReleased, 2);

    EXPECT_EQ(stateOf("110"), "可供");
    EXPECT_EQ(stateOf("111"), "预订");
    EXPECT_EQ(stateOf("T003"), "可供");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [预订包间] WHERE [预订状态]='否'").toInt(), 2);
    EXPECT_EQ(model->tags().at(model->tags().rowOfNumber("110")).picture, 0);
    EXPECT_EQ(model->rooms().at(model->rooms().rowOfNumber("T003")).picture, 0);
    // Only the tag moves the counters of the tag page.
    EXPECT_EQ(model->counters().free, before.free + 1);
    EXPECT_EQ(model->counters().reserved, before.reserved - 1);
}

TEST_F(Tick, ReleaseLeavesATagTakenInTheMeantime) {
    addReservation("普通手牌", "110", minutesAgo(1), true);
    // The guest has arrived and the tag is in use while its reservation row is still active and
    // lapsed. Freeing the tag may apply to a reserved one alone, or an occupied tag would be
    // offered again.
    openTag("KD202612200001", "110", minutesAgo(5));
    TimerTick(*ctx, *model, window);
    EXPECT_EQ(stateOf("110"), "占用");
}

// A tag whose lapsed reservation ends stays reserved while another reservation of it is
// still active; it is freed once the last one lapses.
TEST_F(Tick, ReleaseLeavesATagAnotherReservationStillHolds) {
    addReservation("普通手牌", "110", minutesAgo(1), true);
    // A negative number of minutes lies ahead: this one is held for another two hours.
    addReservation("普通手牌", "110", minutesAgo(-120), true);  // tonight's guest
    model->loadAll();
    const BoardCounters before = model->counters();
    // The lapsed reservation counts as released although the tag does not change, so the result
    // counts reservations and not freed tags.
    EXPECT_EQ(TimerTick(*ctx, *model, window).reservationsReleased, 1);
    EXPECT_EQ(stateOf("110"), "预订");
    EXPECT_EQ(model->counters().reserved, before.reserved);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [预订包间] WHERE [预订状态]='是'").toInt(), 1);
    clock.set(clock.now().addSecs(3 * 3600));
    EXPECT_EQ(TimerTick(*ctx, *model, window).reservationsReleased, 1);
    EXPECT_EQ(stateOf("110"), "可供");
}

// The repricing on its own thread and connection: written there, reported here; a request
// while one runs is dropped; a failure arrives as the driver's text.
TEST_F(Tick, TheRepricingRunsOnItsOwnThreadAndReportsBack) {
    openTag("KD202612200001", "V01", minutesAgo(60));
    const qint64 item = addItem("KD202612200001", "V01", "包间费", 0, minutesAgo(60), "半小时计费");
    // Takes connection settings and not the open connection, because a Qt database connection may
    // be used only in the thread that created it.
    TimeChargeWorker worker(db().settings());
    QSignalSpy repriced(&worker, &TimeChargeWorker::repriced);
    QSignalSpy failed(&worker, &TimeChargeWorker::failed);

    ASSERT_TRUE(worker.request(clock.now()));
    EXPECT_FALSE(worker.request(clock.now()));
    // The wait runs this thread's event loop, through which a signal from another thread is
    // delivered. Without it the result would not arrive here.
    ASSERT_TRUE(repriced.wait(5000));
    const auto r = repriced.at(0).at(0).value<RefreshResult>();
    EXPECT_EQ(r.itemsChanged, 1);
    EXPECT_EQ(r.tags, (QVector<QPair<QString, QString>>{{"KD202612200001", "V01"}}));
    EXPECT_EQ(itemValue(item, "消费金额"), 40);
    EXPECT_EQ(billTotal("KD202612200001", "V01"), 40);
    EXPECT_FALSE(worker.busy());
    EXPECT_EQ(failed.size(), 0);

    // Spoils the setting of each engine, the file path and the database name, so the same lines
    // work whichever one the tests run on.
    ConnectionSettings gone = db().settings();
    gone.sqlitePath += ".missing";
    gone.database += "_missing";
    TimeChargeWorker broken(gone);
    QSignalSpy brokenFailed(&broken, &TimeChargeWorker::failed);
    ASSERT_TRUE(broken.request(clock.now()));
    ASSERT_TRUE(brokenFailed.wait(15000));
    EXPECT_FALSE(brokenFailed.at(0).at(0).toString().isEmpty());
    // The worker must be free again after a failure as well, otherwise its later requests would be
    // refused as if one were still running.
    EXPECT_FALSE(broken.busy());
}

// Most ticks have nothing to do on the window's thread: one read says so. Each job found due
// still runs, once.
TEST_F(Tick, ATickWithNothingDueReadsOnceAndWritesNothing) {
    class Counting final : public StatementObserver {
    public:
        void sent(const QString&) override { ++statements; }
        void transactionBegun() override { ++transactions; }
        int statements = 0, transactions = 0;
    } seen;
    // A pending row that is not due yet: the single read must look at the time, not just at
    // whether there are rows.
    addRoomReminder(clock.now().addSecs(600), "T005包间到时");
    RunTickJobs(*ctx, *model, window, clock.now());  // a server prepares the read once
    db().setObserver(&seen);
    RunTickJobs(*ctx, *model, window, clock.now());
    db().setObserver(nullptr);
    EXPECT_EQ(seen.statements, 1);
    EXPECT_EQ(seen.transactions, 0);
    // Finding out what is due runs nothing. The reminder is due at 600 seconds, so asking for 601
    // answers true, and it is still there for the run below.
    EXPECT_EQ(FindTickJobsDue(db(), clock.now().addSecs(601), clock.today()).roomReminders, true);
    clock.advanceMinutes(11);
    EXPECT_EQ(RunTickJobs(*ctx, *model, window, clock.now()).roomReminders, 1);
    EXPECT_EQ(FindTickJobsDue(db(), clock.now(), clock.today()).roomReminders, false);
}

class Birthdays : public BoardTest {
protected:
    // Takes a QVariant so that a member can be stored without a birthday. Inside, the helper needs
    // its namespace in front, since the plain name would find this method itself.
    void addMember(const QString& no, const QVariant& birthday) {
        test::addMember(db(), {{"会员编号", no},
                               {"会员姓名", QString("会员" + no)},
                               {"会员卡类型", QString("折扣卡")},
                               {"生日", birthday},
                               {"电话", QString("138")},
                               {"会员等级", QString("普通会员")}});
    }
    QStringList listed() {
        QStringList out;
        Query q(db(), "SELECT [会员编号] FROM [生日提醒] ORDER BY [_seq]");
        q.exec();
        while (q.next()) out << q.value(0).toString();
        return out;
    }
};

// Both ends of the range count: with 3 days ahead, the 20th to the 23rd are listed and the 24th is
// not. Yesterday's birthday has its next date 364 days away, and a member without a birthday must
// be passed over.
TEST_F(Birthdays, ListsTodayUpToTheDaysAhead) {
    // Today is 2026-12-20 and the reminder looks 3 days ahead.
    addMember("M1", QDate(1990, 12, 20));  // today
    addMember("M2", QDate(1985, 12, 23));  // 3 days ahead
    addMember("M3", QDate(1985, 12, 24));  // 4 days ahead
    addMember("M4", QDate(1992, 12, 19));  // yesterday
    addMember("M5", QDate(1992, 1, 2));    // next January, 13 days ahead
    addMember("M6", QVariant());           // no birthday

    EXPECT_TRUE(RemindBirthdays(*ctx));
    EXPECT_EQ(listed(), QStringList({"M1", "M2"}));
}

struct NextBirthdayCase {
    const char* name;
    QDate birthday, today, next;
};
class NextBirthday : public ::testing::TestWithParam<NextBirthdayCase> {};

// Gives the next date on or after today on which the birthday falls, so today itself counts. The
// date function needs no database, which is why this suite does without the board fixture.
TEST_P(NextBirthday, LooksAcrossTheYearEnd) {
    EXPECT_EQ(nextBirthday(GetParam().birthday, GetParam().today), GetParam().next);
}

// A birthday on 29 February is kept on the 28th in a common year: seen from 1 February 2027 it
// falls on the 28th, from 1 February 2028 on the 29th. In December 2026 that year's date has
// passed, so the answer is 28 February 2027.
INSTANTIATE_TEST_SUITE_P(
    Dates, NextBirthday,
    ::testing::Values(
        NextBirthdayCase{"Today", {1990, 12, 28}, {2026, 12, 28}, {2026, 12, 28}},
        NextBirthdayCase{"NextJanuary", {1990, 1, 2}, {2026, 12, 28}, {2027, 1, 2}},
        NextBirthdayCase{"PassedThisYear", {1990, 3, 1}, {2026, 12, 28}, {2027, 3, 1}},
        NextBirthdayCase{"LeapDayInACommonYear", {2000, 2, 29}, {2027, 2, 1}, {2027, 2, 28}},
        NextBirthdayCase{"LeapDayInALeapYear", {2000, 2, 29}, {2028, 2, 1}, {2028, 2, 29}},
        NextBirthdayCase{"LeapDayPassedInDecember", {2000, 2, 29}, {2026, 12, 28}, {2027, 2, 28}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Birthdays, AreAnnouncedAcrossTheNewYearAndOnTheTwentyEighthInACommonYear) {
    // Seven days from 28 December reach to 4 January. That takes in 2 January and leaves out the
    // 5th, although both dates are earlier in the calendar year than today.
    exec("UPDATE [会员设置] SET [生日提醒]=7");
    clock.set(QDateTime(QDate(2026, 12, 28), QTime(9, 0)));
    addMember("M1", QDate(1990, 1, 2));  // 5 days ahead, next year
    addMember("M2", QDate(1990, 1, 5));  // 8 days ahead
    EXPECT_TRUE(RemindBirthdays(*ctx));
    EXPECT_EQ(listed(), QStringList({"M1"}));

    clock.set(QDateTime(QDate(2027, 2, 27), QTime(9, 0)));
    addMember("M3", QDate(2000, 2, 29));  // on 28 February in a common year
    EXPECT_TRUE(RemindBirthdays(*ctx));
    // The second run lists M3 alone, so the list is built anew each time and does not keep M1 from
    // the run in December.
    EXPECT_EQ(listed(), QStringList({"M3"}));
}

TEST_F(Birthdays, SwitchedOffOrClosedUntickedRemindsNoMore) {
    addMember("M1", QDate(1990, 12, 20));
    SaveBirthdayChoice(*ctx, false);
    // M1 has a birthday today, so false can come from nothing but the saved choice. Saving true
    // afterwards brings the reminder back for the same member.
    EXPECT_FALSE(RemindBirthdays(*ctx));
    SaveBirthdayChoice(*ctx, true);
    EXPECT_TRUE(RemindBirthdays(*ctx));
}

}  // namespace
