#pragma once

#include "board/BoardModel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace lanxi {

struct Context;
class TkavoDMForm;

// What the left panel shows for the selected entry, and which items the grid lists.
struct EntryDetails {
    QString heading;     // Label1
    QString rule;        // Label11
    QString opened;      // Label12
    QString used;        // Label13
    QString value14;     // Label14: deposit (tag) / amount due (room)
    QString value15;     // Label15: amount due (tag) / guests (room)
    QString itemsTitle;  // Panel12
    QString billNumber;  // the items grid: bill and tag; empty for an empty grid
    QString tag;
};

// The captions of the left panel for a page (before a selection).
struct PageCaptions {
    QString heading;  // Label1
    QString title5;   // Label5
    QString title6;   // Label6
    QString status;   // Label7
    QString total;    // Label30
};
PageCaptions CaptionsOf(BoardPageKind page);

// The kind lists of the filters: "显示全部" and every 房间类型 of the nature.
QStringList KindFilterTexts(TkavoDMForm& dm, const QString& nature);

// "30分钟10元", the billing type itself ("按全天计费"), or "不计费".
QString BillingRuleText(TkavoDMForm& dm, const QString& kind, const QString& nature);
// "1小时5分".
QString TimeUsedText(qint64 minutes);

EntryDetails ShowTagDetails(TkavoDMForm& dm, const QDateTime& now, const QString& caption);
EntryDetails ShowRoomDetails(TkavoDMForm& dm, const QDateTime& now, const QString& caption);

// Opens ADOQ_xfxm on one tag of one bill, or empty when billNumber is empty.
void OpenItemsGrid(TkavoDMForm& dm, const QString& billNumber, const QString& tag);

// Quick find on a page: the row found, or -1 after telling the operator.
int QuickFind(Context& ctx, const BoardPage& page, const QString& typed);

// What a double-click asks the main window to open.
enum class OpenTarget { Nothing, CheckIn, AddConsumption, RoomOpening, StatusWindow };
struct OpenRequest {
    OpenTarget target = OpenTarget::Nothing;
    QString kind;
    QString number;
    QString state;
};
OpenRequest OpenFromTag(Context& ctx, const QString& caption);
OpenRequest OpenFromRoom(Context& ctx, const QString& caption);

// The question before opening a reserved tag or room; true for OK.
bool ConfirmReservedOpening(Context& ctx, const QString& kind, const QString& number);

// Main window creation: both boards and the tag counters, the reminders emptied, the shift
// rotation and a first refresh of the time charges.
void CreateBoard(Context& ctx, BoardModel& model);

// The daily rotation of the technicians' shifts, run once when the main window is made.
void RotateShiftsAtStart(Context& ctx);

// "您确定退出本系统吗？"; true to leave.
bool ConfirmLeaveSystem(Context& ctx);

}  // namespace lanxi
