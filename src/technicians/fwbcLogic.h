#pragma once

#include "app/Context.h"

namespace lanxi::technicians {

// Which field a refused entry puts the focus on.
enum class EntryField { None, Name, Start, End };

inline const QString badShiftTimeMessage =
    QStringLiteral("服务时间不正确，请按“时:分:秒”输入，如08:30:00！");
inline const QString sameShiftTimesMessage = QStringLiteral("服务时间的开始和结束不能相同！");

// A shift's start and end as typed ("hh:nn:ss", 00:00:00 to 23:59:59). A blank or unreadable
// time, or a start equal to the end, is refused with a message; an end before the start is a
// shift over midnight.
EntryField checkShiftTimes(Prompter& prompter, const QString& start, const QString& end);

// What the shift window (服务班次) holds.
struct ShiftEntry {
    bool isNew = true;
    QString name;
    QString start = QStringLiteral("00:00:00");
    QString end = QStringLiteral("23:59:59");
    bool noRotation = false;  // "此班次不参与自动轮班"
};

// "确定": checks the entry and writes the shift in one action. Returns EntryField::None when
// saved, otherwise the field to correct (the operator was told why).
EntryField SaveShift(const Context& ctx, const ShiftEntry& entry);

// The settings page's "删除班次". Technicians on it keep their hours until assigned again.
bool DeleteShift(const Context& ctx, const QString& name);

// A stored shift, for editing.
std::optional<ShiftEntry> readShift(const Context& ctx, const QString& name);

}  // namespace lanxi::technicians
