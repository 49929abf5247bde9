/*
 * Gives the desk a holder with the factories of two windows and ties two desk handlers to them.
 */
#include "app/AppDesk.h"

#include "app/kit/Desk.h"
#include "app/srf.h"
#include "app/userinfo.h"

namespace lanxi {

namespace {

struct FrameWindows {
    explicit FrameWindows(Desk& d)
        : userinfo(d.shelf,
                   [&d] {
                       auto* f = new TuserinfoForm(d.ctx, d.mainWindow);
                       // With f as context the connection ends when the form is destroyed.
                       QObject::connect(f, &TuserinfoForm::venueChanged, f,
                                        [&d](const QString& name) { d.frame.setVenueName(name); });
                       return f;
                   }),
          srf(d.shelf, [&d] { return new TsrfForm(d.inputMethods, d.iniPath, d.mainWindow); }) {}

    Lazy<TuserinfoForm> userinfo;
    Lazy<TsrfForm> srf;
};

}  // namespace

void wireFrameWindows(Desk& desk) {
    // The handlers capture w by reference, so the desk must keep the holder while they can run.
    auto& w = desk.keep(std::make_unique<FrameWindows>(desk));
    desk.setHandler(QStringLiteral("ToolButton10"), [&w] { w.userinfo->showInfo(); });
    desk.setHandler(QStringLiteral("menuSrf"), [&w] { w.srf->exec(); });
}

}  // namespace lanxi
