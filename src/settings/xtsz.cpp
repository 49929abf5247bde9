#include "settings/xtsz.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"
#include "db/Filter.h"
#include "settings/fjlx.h"
#include "settings/jflx.h"
#include "settings/spfj.h"
#include "settings/spsz.h"
#include "settings/yhfa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The settings window: its pages are built in xtszCatalog.cpp, xtszStaff.cpp and
// xtszMoney.cpp, with their handlers.

namespace lanxi::settings {

QPushButton* TxtszForm::addButton(QWidget* parent, int n, const QString& text,
                                  void (TxtszForm::*handler)()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("BitBtn%1").arg(n));
    b->setAutoDefault(false);
    m_buttons.insert(n, b);
    if (handler)
        connect(b, &QPushButton::clicked, this,
                shieldedSlot(m_ctx.prompter, [this, handler] { (this->*handler)(); }));
    return b;
}

TxtszForm::TxtszForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("xtszForm"));
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    fjlxForm = new TfjlxForm(ctx, this);
    jflxForm = new TjflxForm(ctx, this);
    spfjForm = new TspfjForm(ctx, this);
    plspfjForm = new TplspfjForm(ctx, this);
    splbForm = new TsplbForm(ctx, this);
    spszForm = new TspszForm(ctx, this);
    spjthForm = new TspjthForm(ctx, this);
    yhfaForm = new TyhfaForm(ctx, this);

    PageControl1 = named(new QTabWidget(this), "PageControl1");

    addBasicPage();
    addGoodsPage();
    addTechniciansPage();
    addMembersPage();
    addMoneyPage();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(1000, 720);

    m_fields = {{QStringLiteral("消费积分"), Edit1},     {QStringLiteral("折对比例"), Edit2},
                {QStringLiteral("生日提醒"), Edit3},     {QStringLiteral("全场打折比率"), Edit4},
                {QStringLiteral("消费打折金额"), Edit5}, {QStringLiteral("消费打折"), Edit6},
                {QStringLiteral("消费优惠金额"), Edit7}, {QStringLiteral("优惠金额"), Edit8},
                {QStringLiteral("全天计费"), MaskEdit1}, {QStringLiteral("半天计费"), MaskEdit2},
                {QStringLiteral("一天计费"), MaskEdit3}, {QStringLiteral("宽限时间"), Edit9},
                {QStringLiteral("小时转全天"), Edit10},  {QStringLiteral("时间转全天"), MaskEdit4}};

    // Double clicks edit, as the "修改" buttons do.
    const std::pair<DbGrid*, void (TxtszForm::*)()> edits[] = {
        {DBGrid1, &TxtszForm::BitBtn3Click},  {DBGrid2, &TxtszForm::BitBtn8Click},
        {DBGrid3, &TxtszForm::BitBtn11Click}, {DBGrid4, &TxtszForm::BitBtn14Click},
        {DBGrid5, &TxtszForm::BitBtn20Click}, {DBGrid7, &TxtszForm::BitBtn26Click},
        {DBGrid8, &TxtszForm::BitBtn30Click}, {DBGrid10, &TxtszForm::BitBtn33Click}};
    for (const auto& [g, handler] : edits)
        connect(g, &DbGrid::cellDoubleClicked, this,
                shieldedSlot(m_ctx.prompter, [this, h = handler] { (this->*h)(); }));
    connect(DBGrid6, &DbGrid::cellClicked, this,
            [this] { Edit11->setText(current(m_ctx.dm.ADODS_jslx, QStringLiteral("技师类型"))); });
    connect(DBGrid9, &DbGrid::cellClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { showSchemeItems(); }));
    connect(SpeedButton1, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton1Click(); }));

    // Filters.
    connect(ComboBox2, &QComboBox::activated, this, [this] {
        const QString t = ComboBox2->currentText();
        m_ctx.dm.ADODS_spfj.setFilter(t.isEmpty() || t == QStringLiteral("所有包间")
                                          ? Filter()
                                          : Filter::eq(QStringLiteral("名称"), t));
    });
    connect(ComboBox3, &QComboBox::activated, this, [this] {
        const QString t = ComboBox3->currentText();
        m_ctx.dm.ADODS_spxx.setFilter(t.isEmpty() || t == QStringLiteral("所有项目")
                                          ? Filter()
                                          : Filter::eq(QStringLiteral("项目类别"), t));
    });
    connect(ComboBox4, &QComboBox::activated, this, [this] {
        const QString t = ComboBox4->currentText();
        m_ctx.dm.ADODS_js.setFilter(t.isEmpty() || t == QStringLiteral("所有技师")
                                        ? Filter()
                                        : Filter::eq(QStringLiteral("技师类型"), t));
    });

    // Boxes that enable their fields, and the exclusive choices.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        CheckBox3->setEnabled(on);
        if (!on) CheckBox3->setChecked(false);
    });
    for (const auto& [box, field] :
         {std::pair{CheckBox4, Edit1}, std::pair{CheckBox5, Edit2}, std::pair{CheckBox6, Edit3}})
        connect(box, &QCheckBox::toggled, field, &QLineEdit::setEnabled);
    auto exclusive = [this](QCheckBox* pressed, const QList<QCheckBox*>& others) {
        connect(pressed, &QCheckBox::clicked, this, [this, others](bool on) {
            if (on)
                for (QCheckBox* o : others) o->setChecked(false);
            enableRuleBoxes();
        });
    };
    exclusive(CheckBox7, {CheckBox8});
    exclusive(CheckBox8, {CheckBox7});
    exclusive(CheckBox9, {CheckBox10, CheckBox13, CheckBox16});
    exclusive(CheckBox10, {CheckBox9, CheckBox13, CheckBox16});
    exclusive(CheckBox13, {CheckBox9, CheckBox10, CheckBox16});
    exclusive(CheckBox16, {CheckBox9, CheckBox10, CheckBox13});
    exclusive(CheckBox11, {CheckBox12});
    exclusive(CheckBox12, {CheckBox11});
    exclusive(CheckBox14, {CheckBox15});
    exclusive(CheckBox15, {CheckBox14});
    enableEditors();
}

