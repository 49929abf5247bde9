#pragma once

// "小票打印机": the page of the settings window for the counter's receipt printer. "保存"
// writes [printer] of the settings file and the printer is used at once; "打印测试页" prints
// the test page with the settings as they stand on the page, saved or not.

#include "app/Context.h"
#include "receipts/PrinterSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lanxi {
class ReceiptDesk;

class TReceiptPrinterPage : public QWidget {
    Q_OBJECT
public:
    TReceiptPrinterPage(const Context& ctx, QString iniPath, ReceiptDesk& desk,
                        QWidget* parent = nullptr);

    void load(const PrinterSettings& s);  // shows the settings on the page
    PrinterSettings settings() const;     // the page as it stands
    void SaveClick();
    void TestClick();

    QComboBox* ComboConnection;  // 不使用 / 网络打印机 / 设备文件 / CUPS 队列
    QLineEdit* EditHost;
    QSpinBox* SpinPort;
    QLineEdit* EditDevice;
    QLineEdit* EditQueue;
    QComboBox* ComboPaper;  // 58mm（每行32字符） / 80mm（每行48字符）
    QCheckBox* CheckDrawer;
    QCheckBox* CheckCut;
    QCheckBox* CheckQr;
    QSpinBox* SpinCopies;
    QSpinBox* SpinTimeout;
    QPushButton* BtnSave;
    QPushButton* BtnTest;

private:
    void showConnection();

    Context m_ctx;
    QString m_iniPath;
    ReceiptDesk& m_desk;
};

namespace printerPageText {
inline const QString saved = QStringLiteral("小票打印机设置已保存。");
inline const QString chooseConnection = QStringLiteral("请先选择小票打印机的连接方式！");
}  // namespace printerPageText

}  // namespace lanxi
