#pragma once

#include "db/Money.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace lanxi {

class Connection;

// What one action takes from the stock of the stocked goods (进货标记 是), each goods once by
// the sum of its quantities. write() lowers the stock in one statement that holds the goods in
// the order of their key, whatever the order they were added in: two stations selling or
// exchanging the same goods at once take them in one order and never wait for each other in
// a circle.
class StockTaken {
public:
    // How the goods are named: a settlement's lines name them, an exchange's rows code them.
    enum class Key { Name, Code };

    explicit StockTaken(Key key) : m_key(key) {}

    // A quantity in hundredths, as Cents counts them (a line's quantity may have decimals).
    void add(const QString& goods, Cents quantity);
    bool isEmpty() const { return m_goods.isEmpty(); }
    // Inside the action's transaction.
    void write(Connection& db) const;

private:
    Key m_key;
    QStringList m_goods;  // in the order first added
    QHash<QString, Cents> m_quantity;
};

}  // namespace lanxi
