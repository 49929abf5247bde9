#pragma once

#include "app/BoardChanges.h"
#include "board/TimeCharge.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lanxi {

struct Context;
class BoardModel;
class Connection;

// The reminder window as the periodic refresh sees it.
class ReminderView {
public:
    virtual ~ReminderView() = default;
    virtual bool isShowing() const = 0;
    // The rows of 即时提醒 changed: lay out the grid and slide the window in.
    virtual void present() = 0;
};

// Adds one reminder to 即时提醒 (numbered on from the rows shown, or alone as 1 when the
// window was hidden) and presents the window.
void ShowReminder(Context& ctx, ReminderView& view, const QString& timeText, const QString& text);

// A reminder for the reminder window: its time text and its text.
struct Reminder {
    QString timeText, text;
    bool operator==(const Reminder&) const = default;
};

// Technicians whose service time is over, freed with their room: the reminders to show and
// the rooms freed.
struct ServicesEnded {
    int count = 0;
    BoardChanges board;
    QVector<Reminder> reminders;
};

// Reservations held past their time and released, and their tags and rooms freed (a place
// taken in the meantime keeps its state).
struct ReservationsReleased {
    int count = 0;
    BoardChanges board;
};

// The jobs of the 30-second refresh. Each runs inside the caller's transaction, at now, and
// returns what it changed; none touches the board or the reminder window.
// Technicians whose service in a room is over: freed, the room's charge stopped, the room
// freed. A row another station handled first, or whose bill another station is working on
// right now, is left alone.
ServicesEnded EndFinishedServices(Connection& db, const QDateTime& now);
// Room-time reminders that are due, each marked as given.
QVector<Reminder> DueRoomReminders(Connection& db, const QDateTime& now);
// Reservations with automatic cancellation held past their time: ended, and their tag or
// room freed while still reserved.
ReservationsReleased ReleaseLapsedReservations(Connection& db, const QDateTime& now);

// Which jobs of the refresh have anything to do at now: technicians' services over,
// room-time reminders due, reservations to release, shifts of a past day to rotate (today is
// this station's day; a server's own day counts where there is one).
struct TickJobsDue {
    bool services = false, roomReminders = false, reservations = false, shifts = false;
};
TickJobsDue FindTickJobsDue(Connection& db, const QDateTime& now, const QDate& today);

struct TickResult {
    int techniciansFreed = 0;
    int roomReminders = 0;
    int reservationsReleased = 0;
    int shiftsRotated = 0;
    RefreshResult charges;
};

// The refresh without the repricing: the shift rotation of a new day, technicians whose
// service time is over, room-time reminders and reservations held past their time, each one
// action, run only when FindTickJobsDue finds it has anything to do; the board and the
// reminder window follow. (The board window reprices on a
// connection of its own, see TimeChargeWorker.)
TickResult RunTickJobs(Context& ctx, BoardModel& board, ReminderView& view, const QDateTime& now);

// One tick of the 30-second timer in this thread: the time charges, then RunTickJobs.
TickResult TimerTick(Context& ctx, BoardModel& board, ReminderView& view);

// The first birthday on or after today (looking across the year end; 29 February falls on
// 28 February in a common year).
QDate nextBirthday(const QDate& birthday, const QDate& today);

// Fills 生日提醒 with the members whose next birthday is today or up to the set number of
// days ahead; true when the birthday window is to be shown.
bool RemindBirthdays(Context& ctx);
// "关闭" of the birthday window: whether to remind at the following logins.
void SaveBirthdayChoice(Context& ctx, bool remindEachRun);

}  // namespace lanxi
