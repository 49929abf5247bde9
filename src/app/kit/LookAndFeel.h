#pragma once

class QApplication;

namespace lanxi {

// The program's look: one style for every window ("*" as the password mask), Qt's own
// dialogs and context menus in Chinese (qtbase zh_CN translations), a CJK font. Call once
// after the application object exists. Returns whether the translations were found.
bool applyLookAndFeel(QApplication& app);

// Dates and Qt's own dialogs in Chinese whatever the machine's language: Qt reads the system
// locale from the environment, so this runs before the application object exists.
void speakChineseToQt();

}  // namespace lanxi
