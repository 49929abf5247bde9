/*
 * Hooks import and export into the desk: a front-desk menu entry opens the import dialog, and the
 * export offer looks for the kind whose caption equals the given text, doing nothing when none
 * does.
 */
#include "transfer/TransferDesk.h"

#include "app/kit/Desk.h"
#include "transfer/ExportList.h"
#include "transfer/sjdr.h"

namespace lanxi {

using transfer::ImportKind;
using transfer::kindCaption;

void wireTransfer(Desk& desk) {
    auto& window = desk.keep(std::make_unique<Lazy<transfer::TsjdrForm>>(desk.shelf, [&desk] {
        return new transfer::TsjdrForm(desk.ctx, desk.files, desk.iniPath, desk.mainWindow);
    }));
    desk.frontDesk("menuSjdr", [&window] { window->OpenImport(); });
    desk.offers.exportList = [&desk](const QString& what, QWidget* parent) {
        for (const ImportKind kind :
             {ImportKind::Members, ImportKind::Goods, ImportKind::Technicians})
            if (kindCaption(kind) == what) transfer::exportList(desk.ctx, desk.files, kind, parent);
    };
}

}  // namespace lanxi
