/*
 * Turns the members, goods or technicians table into export data, either as finished text records
 * or as a SELECT with column descriptions for a sheet. Both ways start from the same Source, which
 * names the table, its sort column and the form of each column, and both take their captions from
 * importFields by position. exportRecords runs its query and formats each value in valueText,
 * while sheetSelect runs nothing and puts the day and yes/no conversions into the SQL itself. A
 * change to a column's form therefore has to be made in both.
 */
#include "transfer/Export.h"

#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi::transfer {

namespace {
// Decides how a stored value is written out, and what stands in for a null.
enum class Form { Text, Money, Whole, Number, Day, YesNo };

// Table and column names are kept bare; the queries below add the square brackets.
struct Source {
    QString table;
    QString order;
    QVector<std::pair<QString, Form>> columns;  // in the order of importFields(), no password
};

// The descriptions are static, built on first use, so the returned reference stays valid for the
// rest of the program.
const Source& sourceOf(ImportKind kind) {
    static const Source members{QStringLiteral("会员信息"),
                                QStringLiteral("会员编号"),
                                {{QStringLiteral("会员编号"), Form::Text},
                                 {QStringLiteral("会员姓名"), Form::Text},
                                 {QStringLiteral("性别"), Form::Text},
                                 {QStringLiteral("会员卡类型"), Form::Text},
                                 {QStringLiteral("会员等级"), Form::Text},
                                 {QStringLiteral("储值卡余额"), Form::Money},
                                 {QStringLiteral("当前积分"), Form::Whole},
                                 {QStringLiteral("累计消费金额"), Form::Money},
                                 {QStringLiteral("电话"), Form::Text},
                                 {QStringLiteral("生日"), Form::Day},
                                 {QStringLiteral("登记日期"), Form::Day},
                                 {QStringLiteral("有效日期"), Form::Day},
                                 {QStringLiteral("永久会员"), Form::YesNo},
                                 {QStringLiteral("当前状态"), Form::Text},
                                 {QStringLiteral("储值卡打折"), Form::YesNo},
                                 {QStringLiteral("消费积分"), Form::YesNo},
                                 {QStringLiteral("备注"), Form::Text}}};
    static const Source goods{QStringLiteral("商品信息"),
                              QStringLiteral("项目编码"),
                              {{QStringLiteral("项目编码"), Form::Text},
                               {QStringLiteral("项目名称"), Form::Text},
                               {QStringLiteral("项目类别"), Form::Text},
                               {QStringLiteral("单位"), Form::Text},
                               {QStringLiteral("预设单价"), Form::Money},
                               {QStringLiteral("单位成本"), Form::Money},
                               {QStringLiteral("计费方式"), Form::Text},
                               {QStringLiteral("当前库存"), Form::Number},
                               {QStringLiteral("进货标记"), Form::Text},
                               {QStringLiteral("允许兑换"), Form::YesNo},
                               {QStringLiteral("兑换积分"), Form::Whole}}};
    static const Source technicians{QStringLiteral("技师"),
                                    QStringLiteral("编号"),
                                    {{QStringLiteral("编号"), Form::Text},
                                     {QStringLiteral("姓名"), Form::Text},
                                     {QStringLiteral("性别"), Form::Text},
                                     {QStringLiteral("技师类型"), Form::Text},
                                     {QStringLiteral("服务班次"), Form::Text},
                                     {QStringLiteral("联系方式"), Form::Text}}};
    switch (kind) {
        case ImportKind::Members:
            return members;
        case ImportKind::Goods:
            return goods;
        case ImportKind::Technicians:
            return technicians;
    }
    // Reached only with a value outside the enumeration, which then counts as members.
    return members;
}

// Nulls are settled before the switch: empty for Text and Day, 否 for YesNo, and a plain "0" for
// Money, Whole and Number, without passing through Cents.
QString valueText(const Query& q, const QString& column, Form form) {
    if (q.value(column).isNull())
        return form == Form::Text || form == Form::Day ? QString()
               : form == Form::YesNo                   ? QStringLiteral("否")
                                                       : QStringLiteral("0");
    switch (form) {
        case Form::Text:
            return q.text(column);
        case Form::Money:
            return Cents(q.decimal(column)).text();
        case Form::Whole:
            return QString::number(q.integer(column));
        case Form::Number:
            return QString::number(q.decimal(column));
        case Form::Day:
            // The time of day is dropped; an invalid date gives an empty string, just as a null
            // does.
            return q.dateTime(column).date().toString(fmt::date);
        case Form::YesNo:
            return q.yesNo(column) ? QStringLiteral("是") : QStringLiteral("否");
    }
    return {};
}
}  // namespace

QVector<QStringList> exportRecords(Connection& db, ImportKind kind) {
    const Source& s = sourceOf(kind);
    QStringList header, columns;
    for (const auto& [column, form] : s.columns)
        columns << QLatin1Char('[') + column + QLatin1Char(']');
    const auto& fields = importFields(kind);
    // Captions are matched by index alone, so importFields must list the same fields in the same
    // order. It may hold more, but only after the last column here: for goods, with 11 columns,
    // entries 0 to 10 are read. An extra field further up would shift every caption behind it.
    for (qsizetype i = 0; i < s.columns.size(); ++i) header << fields[i].caption;
    // The captions form the first record, so an empty table still exports its heading row.
    QVector<QStringList> out{header};
    Query q(db, QStringLiteral("SELECT %1 FROM [%2] ORDER BY [%3]")
                    .arg(columns.join(QStringLiteral(", ")), s.table, s.order));
    q.exec();
    while (q.next()) {
        QStringList record;
        for (const auto& [column, form] : s.columns) record << valueText(q, column, form);
        out << record;
    }
    return out;
}

QString sheetSelect(ImportKind kind, QVector<SheetColumn>& columns) {
    const Source& s = sourceOf(kind);
    const auto& fields = importFields(kind);
    QStringList parts;
    // columns is an output: earlier content is dropped, and its entries then line up one to one
    // with the selected expressions.
    columns.clear();
    for (qsizetype i = 0; i < s.columns.size(); ++i) {
        const auto& [column, form] = s.columns[i];
        // Each expression gets a positional alias, c0, c1 and so on, which is also the field name
        // in its SheetColumn. The two must stay equal for a result column to be found by that
        // name.
        const QString field = QStringLiteral("c%1").arg(i),
                      c = QLatin1Char('[') + column + QLatin1Char(']');
        QString expression = c;
        // Keeps the first ten characters, so "2024-05-01 13:30:00" becomes "2024-05-01".
        if (form == Form::Day) expression = QStringLiteral("substr(%1, 1, 10)").arg(c);
        // A null fails the comparison and falls to ELSE, giving 否 as valueText does. Null amounts
        // and numbers, however, stay null here, where exportRecords writes "0".
        if (form == Form::YesNo)
            expression = QStringLiteral("CASE WHEN %1<>0 THEN '是' ELSE '否' END").arg(c);
        parts << expression + QStringLiteral(" AS [") + field + QLatin1Char(']');
        // Money sets the first flag, Whole and Number the second; Text, Day and YesNo set neither.
        columns << SheetColumn{fields[i].caption, field, form == Form::Money,
                               form == Form::Whole || form == Form::Number};
    }
    return QStringLiteral("SELECT %1 FROM [%2] ORDER BY [%3]")
        .arg(parts.join(QStringLiteral(", ")), s.table, s.order);
}

}  // namespace lanxi::transfer
