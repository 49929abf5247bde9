/*
 * Builds the settings window with its links to the rest of the desk and ties it to the front
 * desk's ToolButton7. The editors of other windows are reached through callbacks that look into
 * the desk's offers, and further pages come from there too.
 */
#include "settings/SettingsDesk.h"

#include "app/kit/Desk.h"
#include "settings/PaymentWaysPage.h"
#include "settings/xtsz.h"

namespace lanxi {

namespace {

struct SettingsWindows {
    explicit SettingsWindows(Desk& d)
        : xtsz(d.shelf, [&d] {
              auto* f = new settings::TxtszForm(d.ctx, d.mainWindow);
              Desk::Offers& o = d.offers;
              // The callbacks hold a reference to the offers, so each looks its entry up when it
              // is called, not when the window is built.
              f->editShift = [&o](const QString& shift) { return o.editShift(shift); };
              f->editTechnician = [&o](const QString& number) { return o.editTechnician(number); };
              f->editCommission = [&o](const QString& code) { return o.editCommission(code); };
              f->editMemberLevel = [&o](const QString& level) { return o.editMemberLevel(level); };
              f->exportList = [&o, f](const QString& what) {
                  if (o.exportList) o.exportList(what, f);
              };
              f->enableEditors();
              auto* ways = new TPaymentWaysPage(d.ctx, f);
              f->addPage(ways, QStringLiteral("支付方式"), [ways] { ways->reload(); });
              for (const auto& page : o.settingsPages) f->addPage(page.make(f), page.caption);
              return f;
          }) {}

    Lazy<settings::TxtszForm> xtsz;  // with fjlx, jflx, spfj, plspfj, splb, spsz, spjth, yhfa
};

}  // namespace

void wireSettings(Desk& desk) {
    auto& w = desk.keep(std::make_unique<SettingsWindows>(desk));
    // The lambda refers to the object the desk keeps, not to a local of this function, so it can
    // be called after wireSettings has returned.
    desk.frontDesk("ToolButton7", [&w] { w.xtsz->ToolButton7Click(); });
}

}  // namespace lanxi
