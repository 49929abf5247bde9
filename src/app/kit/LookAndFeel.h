#pragma once

class QApplication;

namespace lanxi {

// The program's look: one style for every window ("*" as the password mask), Qt's own
// dialogs and context menus in Chinese (qtbase zh_CN translations), a CJK font. Call once
// after the application object exists. Returns whether the translations were found.
bool applyLookAndFeel(QApplication& app);

}  // namespace lanxi
