#pragma once

#include "app/Context.h"
#include "app/Period.h"

#include <QStringList>

namespace lanxi {

// "选择查询条件：" of the two pages, and "结帐状态：" of the page of guests who have left.
QStringList inVenueKeys();  // "按手牌号", "按消费项目"
QStringList leftKeys();     // "按结帐单号", "按消费项目"
QStringList leftStates();  // "离店宾客", "结帐宾客", "挂帐宾客", "免费宾客", "退单宾客"

// The guests' consumption ("宾客消费明细"): the open bills' items (ADODS_zdxf) and the
// settled lines of a period (ADODS_ldxf) with their bill's state.
class TbkxfmxLogic {
public:
    explicit TbkxfmxLogic(const Context& ctx);

    // Page "在店宾客消费明细": every open item, narrowed by tag (key 0) or item (key 1).
    void queryInVenue(int key, const QString& keyword);
    // Page "离店宾客消费明细": the lines booked in the period, of the chosen state (index into
    // leftStates()), whose bill number (key 0) or item (key 1) contains the keyword.
    bool queryLeft(const Period& period, int state, int key, const QString& keyword);
    void refreshInVenue();
    void close();

private:
    Context m_ctx;
};

}  // namespace lanxi
