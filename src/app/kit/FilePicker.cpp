#include "app/kit/FilePicker.h"

#include <QFileDialog>

namespace lanxi {

QString QtFilePicker::openFile(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString QtFilePicker::saveFile(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString QtFilePicker::existingDirectory(QWidget* parent, const QString& caption,
                                        const QString& dir) {
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

}  // namespace lanxi
