#pragma once

#include <QString>

class QWidget;

namespace lanxi {

// Asks where to save a file; empty when the operator cancels. Tests answer it themselves.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    virtual QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                    const QString& filter) = 0;
};

// The system's file dialog.
class QtSaveFileDialog final : public SaveFileDialog {
public:
    QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                            const QString& filter) override;
};

}  // namespace lanxi
