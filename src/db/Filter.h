#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace lanxi {

// A condition that narrows an open dataset in memory. Built from typed values, never from
// typed text pasted into an expression: like() takes "*" only at either end, everything
// between matches literally. Date-time bounds compare in the stored form
// "yyyy-mm-dd hh:nn:ss".
class Filter {
public:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Like, And, Or };

    Filter() = default;  // matches every row
    static Filter eq(const QString& column, const QVariant& value);
    static Filter ne(const QString& column, const QVariant& value);
    static Filter lt(const QString& column, const QVariant& value);
    static Filter le(const QString& column, const QVariant& value);
    static Filter gt(const QString& column, const QVariant& value);
    static Filter ge(const QString& column, const QVariant& value);
    static Filter like(const QString& column, const QString& pattern);
    // "*text*": rows whose column contains text literally.
    static Filter contains(const QString& column, const QString& text);

    Filter operator&&(const Filter& other) const;
    Filter operator||(const Filter& other) const;

    bool isEmpty() const { return !m_node; }
    // column(name) gives the row's value of a column.
    bool matches(const std::function<QVariant(const QString&)>& column) const;

private:
    struct Node {
        Op op;
        QString column;
        QVariant value;
        std::shared_ptr<const Node> left, right;
    };
    static Filter leaf(Op op, const QString& column, const QVariant& value);
    static bool eval(const Node& n, const std::function<QVariant(const QString&)>& column);
    std::shared_ptr<const Node> m_node;
};

// Compares a stored value with a filter value: numbers numerically, everything else as the
// stored text. Returns <0, 0, >0.
int compareStored(const QVariant& stored, const QVariant& value);

}  // namespace lanxi
