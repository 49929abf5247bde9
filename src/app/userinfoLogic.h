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
// Returns false when the database refused (the operator has been told).
bool saveVenueInfo(const Context& ctx, const VenueInfo& info);

// The main window's title and status-bar panels.
QString mainWindowTitle(const QString& venueName);
QString venuePanelText(const QString& venueName);
QString operatorPanelText(const QString& currentOperator);

}  // namespace lanxi
