/*
 * Checks and stores discount schemes. addSchemeItem validates one item and appends it to the draft
 * in memory; saveScheme later checks the draft as a whole and writes one scheme row and one detail
 * row per item inside a single action. The scheme's name links the two tables.
 */
#include "settings/yhfaLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"

#include <QRegularExpression>

namespace lanxi::settings {

bool addSchemeItem(const Context& ctx, SchemeDraft& draft, const QString& itemCode,
                   const QString& name, const QString& ratioText) {
    if (itemCode.isEmpty()) return false;
    // A blank ratio would make the item free: it has to be typed.
    if (ratioText.trimmed().isEmpty()) {
        ctx.prompter.error(QStringLiteral("打折比例不能为空！"));
        return false;
    }
    const auto ratio = readNumber(ratioText, 0);
    if (!ratio) {
        ctx.prompter.error(notANumber(ratioText));
        return false;
    }
    // The checkout applies a scheme ratio with four decimals: more would not be what it charges.
    static const QRegularExpression moreThanFour(QStringLiteral("\\.\\d{5,}\\s*$"));
    // The typed text is tested, not the parsed number, so trailing zeros count: "0.80000" is
    // refused while "0.8000" passes. Spaces at the end are ignored.
    if (moreThanFour.match(ratioText).hasMatch()) {
        ctx.prompter.warning(QStringLiteral("打折比例最多四位小数，请重新输入！"));
        return false;
    }
    if (const std::optional<QString> problem = ratioProblem(ratio)) {
        ctx.prompter.warning(*problem);
        return false;
    }
    // Items are compared by code, so two goods with the same name can both be added. A refused
    // duplicate keeps the ratio it already has.
    for (const SchemeItem& i : draft.items)
        if (i.code == itemCode) {
            ctx.prompter.warning(QStringLiteral("此商品项目已添加！"));
            return false;
        }
    draft.items.push_back({itemCode, name, *ratio});
    return true;
}

bool saveScheme(const Context& ctx, const SchemeDraft& d) {
    // The trimmed name is used for the check and for both tables; using `d.name` in one of them
    // would break the link between a scheme and its items.
    const QString name = d.name.trimmed();
    if (name.isEmpty()) {
        ctx.prompter.error(QStringLiteral("方案名称不能为空！"));
        return false;
    }
    if (const auto bad = negativeAmount(QStringLiteral("消费金额"), d.amount)) {
        ctx.prompter.error(*bad);
        return false;
    }
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        // The name check and the item check both precede the first INSERT, so a refusal here has
        // written nothing.
        if (countRows(db, QStringLiteral("SELECT count(*) FROM [优惠方案] WHERE [方案名称]=:famc"),
                      {{QStringLiteral("famc"), name}}) > 0) {
            ctx.prompter.error(QStringLiteral("此方案名称已存在！"));
            return false;
        }
        if (d.items.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("请添加相应优惠项目！"));
            return false;
        }
        Query s(db, QStringLiteral("INSERT INTO [优惠方案] ([方案名称], [消费金额], [会员方案], "
                                   "[非会员方案]) VALUES (:famc, :xfje, :hyfa, :fhyfa)"));
        s.bind(QStringLiteral("famc"), name);
        s.bind(QStringLiteral("xfje"), d.amount);
        s.bind(QStringLiteral("hyfa"), d.members);
        // The member flag wins if both are set: members = true and others = true store true and
        // false. With both clear, both columns are stored as false.
        s.bind(QStringLiteral("fhyfa"), d.others && !d.members);
        s.exec();
        // One statement serves all items; each pass binds all four values again before running it.
        Query i(db, QStringLiteral(
                        "INSERT INTO [优惠明细] ([方案名称], [项目编码], [项目名称], [打折比例]) "
                        "VALUES (:famc, :xmbm, :xmmc, :dzbl)"));
        for (const SchemeItem& item : d.items) {
            i.bind(QStringLiteral("famc"), name);
            i.bind(QStringLiteral("xmbm"), item.code);
            i.bind(QStringLiteral("xmmc"), item.name);
            i.bind(QStringLiteral("dzbl"), item.ratio);
            i.exec();
        }
        return true;
    });
}

}  // namespace lanxi::settings
