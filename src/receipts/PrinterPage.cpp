/*
 * Lets the operator edit the receipt printer's settings, save them and print a test page. The
 * widgets are the only store of unsaved edits: load fills them from a settings value and
 * settings() builds one back from them, so a new setting has to be added to both. Saving goes
 * through the settings file and on to the desk, while a test takes the page's values as they
 * stand, without storing them.
 */
#include "receipts/PrinterPage.h"

#include "app/kit/Layouts.h"
#include "receipts/ReceiptDesk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lanxi {

TReceiptPrinterPage::TReceiptPrinterPage(const Context& ctx, QString iniPath, ReceiptDesk& desk,
                                         QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_iniPath(std::move(iniPath)), m_desk(desk) {
    setObjectName(QStringLiteral("printerPage"));
    ComboConnection = named(new QComboBox(this), "ComboConnection");
    // The order of the entries is part of the logic: load, settings and showConnection convert
    // between the index and PrinterConnection by a plain cast, so entries and enum values must be
    // changed together.
    ComboConnection->addItems({QStringLiteral("不使用（打印预览）"), QStringLiteral("网络打印机"),
                               QStringLiteral("设备文件"), QStringLiteral("CUPS 队列")});
    EditHost = named(new QLineEdit(this), "EditHost");
    EditHost->setPlaceholderText(QStringLiteral("如：192.168.1.50"));
    SpinPort = named(new QSpinBox(this), "SpinPort");
    // The spin boxes also bound what load puts in: a stored port of 0 would show as 1, and the
    // next save would write that 1. Copies and timeout behave likewise.
    SpinPort->setRange(1, 65535);
    EditDevice = named(new QLineEdit(this), "EditDevice");
    EditDevice->setPlaceholderText(QStringLiteral("如：/dev/usb/lp0"));
    EditQueue = named(new QLineEdit(this), "EditQueue");
    ComboPaper = named(new QComboBox(this), "ComboPaper");
    // Index 1 stands for 80 mm in load and settings, and any other index for 58 mm.
    ComboPaper->addItems(
        {QStringLiteral("58mm（每行32字符）"), QStringLiteral("80mm（每行48字符）")});
    CheckDrawer = named(new QCheckBox(QStringLiteral("收付现金时打开钱箱"), this), "CheckDrawer");
    CheckCut = named(new QCheckBox(QStringLiteral("打印后切纸"), this), "CheckCut");
    CheckQr = named(new QCheckBox(QStringLiteral("打印单号二维码"), this), "CheckQr");
    SpinCopies = named(new QSpinBox(this), "SpinCopies");
    SpinCopies->setRange(1, 9);
    SpinTimeout = named(new QSpinBox(this), "SpinTimeout");
    SpinTimeout->setRange(200, 30000);
    SpinTimeout->setSingleStep(500);
    SpinTimeout->setSuffix(QStringLiteral(" 毫秒"));
    BtnSave = named(new QPushButton(QStringLiteral("保存"), this), "BtnSave");
    BtnTest = named(new QPushButton(QStringLiteral("打印测试页"), this), "BtnTest");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("连接方式："), ComboConnection);
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(EditHost, 1);
    hostRow->addWidget(new QLabel(QStringLiteral("端口："), this));
    hostRow->addWidget(SpinPort);
    form->addRow(QStringLiteral("打印机地址："), hostRow);
    form->addRow(QStringLiteral("设备文件："), EditDevice);
    form->addRow(QStringLiteral("CUPS 队列："), EditQueue);
    form->addRow(QStringLiteral("纸张宽度："), ComboPaper);
    form->addRow(QStringLiteral("编码："),
                 new QLabel(QStringLiteral("GB18030（打印机中文模式）"), this));
    form->addRow(QStringLiteral("打印份数："), SpinCopies);
    form->addRow(QStringLiteral("等待时间："), SpinTimeout);
    form->addRow(QString(), CheckDrawer);
    form->addRow(QString(), CheckCut);
    form->addRow(QString(), CheckQr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnTest);
    buttons->addWidget(BtnSave);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addStretch();
    v->addLayout(buttons);

    connect(ComboConnection, &QComboBox::currentIndexChanged, this, [this] { showConnection(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BtnTest, &QPushButton::clicked, this, [this] { TestClick(); });
    // Comes last because load writes to every input widget and needs them all created.
    load(desk.settings());
}

void TReceiptPrinterPage::load(const PrinterSettings& s) {
    ComboConnection->setCurrentIndex(int(s.connection));
    EditHost->setText(s.host);
    SpinPort->setValue(s.port);
    EditDevice->setText(s.device);
    EditQueue->setText(s.queue);
    // Only two widths survive the page: a stored 76 shows as 58 mm and a stored 100 as 80 mm, and
    // saving writes the width shown.
    ComboPaper->setCurrentIndex(s.paperWidthMm >= 80 ? 1 : 0);
    CheckDrawer->setChecked(s.openDrawer);
    CheckCut->setChecked(s.cut);
    CheckQr->setChecked(s.qrCode);
    SpinCopies->setValue(s.copies);
    SpinTimeout->setValue(s.timeoutMs);
    // Called directly because the combo box signals only a change of index: loading the connection
    // already selected would otherwise leave the enabled states as they were.
    showConnection();
}

PrinterSettings TReceiptPrinterPage::settings() const {
    PrinterSettings s;
    s.connection = PrinterConnection(ComboConnection->currentIndex());
    // Trimmed so that an address of blanks alone counts as empty in the check before a test page.
    s.host = EditHost->text().trimmed();
    s.port = SpinPort->value();
    s.device = EditDevice->text().trimmed();
    s.queue = EditQueue->text().trimmed();
    s.paperWidthMm = ComboPaper->currentIndex() == 1 ? 80 : 58;
    s.openDrawer = CheckDrawer->isChecked();
    s.cut = CheckCut->isChecked();
    s.qrCode = CheckQr->isChecked();
    s.copies = SpinCopies->value();
    s.timeoutMs = SpinTimeout->value();
    return s;
}

// Enables just the fields the chosen connection uses. Disabled fields keep their text, and
// settings() still reads it, so switching from network to device and back loses no address and a
// save writes the unused ones too.
void TReceiptPrinterPage::showConnection() {
    const auto c = PrinterConnection(ComboConnection->currentIndex());
    EditHost->setEnabled(c == PrinterConnection::Network);
    SpinPort->setEnabled(c == PrinterConnection::Network);
    EditDevice->setEnabled(c == PrinterConnection::Device);
    EditQueue->setEnabled(c == PrinterConnection::Cups);
    BtnTest->setEnabled(c != PrinterConnection::None);
}

void TReceiptPrinterPage::SaveClick() {
    settings().write(m_iniPath);
    // Read back as a start would: a connection without its address is none.
    const PrinterSettings stored = PrinterSettings::read(m_iniPath);
    // The desk gets the values as read back rather than as typed, so it works from now on with
    // what the next start would find.
    m_desk.setSettings(stored);
    // Shows the outcome on the page too, in case reading changed something the operator had
    // entered.
    load(stored);
    m_ctx.prompter.information(printerPageText::saved);
}

void TReceiptPrinterPage::TestClick() {
    PrinterSettings s = settings();
    // The page's values haven't been through the file here, so a missing address has to be caught
    // by hand: each connection is checked for its own field only. The port needs no test, as its
    // spin box can't go below 1.
    if (!s.enabled() || (s.connection == PrinterConnection::Network && s.host.isEmpty()) ||
        (s.connection == PrinterConnection::Device && s.device.isEmpty()) ||
        (s.connection == PrinterConnection::Cups && s.queue.isEmpty())) {
        m_ctx.prompter.error(printerPageText::chooseConnection);
        return;
    }
    // Passes the edited settings along explicitly, since the desk still holds the saved ones; a
    // connection can thus be tried before it is saved.
    m_desk.printTestPage(s, m_ctx.session.venueName, m_ctx.clock.now());
}

}  // namespace lanxi
