/*
 * Ties the operators' windows to the desk. AuthWindows holds a factory for each window in a Lazy
 * member, and wireAuth hands the object to the desk and registers the button and menu handlers
 * that open the windows. Two windows depend on others: the rights window is given the operator
 * editor, and the handover window works through the re-login window.
 */
#include "auth/AuthDesk.h"

#include "app/kit/Desk.h"
#include "auth/changemm.h"
#include "auth/czysz.h"
#include "auth/gzrysingle.h"
#include "auth/hbdl.h"
#include "auth/relogin.h"

namespace lanxi {

namespace {

struct AuthWindows {
    explicit AuthWindows(Desk& d)
        : gzrysingle(d.shelf, [&d] { return new TgzrysingleForm(d.mainWindow); }),
          czsz(d.shelf,
               [&d, this] {
                   auto* f = new TczszForm(d.ctx, d.mainWindow);
                   // "增加" in the rights window opens this editor; without the pointer that button
                   // does nothing.
                   f->setOperatorWindow(gzrysingle.get());
                   return f;
               }),
          changemm(d.shelf, [&d] { return new TchangemmForm(d.ctx, d.mainWindow); }),
          relogin(d.shelf,
                  [&d] {
                      auto* f = new TreloginForm(d.ctx, d.mainWindow);
                      // After a re-login the main window must show the new operator's name.
                      QObject::connect(
                          f, &TreloginForm::operatorChanged, f,
                          [&d](const QString& name) { d.frame.setOperatorName(name); });
                      return f;
                  }),
          hbdl(d.shelf, [&d, this] { return new ThbdlForm(d.ctx, *relogin.get(), d.mainWindow); }) {
    }

    Lazy<TgzrysingleForm> gzrysingle;
    Lazy<TczszForm> czsz;
    Lazy<TchangemmForm> changemm;
    Lazy<TreloginForm> relogin;
    Lazy<ThbdlForm> hbdl;
};

}  // namespace

void wireAuth(Desk& desk) {
    // The handlers below capture w by reference, so the desk has to own the object for as long as
    // they can run.
    auto& w = desk.keep(std::make_unique<AuthWindows>(desk));
    desk.setHandler(QStringLiteral("ToolButton9"),
                    [&] { w.changemm->showFor(desk.ctx.session.currentOperator); });
    desk.setHandler(QStringLiteral("menuCzqx"), [&w] { w.czsz->showRights(); });
    desk.frontDesk("ToolButton11", [&w] { w.hbdl->OpenHandover(); });
}

}  // namespace lanxi
