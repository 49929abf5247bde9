#pragma once

#include "app/Context.h"
#include "transfer/Import.h"

class QWidget;

namespace lanxi {
class FilePicker;
}

namespace lanxi::transfer {

// "导出" of the member, goods and technician lists: asks where to save, then writes the
// list's columns (never a password) as CSV in UTF-8 with its mark, or as a spreadsheet when
// the name ends ".xlsx". True when a file was written.
bool exportList(const Context& ctx, FilePicker& files, ImportKind kind, QWidget* parent);

}  // namespace lanxi::transfer
