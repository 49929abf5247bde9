#pragma once

#include "app/Context.h"
#include "bills/TimeCharges.h"
#include "bills/xzjsLogic.h"

#include <functional>
#include <optional>

namespace lanxi::bills {

// The tag whose consumption the window books.
struct ConsumptionTarget {
    QString tag;
    QString bill;
};

// The tool button "增加消费", the tag pop-up and a double click on an occupied tag. Also
// empties the items-added-this-visit list.
std::optional<ConsumptionTarget> prepareConsumption(const Context& ctx, bool roomPageShown,
                                                    const QString& caption);

// The item picked in the list or the tree.
struct PickedItem {
    QString code;
    QString name;
    double unitPrice = 0;
};

// The catalog tree of the window: every goods category in its order, each with its goods
// by code.
struct CatalogCategory {
    QString name;
    QVector<PickedItem> goods;
};
QVector<CatalogCategory> catalogTree(const Context& ctx);

// A tree leaf's label: code ":" name " ￥" price.
QString leafLabel(const QString& code, const QString& name, double price);
// Reads a leaf back; nothing for labels without "￥" (categories, the root).
std::optional<PickedItem> parseLeaf(const QString& label);
// A room item ("T001包间" of a room type) is priced by its type's hourly rate when it has one.
PickedItem withRoomPrice(const Context& ctx, const QString& category, PickedItem item);

// The technician window in booking mode: returns the choice, or nothing when cancelled.
using TechnicianChooser = std::function<std::optional<TechnicianChoice>(const ServiceContext&)>;

// "加单". True when the item was booked.
bool AddItem(const Context& ctx, const ConsumptionTarget& target,
             const std::optional<PickedItem>& item, const QString& quantityText,
             const TechnicianChooser& chooseTechnician, const TimeCharges& charges = {});

// The question asked before booking more of a stocked goods item than its stock less what
// the open bills have booked of it.
QString stockQuestion(double stock, double booked);

// "赠单" on the bill grid's row (its 编号; 0 when the grid is empty).
bool GiveItemFree(const Context& ctx, const ConsumptionTarget& target, qint64 itemId);

// "打印": whether there is anything added this visit to print (tells the operator if not).
bool ticketHasRows(const Context& ctx);

// Reads a typed quantity; nothing (after a message) for an empty field or text that is not a
// quantity the front desk can book.
std::optional<double> parseQuantity(const Context& ctx, const QString& text, double unitPrice);

}  // namespace lanxi::bills
