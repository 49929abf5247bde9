/*
 * Passes the save question straight to Qt's static file dialog, which returns an empty string on
 * cancel.
 */
#include "reports/SaveFileDialog.h"

#include <QFileDialog>

namespace lanxi {

QString QtSaveFileDialog::askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                          const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

}  // namespace lanxi
