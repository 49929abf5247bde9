/*
 * Builds conditions on columns and tests them against one row at a time. A filter is a tree of
 * constant nodes, with comparisons as leaves and And/Or above them; combining two filters shares
 * their nodes instead of copying them. The caller supplies a function that returns a column's
 * value, so the tree knows nothing of where rows are kept. A filter without a node lets every row
 * through.
 */
#include "db/Filter.h"

#include "db/Kind.h"

namespace lanxi {

namespace {
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}
}  // namespace

// The type of the converted value chooses the comparison. Against the number 9 a stored text "10"
// is compared as a number and is greater; if both are text, "10" sorts before "9". Null counts as
// 0 against a number, and stored text that is no number falls back to comparing as text.
int compareStored(const QVariant& stored, const QVariant& value) {
    const QVariant v = toStorage(value);
    if (isNumber(v)) {
        bool ok = false;
        const double a = stored.toDouble(&ok);
        const double b = v.toDouble();
        if (ok || stored.isNull()) return a < b ? -1 : (a > b ? 1 : 0);
    }
    return QString::compare(stored.toString(), v.toString(), Qt::CaseSensitive);
}

Filter Filter::leaf(Op op, const QString& column, const QVariant& value) {
    Filter f;
    f.m_node = std::make_shared<const Node>(Node{op, column, value, nullptr, nullptr});
    return f;
}

Filter Filter::eq(const QString& c, const QVariant& v) {
    return leaf(Op::Eq, c, v);
}
Filter Filter::ne(const QString& c, const QVariant& v) {
    return leaf(Op::Ne, c, v);
}
Filter Filter::lt(const QString& c, const QVariant& v) {
    return leaf(Op::Lt, c, v);
}
Filter Filter::le(const QString& c, const QVariant& v) {
    return leaf(Op::Le, c, v);
}
Filter Filter::gt(const QString& c, const QVariant& v) {
    return leaf(Op::Gt, c, v);
}
Filter Filter::ge(const QString& c, const QVariant& v) {
    return leaf(Op::Ge, c, v);
}
Filter Filter::like(const QString& c, const QString& p) {
    return leaf(Op::Like, c, p);
}

Filter Filter::contains(const QString& column, const QString& text) {
    // Only one star at each end is special to eval(), so a star inside the text is searched for
    // literally.
    return like(column, QLatin1Char('*') + text + QLatin1Char('*'));
}

Filter Filter::operator&&(const Filter& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    Filter f;
    f.m_node = std::make_shared<const Node>(Node{Op::And, {}, {}, m_node, o.m_node});
    return f;
}

Filter Filter::operator||(const Filter& o) const {
    // An empty side accepts every row, so the whole OR does too.
    if (isEmpty() || o.isEmpty()) return Filter();
    Filter f;
    f.m_node = std::make_shared<const Node>(Node{Op::Or, {}, {}, m_node, o.m_node});
    return f;
}

bool Filter::matches(const std::function<QVariant(const QString&)>& column) const {
    return !m_node || eval(*m_node, column);
}

bool Filter::eval(const Node& n, const std::function<QVariant(const QString&)>& column) {
    switch (n.op) {
        case Op::And:
            // Both children exist, because the operators build a node only from two filters that
            // are not empty.
            return eval(*n.left, column) && eval(*n.right, column);
        case Op::Or:
            return eval(*n.left, column) || eval(*n.right, column);
        case Op::Like: {
            // "ab*" tests the start, "*ab" the end, "*ab*" any place and "ab" equality, all
            // case-sensitive. A lone "*" leaves an empty ending, which every text has.
            QString p = n.value.toString();
            const bool any1 = p.startsWith(QLatin1Char('*'));
            if (any1) p.remove(0, 1);
            const bool any2 = p.endsWith(QLatin1Char('*'));
            if (any2) p.chop(1);
            const QString s = column(n.column).toString();
            if (any1 && any2) return s.contains(p);
            if (any1) return s.endsWith(p);
            if (any2) return s.startsWith(p);
            return s == p;
        }
        default:
            break;
    }
    const int c = compareStored(column(n.column), n.value);
    switch (n.op) {
        case Op::Eq:
            return c == 0;
        case Op::Ne:
            return c != 0;
        case Op::Lt:
            return c < 0;
        case Op::Le:
            return c <= 0;
        case Op::Gt:
            return c > 0;
        case Op::Ge:
            return c >= 0;
        default:
            return false;
    }
}

}  // namespace lanxi
