#pragma once

#include "app/Context.h"
#include "settings/SettingsRow.h"

#include <QStringList>
#include <optional>

namespace lanxi::settings {

// The message when another station saved a settings page after this one read it.
QString changedElsewhere();

// Page 3: 技师状态.
struct TechnicianSwitches {
    bool enabled = false;     // 启用状态 "启用服务生状态"
    bool autoShifts = false;  // 自动排班
    bool sameGuest = false;   // 连续服务
};
// Page 4: 会员设置, the edit boxes as typed.
struct MemberSwitches {
    bool points = false;    // 启用积分
    QString pointsBase;     // 消费积分: yuan per point
    bool ratioOn = false;   // 启用比例
    QString ratio;          // 折对比例
    bool reminder = false;  // 启用提醒
    QString days;           // 生日提醒
};
// Page 5: 消费设置.
struct CheckoutRules {
    bool truncate = false, roundHalfEven = false;
    bool wholeHouse = false;
    QString wholeHouseRatio;
    bool amountDiscount = false;
    QString discountFrom, discountRatio;
    bool discountMembers = false, discountOthers = false;
    bool reduction = false;
    QString reductionFrom, reductionAmount;
    bool reductionMembers = false, reductionOthers = false;
    bool schemes = false;
    bool freeRatio = false;
};
// Page 5, "全天计费".
struct FullDayRules {
    QString newDay, halfDay, fullDay;  // hh:nn:ss
    QString grace;                     // minutes
    bool shortIsDay = false;           // 不足一天计费
    QString hoursToDay;                // 小时转全天, 0 = off
    QString timeToDay;                 // 时间转全天, "00:00:00" = off
};

// A page as read: its values and the row they came from (compared at the save).
template <typename T>
struct Read {
    T values;
    SettingsRow row;
};

Read<TechnicianSwitches> readTechnicianSwitches(const Context& ctx);
Read<MemberSwitches> readMemberSwitches(const Context& ctx);
Read<CheckoutRules> readCheckoutRules(const Context& ctx);
Read<FullDayRules> readFullDayRules(const Context& ctx);

// Each save checks the values, then writes them only while the row still holds what this
// window read. Outcome: saved, refused (a bad value; `field` names the box to focus), or
// changed elsewhere (the window shows the page again from `reread`).
enum class SaveOutcome { Saved, Refused, ChangedElsewhere, Failed };
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString field;  // the faulty box's column
};

// Saving with "启用服务生状态" cleared also frees every technician.
SaveResult saveTechnicianSwitches(const Context& ctx, const SettingsRow& read,
                                  const TechnicianSwitches& values);
SaveResult saveMemberSwitches(const Context& ctx, const SettingsRow& read,
                              const MemberSwitches& values);
SaveResult saveCheckoutRules(const Context& ctx, const SettingsRow& read,
                             const CheckoutRules& values);
SaveResult saveFullDayRules(const Context& ctx, const SettingsRow& read,
                            const FullDayRules& values);

// The filter lists: "所有包间"/"所有项目"/"所有技师" followed by the names.
QStringList roomTypeFilterChoices(const Context& ctx);
QStringList categoryFilterChoices(const Context& ctx);
QStringList technicianTypeFilterChoices(const Context& ctx);

// Deletions of the settings window, each after "您确定删除本记录吗？" and checked inside
// the deleting action.
bool deleteShift(const Context& ctx, const QString& shift);
bool deleteTechnician(const Context& ctx, const QString& number);  // refused while busy
bool deleteMemberLevel(const Context& ctx, const QString& level);  // refused while held
bool deleteScheme(const Context& ctx, const QString& scheme);      // with its items

// Technician types, typed in their grid: added, renamed (technicians and commission rules
// follow the new name) and deleted (refused while a technician or rule has the type).
bool addTechnicianType(const Context& ctx, const QString& name);
bool renameTechnicianType(const Context& ctx, qint64 id, const QString& name);
bool deleteTechnicianType(const Context& ctx, qint64 id);

}  // namespace lanxi::settings
