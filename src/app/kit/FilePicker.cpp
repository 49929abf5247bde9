/*
 * Answers the picker calls with Qt's static file dialogs, which block until the user chooses or
 * cancels.
 */
#include "app/kit/FilePicker.h"

#include <QFileDialog>

namespace lanxi {

namespace {
// Qt's own dialog, translated with the program, not the desktop's in the machine's language.
constexpr QFileDialog::Options ownDialog = QFileDialog::DontUseNativeDialog;
}  // namespace

QString QtFilePicker::openFile(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, ownDialog);
}

QString QtFilePicker::saveFile(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    // Qt asks before an existing file is chosen, as the options don't turn that off.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, ownDialog);
}

QString QtFilePicker::existingDirectory(QWidget* parent, const QString& caption,
                                        const QString& dir) {
    // ShowDirsOnly is Qt's default here, but passing options replaces the default, so it has to be
    // named again.
    return QFileDialog::getExistingDirectory(parent, caption, dir,
                                             QFileDialog::ShowDirsOnly | ownDialog);
}

}  // namespace lanxi
