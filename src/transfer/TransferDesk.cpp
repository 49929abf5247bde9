#include "transfer/TransferDesk.h"

#include "app/kit/Desk.h"
#include "transfer/sjdr.h"

namespace lanxi {

void wireTransfer(Desk& desk) {
    auto& window = desk.keep(std::make_unique<Lazy<transfer::TsjdrForm>>(desk.shelf, [&desk] {
        return new transfer::TsjdrForm(desk.ctx, desk.files, desk.iniPath, desk.mainWindow);
    }));
    desk.frontDesk("menuSjdr", [&window] { window->OpenImport(); });
}

}  // namespace lanxi
