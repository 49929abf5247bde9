#pragma once

#include <QDate>
#include <QString>

namespace lanxi {

struct Context;
class BoardModel;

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

struct TickResult {
    int techniciansFreed = 0;
    int roomReminders = 0;
    int reservationsReleased = 0;
    int shiftsRotated = 0;
};

// One tick of the 30-second timer: the shift rotation of a new day, time charges, technicians whose service time is over,
// room-time reminders, and reservations held past their time.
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
