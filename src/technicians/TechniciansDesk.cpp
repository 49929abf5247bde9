/*
 * Connects a front desk button and the desk's offers to six technician windows. One
 * TechnicianWindows object is handed to the desk, and the callbacks keep references to it, so it
 * has to live as long as they do. An empty shift name or technician number asks an editor for a
 * new entry, while any other value opens that entry.
 */
#include "technicians/TechniciansDesk.h"

#include "app/kit/Desk.h"
#include "technicians/fwbc.h"
#include "technicians/fwstccx.h"
#include "technicians/jsgl.h"
#include "technicians/jspb.h"
#include "technicians/jssz.h"
#include "technicians/tcsz.h"

namespace lanxi {

namespace {

template <class T>
std::function<T*()> plainWindow(Desk& d) {
    // The desk is captured by reference and must outlive the factory.
    return [&d] { return new T(d.ctx, d.mainWindow); };
}

struct TechnicianWindows {
    explicit TechnicianWindows(Desk& d)
        : fwbc(d.shelf, plainWindow<technicians::TfwbcForm>(d)),
          jssz(d.shelf, plainWindow<technicians::TjsszForm>(d)),
          jspb(d.shelf, plainWindow<technicians::TjspbForm>(d)),
          fwstccx(d.shelf, plainWindow<technicians::TfwstccxForm>(d)),
          tcsz(d.shelf, plainWindow<technicians::TtcszForm>(d)),
          // "排班" opens the schedule, "提成查询" this month's commissions.
          jsgl(d.shelf, [&d, this] {
              auto* f = new technicians::TjsglForm(d.ctx, d.mainWindow);
              // The technician window gets a pointer to the schedule, but reaches the commissions
              // through a callback that touches fwstccx only when it is called.
              f->setScheduleWindow(jspb.get());
              f->openCommissions = [this] { fwstccx->showThisMonth(); };
              return f;
          }) {}

    Lazy<technicians::TfwbcForm> fwbc;
    Lazy<technicians::TjsszForm> jssz;
    Lazy<technicians::TjspbForm> jspb;
    Lazy<technicians::TfwstccxForm> fwstccx;
    Lazy<technicians::TtcszForm> tcsz;
    Lazy<technicians::TjsglForm> jsgl;
};

}  // namespace

void wireTechnicians(Desk& desk) {
    auto& w = desk.keep(std::make_unique<TechnicianWindows>(desk));
    desk.frontDesk("ToolButton12", [&w] { w.jsgl->ToolButton12Click(); });
    Desk::Offers& o = desk.offers;
    o.editShift = [&w](const QString& shift) {
        return shift.isEmpty() ? w.fwbc->showNew() : w.fwbc->showEdit(shift);
    };
    o.editTechnician = [&w](const QString& number) {
        return number.isEmpty() ? w.jssz->showNew() : w.jssz->showEdit(number);
    };
    o.editCommission = [&w](const QString& code) { return w.tcsz->showForItem(code); };
    o.showCommissionsThisMonth = [&w] { w.fwstccx->showThisMonth(); };
    o.technicianWindow = [&w]() -> QWidget* { return w.jsgl.made(); };
}

}  // namespace lanxi
