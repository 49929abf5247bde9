#pragma once

#include "app/Context.h"
#include "transfer/Import.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lanxi {
class FilePicker;
}

namespace lanxi::transfer {

// "数据导入" (main menu 系统维护): members, goods or technicians from another program's CSV
// file. The operator picks the kind and the file, checks the encoding and the columns, looks
// at the preview of every row and only then writes the good ones.
class TsjdrForm final : public QDialog {
    Q_OBJECT
public:
    TsjdrForm(const Context& ctx, FilePicker& files, QString iniPath, QWidget* parent = nullptr);
    void OpenImport();
    // Reads a file as "选择文件" does (tests and the walk name it directly).
    void loadFile(const QString& path);
    const ImportPreview& preview() const { return m_preview; }

private:
    ImportKind kind() const;
    void readFile();
    void fillMapping();
    ColumnMapping chosenMapping() const;
    ImportOptions options() const;
    void showPreview();
    void runImport();
    void rememberMapping();

    Context m_ctx;
    FilePicker& m_files;
    QString m_iniPath;
    QByteArray m_bytes;
    CsvRecords m_file;
    ImportPreview m_preview;

    QComboBox* ComboBox1;       // kind
    QLineEdit* Edit1;           // file
    QComboBox* ComboBox2;       // encoding
    QCheckBox* CheckBox1;       // update existing rows
    QCheckBox* CheckBox2;       // create unknown levels, categories, types and shifts
    QTableWidget* StringGrid1;  // field -> column
    QTableWidget* StringGrid2;  // preview
    QLabel* Label1;             // counts and totals
    QPlainTextEdit* Memo1;      // notes, values created
    QPushButton* BitBtn3;       // 导入
};

}  // namespace lanxi::transfer
