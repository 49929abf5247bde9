#pragma once

#include "app/Context.h"

#include <optional>

namespace lanxi::settings {

// One hourly tariff of 钟点计费 as the window shows it: the two opening lines in the order
// typed, then the charge per unit.
struct Tariff {
    QString name;                            // 包厢计费类型, fixed once created
    QString minutes1 = QStringLiteral("1");  // "1.开单点单后" … "分钟内按"
    double fee1 = 0;
    QString minutes2 = QStringLiteral("1");  // "2.开单点单后" …
    double fee2 = 0;
    QString unit = QStringLiteral("1");   // 计费单位(分钟)
    double unitPrice = 0;                 // 单位价格(元)
    QString slice = QStringLiteral("1");  // 计费时间片(分钟)
    double cap = 0;                       // 最高消费, 0 = no cap
    bool bySlice = false;  // "按最小计费单位计费", else "按一个计费单位计费"
};

// The stored tariff (longer band first), or nothing.
std::optional<Tariff> readTariff(const Context& ctx, const QString& name);

// "开单点单" + the longer opening band + "分钟后的计费方式".
QString tariffGroupTitle(const QString& minutes1, const QString& minutes2);
// A minute box that became empty or "0" reads "1".
QString atLeastOneMinute(const QString& typed);

// Saves a new or changed tariff; false when refused (the operator was told why).
bool saveTariff(const Context& ctx, const Tariff& tariff, bool isNew);
// Deletes a tariff after asking; refused while a room type, a goods item or an open item
// names it.
bool deleteTariff(const Context& ctx, const QString& name);

}  // namespace lanxi::settings
