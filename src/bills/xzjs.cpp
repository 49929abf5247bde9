/*
 * Lets the user pick an on-shift technician for a service, in one of two modes. In both, prepare
 * resets the window and loads the shared dataset ADOQ_xzfws, and BitBtn1Click turns the current
 * row into a choice and checks it. In change mode the click also writes the change through
 * AssignTechnician; in booking mode chooseFor just returns the choice for its caller to write.
 * Closing the dialog closes the dataset, so prepare has to run before each exec.
 */
#include "bills/xzjs.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "bills/RowColours.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lanxi::bills {

TxzjsForm::TxzjsForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("xzjsForm"));
    setWindowTitle(QStringLiteral("选择技师"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setRowSelect(true);
    // The grid and BitBtn1Click share this dataset: the click reads the number from the dataset's
    // current record, not from the grid.
    DBGrid1->setDataset(&m_ctx.dm.ADOQ_xzfws);
    DBGrid1->setMinimumSize(420, 240);
    DBGrid1->setColumnWidths({{QStringLiteral("编号"), 60},
                              {QStringLiteral("姓名"), 80},
                              {QStringLiteral("性别"), 50},
                              {QStringLiteral("当前状态"), 70},
                              {QStringLiteral("技师类型"), 90}});
    new RowColours(DBGrid1, technicianColour);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Digits of whatever length and an empty field pass here. The range is checked by parseMinutes
    // when the service is assigned.
    Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));
    Edit2->setMaximumWidth(80);
    CheckBox1 = new QCheckBox(QStringLiteral("到时停止计费并将技师置为空闲状态"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    RadioButton1 = new QRadioButton(QStringLiteral("轮单"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("点单"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // With auto-default on, QDialog could press a button when Enter is typed in a field. Enter in
    // the search has its own handler below.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("服务项目："), this));
    top->addWidget(Label5, 1);
    top->addWidget(new QLabel(QStringLiteral("技师编号/姓名："), this));
    top->addWidget(Edit1);
    auto* timer = new QHBoxLayout;
    timer->addWidget(new QLabel(QStringLiteral("计时提醒："), this));
    timer->addWidget(Edit2);
    timer->addWidget(new QLabel(QStringLiteral("分钟"), this));
    timer->addWidget(CheckBox1);
    timer->addStretch();
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RadioButton1);
    kinds->addWidget(RadioButton2);
    kinds->addStretch();
    kinds->addWidget(BitBtn1);
    kinds->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("服务生列表"), this));
    layout->addWidget(DBGrid1);
    layout->addLayout(timer);
    layout->addLayout(kinds);

    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& t) { filterOnShiftList(m_ctx, t); });  // in memory
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn2Click(); }));
    // Enter in the search takes the technician shown selected, as "确定" does.
    DataEntry::install(this, DataEntry::FocusColour)
        ->onEnter(Edit1, shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

void TxzjsForm::prepare(const ServiceContext& service) {
    m_service = service;
    // Without this reset, a cancelled run could return the choice of an earlier one.
    m_choice.reset();
    // Clearing a non-empty search fires textChanged and so filterOnShiftList. It is done before
    // openOnShiftList, which then loads the list without a filter.
    Edit1->clear();
    Edit2->setText(QStringLiteral("0"));
    RadioButton1->setChecked(true);
    CheckBox1->setChecked(false);
    Label5->setText(service.itemName);
    openOnShiftList(m_ctx);
    // Selecting the first row lets Enter or the confirm button work without a click in the list.
    if (!m_ctx.dm.ADOQ_xzfws.isEmpty()) DBGrid1->selectRow(0);
    Edit1->setFocus();
}

// The result of exec is not needed: m_choice is emptied by prepare and set only just before
// accept, so closing the window in another way returns nothing.
std::optional<TechnicianChoice> TxzjsForm::chooseFor(const ServiceContext& service) {
    prepare(service);
    exec();
    return m_choice;
}

bool TxzjsForm::N40Click(const QString& roomCaption) {
    const std::optional<ServiceContext> service = prepareChangeMode(m_ctx, roomCaption);
    if (!service) return false;
    prepare(*service);
    // By the time exec returns Accepted, BitBtn1Click has already written the change of
    // technician.
    return exec() == QDialog::Accepted;
}

bool TxzjsForm::BitBtn1Click() {
    Dataset& list = m_ctx.dm.ADOQ_xzfws;
    if (!list.isOpen() || list.isEmpty()) {
        m_ctx.prompter.warning(QStringLiteral("当前没有在班技师！"));
        return false;
    }
    // Without a current record there is no number to read, so the click does nothing and the
    // window stays open.
    if (list.recNo() < 0) return false;
    // The values are copied out of the dataset here, because accept closes it. An empty minutes
    // field becomes "0", for which assignTechnician writes no reminder.
    const TechnicianChoice choice{
        list.text(QStringLiteral("编号")), RadioButton1->isChecked(),
        Edit2->text().trimmed().isEmpty() ? QStringLiteral("0") : Edit2->text(),
        CheckBox1->isChecked()};
    // This check writes nothing. In change mode assignTechnician tests the technician again as it
    // writes, since another station may have booked them in between.
    if (!technicianAvailable(m_ctx, m_service, choice.technician)) return false;
    // In booking mode the first operand is false, so AssignTechnician is not called and nothing is
    // written here.
    if (m_service.changeMode && !AssignTechnician(m_ctx, m_service, choice)) {
        openOnShiftList(m_ctx);  // show the states as they are now
        return false;
    }
    m_choice = choice;
    accept();
    return true;
}

void TxzjsForm::BitBtn2Click() {
    m_choice.reset();
    reject();
}

// QDialog passes accept, reject, Escape and the window's close button through done, so the shared
// dataset is left unfiltered and closed however the window ends.
void TxzjsForm::done(int result) {
    m_ctx.dm.ADOQ_xzfws.clearFilter();
    m_ctx.dm.ADOQ_xzfws.close();
    QDialog::done(result);
}

}  // namespace lanxi::bills
