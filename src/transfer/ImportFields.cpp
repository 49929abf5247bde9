/*
 * Keeps the field tables of the three import kinds and ties them to the header of a file. A
 * mapping runs parallel to importFields: slot f belongs to field f, so the order of a table is
 * also the order of its mapping. matchColumns guesses a mapping from the header alone; mappingText
 * turns one into text, and readMappingText starts from the guess and lays the kept pairs over it.
 * Headers are compared by headerKey. Apart from the constant tables, no state is held between
 * calls.
 */
#include "transfer/Import.h"

#include <QHash>

namespace lanxi::transfer {

// The caption is a key as well as a label: the dialog files the kept mapping under it, and the
// export offer picks the kind by comparing with it.
QString kindCaption(ImportKind kind) {
    switch (kind) {
        case ImportKind::Members:
            return QStringLiteral("会员");
        case ImportKind::Goods:
            return QStringLiteral("商品");
        case ImportKind::Technicians:
            return QStringLiteral("技师");
    }
    return {};
}

// Built on the first call and never changed, so the reference stays valid while the program runs.
// Kept mappings name fields by caption, so renaming one here makes its kept pair go unrecognised.
const QVector<ImportField>& importFields(ImportKind kind) {
    static const QVector<ImportField> members = {
        {QStringLiteral("会员编号"), {QStringLiteral("卡号"), QStringLiteral("会员卡号")}},
        {QStringLiteral("会员姓名"), {QStringLiteral("姓名")}},
        {QStringLiteral("性别")},
        {QStringLiteral("会员卡类型"), {QStringLiteral("卡类型")}},
        {QStringLiteral("会员等级"), {QStringLiteral("等级")}},
        {QStringLiteral("储值卡余额"), {QStringLiteral("余额"), QStringLiteral("卡内余额")}},
        {QStringLiteral("当前积分"), {QStringLiteral("积分")}},
        {QStringLiteral("累计消费金额"), {QStringLiteral("累计消费")}},
        {QStringLiteral("电话"), {QStringLiteral("联系电话"), QStringLiteral("手机")}},
        {QStringLiteral("生日"), {QStringLiteral("出生日期")}},
        {QStringLiteral("登记日期"), {QStringLiteral("入会日期"), QStringLiteral("开卡日期")}},
        {QStringLiteral("有效日期"), {QStringLiteral("卡有效期"), QStringLiteral("到期日期")}},
        {QStringLiteral("永久会员")},
        {QStringLiteral("当前状态"), {QStringLiteral("状态")}},
        {QStringLiteral("储值卡打折")},
        {QStringLiteral("消费积分")},
        {QStringLiteral("备注")},
        {QStringLiteral("密码"), {QStringLiteral("卡密码")}},
    };
    static const QVector<ImportField> goods = {
        {QStringLiteral("项目编码"), {QStringLiteral("商品编码"), QStringLiteral("编码")}},
        {QStringLiteral("项目名称"), {QStringLiteral("商品名称"), QStringLiteral("名称")}},
        {QStringLiteral("项目类别"), {QStringLiteral("商品类别"), QStringLiteral("类别")}},
        {QStringLiteral("单位")},
        {QStringLiteral("预设单价"), {QStringLiteral("单价"), QStringLiteral("价格")}},
        {QStringLiteral("单位成本"), {QStringLiteral("成本")}},
        {QStringLiteral("计费方式")},
        {QStringLiteral("当前库存"), {QStringLiteral("库存")}},
        {QStringLiteral("进货标记")},
        {QStringLiteral("允许兑换")},
        {QStringLiteral("兑换积分")},
    };
    static const QVector<ImportField> technicians = {
        {QStringLiteral("编号"), {QStringLiteral("技师编号")}},
        {QStringLiteral("姓名"), {QStringLiteral("技师姓名")}},
        {QStringLiteral("性别")},
        {QStringLiteral("技师类型"), {QStringLiteral("类型")}},
        {QStringLiteral("服务班次"), {QStringLiteral("班次")}},
        {QStringLiteral("联系方式"), {QStringLiteral("电话")}},
    };
    switch (kind) {
        case ImportKind::Members:
            return members;
        case ImportKind::Goods:
            return goods;
        case ImportKind::Technicians:
            return technicians;
    }
    // Reached only with a value outside the enum; a reference has to refer to something.
    return members;
}

namespace {
// simplified() turns tabs and line breaks into single spaces, so removing the spaces drops all
// blanks: " Card\t No " becomes "cardno".
QString headerKey(const QString& text) {
    return text.simplified().remove(QLatin1Char(' ')).toCaseFolded();
}
}  // namespace

ColumnMapping matchColumns(ImportKind kind, const QStringList& header) {
    const auto& fields = importFields(kind);
    ColumnMapping mapping(fields.size(), -1);
    QVector<bool> used(header.size(), false);
    // Captions first, then aliases: a file with both "编号" and "技师编号" maps the exact one.
    for (int pass = 0; pass < 2; ++pass)
        for (int f = 0; f < fields.size(); ++f) {
            if (mapping[f] >= 0) continue;
            const QStringList names =
                pass == 0 ? QStringList{fields[f].caption} : fields[f].aliases;
            // Columns are the outer loop, so the leftmost matching column wins, not the first
            // alias: with "编码,商品编码" the field 项目编码 takes column 0.
            for (int c = 0; c < header.size() && mapping[f] < 0; ++c)
                for (const QString& n : names)
                    if (!used[c] && headerKey(header[c]) == headerKey(n)) {
                        mapping[f] = c;
                        used[c] = true;
                        break;
                    }
        }
    return mapping;
}

QString mappingText(ImportKind kind, const QStringList& header, const ColumnMapping& mapping) {
    const auto& fields = importFields(kind);
    QStringList parts;
    // A slot of -1 or one beyond the header gives no pair.
    for (int f = 0; f < fields.size() && f < mapping.size(); ++f)
        if (mapping[f] >= 0 && mapping[f] < header.size())
            parts << fields[f].caption + QLatin1Char('=') + header[mapping[f]].trimmed();
    return parts.join(QLatin1Char(';'));
}

ColumnMapping readMappingText(ImportKind kind, const QStringList& header, const QString& text) {
    ColumnMapping mapping = matchColumns(kind, header);
    const auto& fields = importFields(kind);
    QHash<QString, int> columnOf;
    // Backwards, so that of two equal headers the leftmost column is stored last and wins, as in
    // matchColumns.
    for (int c = header.size() - 1; c >= 0; --c) columnOf[headerKey(header[c])] = c;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Skips a part with no "=" or with nothing before it.
        if (eq <= 0) continue;
        const QString field = part.left(eq), column = headerKey(part.mid(eq + 1));
        for (int f = 0; f < fields.size(); ++f)
            if (fields[f].caption == field && columnOf.contains(column)) {
                // A kept pair takes its column away from whichever field held it, so that no
                // column is used twice. With "姓名,备注" and the text "会员姓名=备注", the guess 0 for 会员姓名
                // becomes 1 and 备注 falls back to -1.
                const int c = columnOf.value(column);
                for (int& m : mapping)
                    if (m == c) m = -1;
                mapping[f] = c;
            }
    }
    return mapping;
}

}  // namespace lanxi::transfer
