#include "app/kit/FilePicker.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

namespace lanxi {

namespace {

// Qt's own dialog, translated with the program, not the desktop's in the machine's language.
constexpr QFileDialog::Options ownDialog = QFileDialog::DontUseNativeDialog;

// The "类型" column in Chinese: Qt's translations leave the icon provider's words in English.
class ChineseFileTypes final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return QStringLiteral("驱动器");
        if (info.isDir()) return QStringLiteral("文件夹");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("文件") : QStringLiteral("%1 文件").arg(suffix);
    }
};

QString ask(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
            QFileDialog::AcceptMode mode, QFileDialog::FileMode files,
            QFileDialog::Options options) {
    ChineseFileTypes types;
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setOptions(options | ownDialog);
    dialog.setIconProvider(&types);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(files);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString QtFilePicker::openFile(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    return ask(parent, caption, dir, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
               {});
}

QString QtFilePicker::saveFile(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    return ask(parent, caption, dir, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile, {});
}

QString QtFilePicker::existingDirectory(QWidget* parent, const QString& caption,
                                        const QString& dir) {
    return ask(parent, caption, dir, {}, QFileDialog::AcceptOpen, QFileDialog::Directory,
               QFileDialog::ShowDirsOnly);
}

}  // namespace lanxi
