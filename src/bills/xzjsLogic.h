#pragma once

#include "app/Context.h"

#include <optional>

namespace lanxi::bills {

// What the technician window is opened for.
struct ServiceContext {
    QString tag;
    QString category;  // 项目类别; the room type in change mode
    QString itemCode;  // 项目编码; the room number in change mode
    QString bill;
    QString billing;  // the item's 计费方式
    double quantity = 1;
    double unitPrice = 0;
    QString itemName;
    bool changeMode = false;
};

// What the operator chose.
struct TechnicianChoice {
    QString technician;    // 编号
    bool rotation = true;  // "轮单"; false for "点单"
    QString minutesText = QStringLiteral("0");
    bool stopAtTime = false;
};

// Opens the on-shift list (ADOQ_xzfws) for now.
void openOnShiftList(const Context& ctx);
// The list's search: 编号 or 姓名 containing the text; empty shows everyone.
void filterOnShiftList(const Context& ctx, const QString& text);

inline const QString technicianRefusedMessage =
    QStringLiteral("此技师处于非服务状态，不能选择此技师！");

// Whether the technician may take this service now; tells the operator when not.
bool technicianAvailable(const Context& ctx, const ServiceContext& service,
                         const QString& technician);

// The writes of a confirmed choice, inside the caller's action: in booking mode the item
// (returned 编号), in both modes the commission, the reminder and the busy state. Nothing
// (after a message) when the technician was taken or the timer is wrong; the caller rolls back.
// billHeld: the caller's action already holds the open bill (and has found it open).
std::optional<qint64> assignTechnician(const Context& ctx, const ServiceContext& service,
                                       const TechnicianChoice& choice, bool billHeld = false);

// The confirm of the window in change mode: one action around assignTechnician.
bool AssignTechnician(const Context& ctx, const ServiceContext& service,
                      const TechnicianChoice& choice);

// The room pop-up "换服务生": checks the room and finds its charge item.
std::optional<ServiceContext> prepareChangeMode(const Context& ctx, const QString& caption);

// The tag a busy technician serves, read from 当前服务对象 ("正在为12:做足疗服务" → "12").
QString servedTag(const QString& serving);

}  // namespace lanxi::bills
