#pragma once

#include "app/Context.h"

namespace lanxi {

// The single row of 用户信息: the venue using the program.
struct VenueInfo {
    QString name;  // 用户名称, shown in the main window's title and status bar
    QString address;
    QString phone;
    QString postcode;
    QString email;
};

VenueInfo readVenueInfo(TkavoDMForm& dm);
// Saves the trimmed texts (empty ones too) and makes the name the session's venue name.
// Only the super user saves: anyone else is told that nothing was saved. Returns false when
// nothing was saved (the operator has been told).
inline const QString venueNotSaved =
    QStringLiteral("只有超级用户才能修改用户信息，本次没有保存任何改动。");
// Whether the operator may change the venue's details.
bool mayEditVenueInfo(const Context& ctx);
bool saveVenueInfo(const Context& ctx, const VenueInfo& info);

// The main window's title and status-bar panels.
QString mainWindowTitle(const QString& venueName);
QString venuePanelText(const QString& venueName);
QString operatorPanelText(const QString& currentOperator);

}  // namespace lanxi
