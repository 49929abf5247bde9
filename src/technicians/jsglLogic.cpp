/*
 * Holds the rules behind the technician window, apart from its widgets. Filters are only built
 * here and applied by the form, whereas a state change is confirmed, written to 技师 inside
 * runAction and reported back as a bool. The icon list reads its own dataset, ADODS_listjs, so the
 * grid's filter and current record are not disturbed. The image numbers of stateImage and
 * buttonImage have to agree, because the form repaints an icon from the button alone.
 */
#include "technicians/jsglLogic.h"

#include "app/Action.h"
#include "auth/Rights.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::technicians {

bool mayManageTechnicians(const Context& ctx) {
    const QString right = QStringLiteral("技师管理");
    if (CheckRight(ctx.dm, ctx.session.currentOperator, right)) return true;
    ctx.prompter.error(refusalMessage(right));
    return false;
}

QStringList shiftChoices(const Context& ctx) {
    QStringList out{allShifts};
    Query q(ctx.db(), QStringLiteral("SELECT [班次] FROM [班次] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) out << q.text(QStringLiteral("班次"));
    return out;
}

// An empty result means no restriction. Shift "早班" with the typed name " 王 " gives 服务班次 equal to
// 早班 and 姓名 containing 王; "所有班次" with blanks gives the empty filter.
Filter technicianFilter(const QString& shift, const QString& name) {
    Filter f;
    if (!shift.isEmpty() && shift != allShifts) f = Filter::eq(QStringLiteral("服务班次"), shift);
    const QString typed = name.trimmed();
    if (!typed.isEmpty()) {
        const Filter byName = Filter::contains(QStringLiteral("姓名"), typed);
        f = f.isEmpty() ? byName : (f && byName);
    }
    return f;
}

int stateImage(const QString& state) {
    if (state == code::techBusy) return 1;
    if (state == code::techOff) return 2;
    return 0;
}

// BackToWork and Free share image 0 because SetTechnicianState writes techIdle for both.
int buttonImage(StateButton button) {
    switch (button) {
        case StateButton::OffWork:
            return 2;
        case StateButton::Busy:
            return 1;
        default:
            return 0;
    }
}

bool SetTechnicianState(const Context& ctx, const QString& technician, StateButton button) {
    if (technician.isEmpty()) return false;
    if (!ctx.prompter.question(QStringLiteral("确定要改变技师状态吗？"))) return false;
    return runAction(ctx.db(), ctx.prompter, [&] {
        // 繁忙 keeps what the technician is recorded as doing; the others clear it.
        Query q(
            ctx.db(),
            button == StateButton::Busy
                ? QStringLiteral("UPDATE [技师] SET [当前状态]=:dqzt WHERE [编号]=:bh")
                : QStringLiteral(
                      "UPDATE [技师] SET [当前状态]=:dqzt, [当前服务对象]='' WHERE [编号]=:bh"));
        q.bind(QStringLiteral("dqzt"), button == StateButton::OffWork ? code::techOff
                                       : button == StateButton::Busy  ? code::techBusy
                                                                      : code::techIdle);
        q.bind(QStringLiteral("bh"), technician);
        // No row matches when the technician has been deleted meanwhile; the action then yields
        // false.
        return q.exec() > 0;
    });
}

QVector<TechnicianIcon> technicianIcons(const Context& ctx, const std::optional<QString>& state) {
    QVector<TechnicianIcon> out;
    Dataset& ds = ctx.dm.ADODS_listjs;
    ds.close();
    ds.open();
    for (ds.first(); !ds.eof(); ds.next()) {
        const QString s = ds.text(QStringLiteral("当前状态"));
        // Compares the recorded text and not the image, since stateImage also maps unknown states
        // to 0.
        if (state && s != *state) continue;
        out.push_back({ds.text(QStringLiteral("编号")) + QLatin1Char('(') +
                           ds.text(QStringLiteral("姓名")) + QLatin1Char(')'),
                       stateImage(s)});
    }
    ds.close();
    return out;
}

}  // namespace lanxi::technicians
