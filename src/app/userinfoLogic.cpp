#include "app/userinfoLogic.h"

#include "app/Action.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi {

VenueInfo readVenueInfo(TkavoDMForm& dm) {
    Dataset& list = dm.ADODS_list;
    list.close();
    list.setSql(
        QStringLiteral("SELECT [用户名称], [联系地址], [联系电话], [邮政编码], [Email] "
                       "FROM [用户信息] ORDER BY [_seq]"));
    list.open();
    VenueInfo info;
    // Without a row the struct keeps its empty strings. If there were several, the one with the
    // lowest _seq would be read.
    if (!list.isEmpty()) {
        info.name = list.text(QStringLiteral("用户名称"));
        info.address = list.text(QStringLiteral("联系地址"));
        info.phone = list.text(QStringLiteral("联系电话"));
        info.postcode = list.text(QStringLiteral("邮政编码"));
        info.email = list.text(QStringLiteral("Email"));
    }
    list.close();
    return info;
}

bool mayEditVenueInfo(const Context& ctx) {
    return ctx.session.currentOperator == code::superUser;
}

bool saveVenueInfo(const Context& ctx, const VenueInfo& info) {
    if (!mayEditVenueInfo(ctx)) {
        ctx.prompter.warning(venueNotSaved);
        return false;
    }
    const VenueInfo t{info.name.trimmed(), info.address.trimmed(), info.phone.trimmed(),
                      info.postcode.trimmed(), info.email.trimmed()};
    const bool ok = runAction(ctx.db(), ctx.prompter, [&] {
        auto bindAll = [&](Query& q) {
            q.bind(QStringLiteral("yhmc"), t.name);
            q.bind(QStringLiteral("lxdz"), t.address);
            q.bind(QStringLiteral("lxdh"), t.phone);
            q.bind(QStringLiteral("yzbm"), t.postcode);
            q.bind(QStringLiteral("Email"), t.email);
        };
        Query update = ctx.dm.ADOQ_change(
            QStringLiteral("UPDATE [用户信息] SET [用户名称]=:yhmc, [联系地址]=:lxdz, "
                           "[联系电话]=:lxdh, [邮政编码]=:yzbm, [Email]=:Email"));
        bindAll(update);
        if (update.exec() == 0) {
            // A database without its venue row gets one, so what was typed is not lost.
            Query insert = ctx.dm.ADOQ_change(QStringLiteral(
                "INSERT INTO [用户信息] ([用户名称], [联系地址], [联系电话], [邮政编码], [Email]) "
                "VALUES (:yhmc, :lxdz, :lxdh, :yzbm, :Email)"));
            bindAll(insert);
            insert.exec();
        }
        return true;
    });
    if (ok) ctx.session.venueName = t.name;
    return ok;
}

QString mainWindowTitle(const QString& venueName) {
    return QStringLiteral("岚汐足浴管理系统4.5版     用户名称：") + venueName;
}

QString venuePanelText(const QString& venueName) {
    return QStringLiteral(" 本软件使用单位：") + venueName;
}

QString operatorPanelText(const QString& currentOperator) {
    return QStringLiteral(" 操作人员：") + currentOperator;
}

}  // namespace lanxi
