#include "checkout/CheckoutDesk.h"

#include "app/kit/Desk.h"
#include "checkout/djqgl.h"
#include "checkout/gzdjz.h"
#include "checkout/syjz.h"

namespace lanxi {

namespace {

struct CheckoutWindows {
    explicit CheckoutWindows(Desk& d)
        : syjz(d.shelf,
               [&d] {
                   auto* f = new TsyjzForm(d.ctx, d.mainWindow);
                   f->setAskMemberPassword([&d](const QString& stored, const QString& number) {
                       return d.offers.askMemberPassword(stored, number);
                   });
                   // The cashier window goes on with the balance after a recharge.
                   f->setOpenRecharge([&d](const RechargeRequest& r) {
                       return d.offers.rechargeFromCheckout(r.memberNumber, r.memberName, r.balance,
                                                            r.ratio);
                   });
                   return f;
               }),
          // Hung bills settle through the cashier window.
          gzdjz(d.shelf,
                [&d, this] {
                    auto* f = new TgzdjzForm(d.ctx, d.mainWindow);
                    f->setShowCheckout(
                        [this](const CheckoutState& hung) { return syjz->showCheckout(hung); });
                    return f;
                }),
          djqgl(d.shelf, [&d] { return new TdjqglForm(d.ctx, d.mainWindow); }) {}

    Lazy<TsyjzForm> syjz;
    Lazy<TgzdjzForm> gzdjz;
    Lazy<TdjqglForm> djqgl;  // with ffdjq
};

}  // namespace

void wireCheckout(Desk& desk) {
    auto& w = desk.keep(std::make_unique<CheckoutWindows>(desk));
    // Checkout of the selected tag: the tag board's selection and whether the room page is
    // shown; without one the cashier is asked to choose a guest.
    const auto checkout = [&](bool split) {
        w.syjz->PrepareAndShow({desk.boards.selectedTag(), desk.boards.roomPageShown(), split});
    };
    for (const char* name : {"ToolButton3", "tagBkjz"})
        desk.frontDesk(name, [checkout] { checkout(false); });
    desk.frontDesk("tagFcjz", [checkout] { checkout(true); });
    desk.frontDesk("menuYgzdjz", [&w] { w.gzdjz->N23Click(); });
    desk.frontDesk("menuDjqgl", [&w] { w.djqgl->N24Click(); });
}

}  // namespace lanxi
