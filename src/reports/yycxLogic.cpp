/*
 * Holds the fixed table of gateway buttons and the rights check that a click must pass before its
 * query opens.
 */
#include "reports/yycxLogic.h"

#include "auth/Rights.h"

namespace lanxi {

const QVector<GatewayButton>& gatewayButtons() {
    // Built once, on the first call. The caption is also the name the right is checked under, so
    // rewording one changes the right asked for.
    static const QVector<GatewayButton> buttons = {
        {"fcShapeBtn1", QStringLiteral("收银明细查询")},
        {"fcShapeBtn2", QStringLiteral("宾客消费明细")},
        {"fcShapeBtn3", QStringLiteral("结帐单查询")},
        {"fcShapeBtn4", QStringLiteral("服务生提成查询")},
        {"fcShapeBtn5", QStringLiteral("商品消费统计")},
        {"fcShapeBtn6", QStringLiteral("商品库存查询")},
        {"fcShapeBtn7", QStringLiteral("营业报表")},
    };
    return buttons;
}

bool mayOpen(const Context& ctx, const QString& function) {
    if (CheckRight(ctx.dm, ctx.session.currentOperator, function)) return true;
    ctx.prompter.error(refusalMessage(function));
    return false;
}

}  // namespace lanxi
