/*
 * Connects the desk's ToolButton6 to a gateway window whose buttons lead to the query and report
 * windows. A press runs the gateway through exec, and the lazy holder kept by the desk supplies
 * it. Inside the gateway, six buttons are each given a window to prepare and open, while
 * fcShapeBtn4 calls back into the desk instead.
 */
#include "reports/ReportsDesk.h"

#include "app/kit/Desk.h"
#include "reports/bkxfmx.h"
#include "reports/jzdcx.h"
#include "reports/kcsptj.h"
#include "reports/spxftj.h"
#include "reports/symxcx.h"
#include "reports/yybb.h"
#include "reports/yycx.h"

namespace lanxi {

namespace {

// The gateway with the windows it opens, made together on first use.
TyycxForm* makeGateway(Desk& d) {
    auto* yycx = new TyycxForm(d.ctx, d.mainWindow);
    // The inner prepare callback copies the window pointer, because it runs after this function
    // has returned and its locals are gone.
    const auto openFrom = [&](const char* button, auto* window) {
        yycx->setTarget(QLatin1String(button),
                        {.prepare = [window] { window->prepare(); }, .window = window, .open = {}});
    };
    openFrom("fcShapeBtn1", new TsymxcxForm(d.ctx, d.files, yycx));
    openFrom("fcShapeBtn2", new TbkxfmxForm(d.ctx, d.files, yycx));
    openFrom("fcShapeBtn3", new TjzdcxForm(d.ctx, d.files, yycx));
    yycx->setTarget(QStringLiteral("fcShapeBtn4"), {.prepare = {}, .window = nullptr, .open = [&d] {
                                                        d.offers.showCommissionsThisMonth();
                                                    }});
    openFrom("fcShapeBtn5", new TspxftjForm(d.ctx, d.files, yycx));
    openFrom("fcShapeBtn6", new TkcsptjForm(d.ctx, d.files, yycx));
    openFrom("fcShapeBtn7", new TyybbForm(d.ctx, d.files, yycx));
    return yycx;
}

struct ReportWindows {
    explicit ReportWindows(Desk& d) : yycx(d.shelf, [&d] { return makeGateway(d); }) {}
    Lazy<TyycxForm> yycx;
};

}  // namespace

void wireReports(Desk& desk) {
    auto& w = desk.keep(std::make_unique<ReportWindows>(desk));
    desk.setHandler(QStringLiteral("ToolButton6"), [&w] { w.yycx->exec(); });
}

}  // namespace lanxi
