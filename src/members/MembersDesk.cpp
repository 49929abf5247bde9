/*
 * Connects the member windows to the desk: one toolbar button opens member management, and three
 * offers let other windows ask for a card password, recharge a card or edit a member level. The
 * windows sit behind Lazy holders, and the handlers reach them through one shared MemberWindows
 * object that the desk keeps.
 */
#include "members/MembersDesk.h"

#include "app/Action.h"
#include "app/kit/Desk.h"
#include "members/hycz.h"
#include "members/hydj.h"
#include "members/hygl.h"
#include "members/hymm.h"

namespace lanxi {

namespace {

struct MemberWindows {
    explicit MemberWindows(Desk& d)
        : hygl(d.shelf,
               [&d] {
                   auto* f = new ThyglForm(d.ctx, d.files, d.mainWindow);
                   // The desk's export offer is looked up when the export is asked for, not when
                   // the window is made, so it may be set after this wiring.
                   f->exportList = [&d, f] {
                       if (d.offers.exportList) d.offers.exportList(QStringLiteral("会员"), f);
                   };
                   return f;
               }),
          hymm(d.shelf, [&d] { return new ThymmForm(d.ctx, d.mainWindow); }) {}

    Lazy<ThyglForm> hygl;  // with hyxx, xgmm, hycz, hyzz, hydj, xzdhsp
    Lazy<ThymmForm> hymm;
};

}  // namespace

void wireMembers(Desk& desk) {
    // The handlers below capture this object by reference, so the desk has to keep it for as long
    // as they can be called.
    auto& w = desk.keep(std::make_unique<MemberWindows>(desk));
    desk.setHandler(QStringLiteral("ToolButton5"), [&w] { w.hygl->ToolButton5Click(); });
    Desk::Offers& o = desk.offers;
    o.askMemberPassword = [&w](const QString& stored, const QString& number) {
        return w.hymm->AskMemberPassword(stored, number);
    };
    // OK on the cashier's "recharge?" opens the recharge of that card.
    o.rechargeFromCheckout = [&](const QString& number, const QString& name, double balance,
                                 double ratio) {
        // The empty optional is the fallback result, which the caller reads like a cancelled
        // recharge.
        return guarded(desk.ctx.prompter, std::optional<double>(), [&] {
            return w.hygl->hyczForm()->RechargeFromCheckout(number, name, balance, ratio);
        });
    };
    o.editMemberLevel = [&w](const QString& level) {
        // An empty level name means a new level.
        return level.isEmpty() ? w.hygl->hydjForm()->AddLevel()
                               : w.hygl->hydjForm()->EditLevel(level);
    };
}

}  // namespace lanxi