// Gives an empty text when the dataset is closed, has no rows or has no current row, so callers
// can ask without checking first.
QString TxtszForm::current(Dataset& ds, const QString& column) {
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return {};
    return ds.text(column);
}

// Brings a dataset up to date whether or not it is open at the moment.
void TxtszForm::reopen(Dataset& ds) {
    if (ds.isOpen())
        ds.requery();
    else
        ds.open();
}

// A button is on only while its editor function is set. The functions are empty during
// construction, so these buttons start off; after setting one, call this or fill(). The pages must
// exist, as button(n) is null for an unknown number.
void TxtszForm::enableEditors() {
    for (int n : {19, 20}) button(n)->setEnabled(bool(editShift));
    for (int n : {25, 26}) button(n)->setEnabled(bool(editTechnician));
    for (int n : {29, 30}) button(n)->setEnabled(bool(editMemberLevel));
    button(17)->setEnabled(bool(editCommission));
}

void TxtszForm::addPage(QWidget* page, const QString& caption, std::function<void()> opened) {
    PageControl1->addTab(page, caption);
    if (opened) m_pagesOpened.push_back(std::move(opened));
}

// Loading comes first because exec() returns only after the window has closed.
void TxtszForm::ToolButton7Click() {
    fill();
    exec();
}

// Keeps each choice by its text, since positions shift as entries come and go. If C stood at 2 and
// the entry before it was deleted, it is found again at 1; a choice that has vanished gives -1,
// which max turns into entry 0.
void TxtszForm::refillFilters() {
    auto refill = [](QComboBox* box, const QStringList& items) {
        const QString was = box->currentText();
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(std::max(0, int(box->findText(was))));
    };
    refill(ComboBox2, roomTypeFilterChoices(m_ctx));
    refill(ComboBox3, categoryFilterChoices(m_ctx));
    refill(ComboBox4, technicianTypeFilterChoices(m_ctx));
}

void TxtszForm::fill() {
    TkavoDMForm& dm = m_ctx.dm;
    for (Dataset* ds :
         {&dm.ADODS_fjlx, &dm.ADODS_spfj, &dm.ADODS_splb, &dm.ADODS_spxx, &dm.ADODS_bc,
          &dm.ADODS_jslx, &dm.ADODS_js, &dm.ADODS_hydj, &dm.ADODS_zdjf}) {
        ds->close();
        ds->clearFilter();
        ds->open();
    }
    ComboBox2->clear();
    ComboBox3->clear();
    ComboBox4->clear();
    refillFilters();
    const auto t = readTechnicianSwitches(m_ctx);
    m_technicianRow = t.row;
    showTechnicianSwitches(t.values);
    const auto m = readMemberSwitches(m_ctx);
    m_memberRow = m.row;
    showMemberSwitches(m.values);
    const auto c = readCheckoutRules(m_ctx);
    m_checkoutRow = c.row;
    showCheckoutRules(c.values);
    const auto f = readFullDayRules(m_ctx);
    m_fullDayRow = f.row;
    showFullDayRules(f.values);
    Edit11->clear();
    closeSchemePanel();
    PageControl1->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    enableEditors();
    for (const auto& opened : m_pagesOpened) opened();
}

// A name without an entry in m_fields gives null, and the focus then stays where it is.
void TxtszForm::focusField(const SaveResult& r) {
    if (QWidget* w = m_fields.value(r.field)) w->setFocus();
}

// QDialog passes accept, reject and the close box through here, so the datasets are released
// however the window ends. The list also names the two scheme datasets, which fill() does not
// open.
void TxtszForm::done(int result) {
    TkavoDMForm& dm = m_ctx.dm;
    for (Dataset* ds : {&dm.ADODS_fjlx, &dm.ADODS_spfj, &dm.ADODS_splb, &dm.ADODS_spxx,
                        &dm.ADODS_bc, &dm.ADODS_jslx, &dm.ADODS_js, &dm.ADODS_hydj, &dm.ADODS_zdjf,
                        &dm.ADODS_yhfa, &dm.ADOQ_yhmx}) {
        ds->clearFilter();
        ds->close();
    }
    QDialog::done(result);
}

}  // namespace lanxi::settings
