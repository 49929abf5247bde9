/*
 * Gives the desk a lazy holder with the recipe for the reconciliation window, and has menuDz reset
 * the window before each modal run.
 */
#include "reconcile/ReconcileDesk.h"

#include "app/kit/Desk.h"
#include "reconcile/dz.h"

namespace lanxi {

void wireReconcile(Desk& desk) {
    auto& window = desk.keep(std::make_unique<Lazy<TdzForm>>(desk.shelf, [&desk] {
        return new TdzForm(desk.ctx, desk.files, desk.iniPath, desk.mainWindow);
    }));
    desk.frontDesk("menuDz", [&window] {
        window->prepare();
        window->exec();
    });
}

}  // namespace lanxi
