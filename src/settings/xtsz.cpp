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
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::settings {

namespace {

DbGrid* grid(QWidget* parent, const char* name, Dataset& ds) {
    auto* g = named(new DbGrid(parent), name);
    g->setRowSelect(true);
    g->setDataset(&ds);
    g->setMinimumHeight(150);
    return g;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text) {
    return named(new QCheckBox(text, parent), name);
}

QLineEdit* edit(QWidget* parent, const char* name, const char* pattern, int width = 70) {
    auto* e = named(new QLineEdit(parent), name);
    if (pattern)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), e));
    e->setMaximumWidth(width);
    return e;
}

QLineEdit* timeBox(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setInputMask(QStringLiteral("99:99:99"));
    e->setMaximumWidth(80);
    return e;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : widgets) h->addWidget(w);
    h->addStretch();
    return h;
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

const char* const numberPattern = "\\d{0,9}(\\.\\d{0,6})?\\.?\\d*";

}  // namespace

QPushButton* TxtszForm::addButton(QWidget* parent, int n, const QString& text,
                                  void (TxtszForm::*handler)()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("BitBtn%1").arg(n));
    b->setAutoDefault(false);
    m_buttons.insert(n, b);
    if (handler)
        connect(b, &QPushButton::clicked, this,
                [this, handler] { shielded(m_ctx.prompter, [&] { (this->*handler)(); }); });
    return b;
}

TxtszForm::TxtszForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("xtszForm"));
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    TkavoDMForm& dm = m_ctx.dm;
    fjlxForm = new TfjlxForm(ctx, this);
    jflxForm = new TjflxForm(ctx, this);
    spfjForm = new TspfjForm(ctx, this);
    plspfjForm = new TplspfjForm(ctx, this);
    splbForm = new TsplbForm(ctx, this);
    spszForm = new TspszForm(ctx, this);
    spjthForm = new TspjthForm(ctx, this);
    yhfaForm = new TyhfaForm(ctx, this);

    PageControl1 = named(new QTabWidget(this), "PageControl1");

    // 1. 基础项目设置
    auto* basic = new QWidget(this);
    DBGrid1 = grid(basic, "DBGrid1", dm.ADODS_fjlx);
    DBGrid1->hideColumns({QStringLiteral("编号")});
    DBGrid2 = grid(basic, "DBGrid2", dm.ADODS_spfj);
    DBGrid2->hideColumns({QStringLiteral("ID")});
    ComboBox2 = named(new QComboBox(basic), "ComboBox2");
    ComboBox2->setMinimumWidth(120);
    auto* types = new QGroupBox(QStringLiteral("房间类型"), basic);
    auto* tl = new QVBoxLayout(types);
    tl->addWidget(DBGrid1);
    tl->addLayout(
        buttonRow({addButton(types, 2, QStringLiteral("添加"), &TxtszForm::BitBtn2Click),
                   addButton(types, 3, QStringLiteral("修改"), &TxtszForm::BitBtn3Click),
                   addButton(types, 4, QStringLiteral("删除"), &TxtszForm::BitBtn4Click)}));
    auto* places = new QGroupBox(QStringLiteral("手牌、房间"), basic);
    auto* pl = new QVBoxLayout(places);
    pl->addLayout(row({label(places, QStringLiteral("按包间类型过滤：")), ComboBox2}));
    pl->addWidget(DBGrid2);
    pl->addLayout(
        buttonRow({addButton(places, 6, QStringLiteral("单个添加"), &TxtszForm::BitBtn6Click),
                   addButton(places, 7, QStringLiteral("批量添加"), &TxtszForm::BitBtn7Click),
                   addButton(places, 8, QStringLiteral("修改"), &TxtszForm::BitBtn8Click),
                   addButton(places, 9, QStringLiteral("删除"), &TxtszForm::BitBtn9Click)}));
    auto* bl = new QVBoxLayout(basic);
    bl->addWidget(types);
    bl->addWidget(places);
    bl->addWidget(label(basic, QStringLiteral("注：系统设置内容软件重启生效！")));
    PageControl1->addTab(basic, QStringLiteral("基础项目设置"));

    // 2. 商品项目设置
    auto* goods = new QWidget(this);
    DBGrid3 = grid(goods, "DBGrid3", dm.ADODS_splb);
    DBGrid3->hideColumns({QStringLiteral("编号")});
    DBGrid4 = grid(goods, "DBGrid4", dm.ADODS_spxx);
    DBGrid4->setMoneyColumns({QStringLiteral("预设单价")});
    ComboBox3 = named(new QComboBox(goods), "ComboBox3");
    ComboBox3->setMinimumWidth(120);
    auto* cats = new QGroupBox(QStringLiteral("商品类别"), goods);
    auto* cl = new QVBoxLayout(cats);
    cl->addWidget(DBGrid3);
    cl->addLayout(
        buttonRow({addButton(cats, 10, QStringLiteral("添加类别"), &TxtszForm::BitBtn10Click),
                   addButton(cats, 11, QStringLiteral("修改类别"), &TxtszForm::BitBtn11Click),
                   addButton(cats, 12, QStringLiteral("删除类别"), &TxtszForm::BitBtn12Click)}));
    auto* items = new QGroupBox(QStringLiteral("商品项目"), goods);
    auto* il = new QVBoxLayout(items);
    il->addLayout(row({label(items, QStringLiteral("按项目类别过滤：")), ComboBox3}));
    il->addWidget(DBGrid4);
    il->addLayout(
        buttonRow({addButton(items, 13, QStringLiteral("添加商品"), &TxtszForm::BitBtn13Click),
                   addButton(items, 14, QStringLiteral("修改商品"), &TxtszForm::BitBtn14Click),
                   addButton(items, 15, QStringLiteral("删除商品"), &TxtszForm::BitBtn15Click),
                   addButton(items, 17, QStringLiteral("提成设置"), &TxtszForm::BitBtn17Click),
                   addButton(items, 37, QStringLiteral("商品进退货"), &TxtszForm::BitBtn37Click)}));
    auto* gl = new QVBoxLayout(goods);
    gl->addWidget(cats);
    gl->addWidget(items);
    PageControl1->addTab(goods, QStringLiteral("商品项目设置"));

    // 3. 技师设置
    auto* techs = new QWidget(this);
    CheckBox1 = check(techs, "CheckBox1", QStringLiteral("启用服务生状态"));
    CheckBox2 = check(techs, "CheckBox2", QStringLiteral("服务生自动排班"));
    CheckBox3 = check(techs, "CheckBox3", QStringLiteral("服务生可以为同一客人提供其它服务"));
    DBGrid5 = grid(techs, "DBGrid5", dm.ADODS_bc);
    DBGrid5->hideColumns({QStringLiteral("不自动轮班")});
    DBGrid6 = grid(techs, "DBGrid6", dm.ADODS_jslx);
    DBGrid6->hideColumns({QStringLiteral("编号")});
    Edit11 = edit(techs, "Edit11", nullptr, 140);
    DBGrid7 = grid(techs, "DBGrid7", dm.ADODS_js);
    ComboBox4 = named(new QComboBox(techs), "ComboBox4");
    ComboBox4->setMinimumWidth(120);
    auto* switches = new QGroupBox(QStringLiteral("服务生状态"), techs);
    auto* sw = new QGridLayout(switches);
    sw->addWidget(CheckBox1, 0, 0);
    sw->addWidget(
        label(switches, QStringLiteral("注：服务生状态分为忙、闲，处于闲状态的才能提供服务！")), 0,
        1);
    sw->addWidget(CheckBox2, 1, 0);
    sw->addWidget(
        label(switches, QStringLiteral("注：服务生的班次每天自动轮换！设置后重新启动软件后生效。")),
        1, 1);
    sw->addWidget(CheckBox3, 2, 0);
    sw->addWidget(
        label(switches, QStringLiteral("注：此项设置用于服务生忙状态时也可为同一客人服务！")), 2,
        1);
    sw->addWidget(addButton(switches, 18, QStringLiteral("保存"), &TxtszForm::BitBtn18Click), 3, 1,
                  Qt::AlignRight);
    auto* shifts = new QGroupBox(QStringLiteral("班次"), techs);
    auto* shl = new QVBoxLayout(shifts);
    shl->addWidget(DBGrid5);
    shl->addLayout(
        buttonRow({addButton(shifts, 19, QStringLiteral("增加班次"), &TxtszForm::BitBtn19Click),
                   addButton(shifts, 20, QStringLiteral("修改班次"), &TxtszForm::BitBtn20Click),
                   addButton(shifts, 21, QStringLiteral("删除班次"), &TxtszForm::BitBtn21Click)}));
    auto* ttypes = new QGroupBox(QStringLiteral("技师类型"), techs);
    auto* ttl = new QVBoxLayout(ttypes);
    ttl->addWidget(DBGrid6);
    ttl->addLayout(row({label(ttypes, QStringLiteral("技师类型：")), Edit11}));
    ttl->addLayout(
        buttonRow({addButton(ttypes, 22, QStringLiteral("添加"), &TxtszForm::BitBtn22Click),
                   addButton(ttypes, 23, QStringLiteral("修改"), &TxtszForm::BitBtn23Click),
                   addButton(ttypes, 24, QStringLiteral("删除"), &TxtszForm::BitBtn24Click)}));
    auto* people = new QGroupBox(QStringLiteral("技师"), techs);
    auto* ppl = new QVBoxLayout(people);
    ppl->addLayout(row({label(people, QStringLiteral("按服务等级过滤：")), ComboBox4}));
    ppl->addWidget(DBGrid7);
    ppl->addLayout(
        buttonRow({addButton(people, 25, QStringLiteral("添加技师"), &TxtszForm::BitBtn25Click),
                   addButton(people, 26, QStringLiteral("修改技师"), &TxtszForm::BitBtn26Click),
                   addButton(people, 27, QStringLiteral("删除技师"), &TxtszForm::BitBtn27Click)}));
    auto* middle = new QHBoxLayout;
    middle->addWidget(shifts);
    middle->addWidget(ttypes);
    auto* tcl = new QVBoxLayout(techs);
    tcl->addWidget(switches);
    tcl->addLayout(middle);
    tcl->addWidget(people);
    tcl->addWidget(label(techs, QStringLiteral("注：请在商品项目设置中设置服务提成！")));
    PageControl1->addTab(techs, QStringLiteral("技师设置"));

    // 4. 会员设置
    auto* members = new QWidget(this);
    CheckBox4 = check(members, "CheckBox4", QStringLiteral("启用会员积分"));
    Edit1 = edit(members, "Edit1", "\\d{0,9}");
    CheckBox5 = check(members, "CheckBox5", QStringLiteral("启用储值卡折对比例"));
    Edit2 = edit(members, "Edit2", numberPattern);
    CheckBox6 = check(members, "CheckBox6", QStringLiteral("启用生日提前提醒"));
    Edit3 = edit(members, "Edit3", "\\d{0,4}");
    DBGrid8 = grid(members, "DBGrid8", dm.ADODS_hydj);
    auto* msw = new QGroupBox(QStringLiteral("会员设置"), members);
    auto* ml = new QVBoxLayout(msw);
    ml->addLayout(row({CheckBox4, label(msw, QStringLiteral("每消费")), Edit1,
                       label(msw, QStringLiteral("元积一分"))}));
    ml->addLayout(row({CheckBox5, label(msw, QStringLiteral("折对比例为")), Edit2,
                       label(msw, QStringLiteral("如：1.2即100元现金折对120元储值。"))}));
    ml->addLayout(row({CheckBox6, label(msw, QStringLiteral("生日提前")), Edit3,
                       label(msw, QStringLiteral("天提醒"))}));
    ml->addLayout(
        buttonRow({addButton(msw, 28, QStringLiteral("保存"), &TxtszForm::BitBtn28Click)}));
    auto* memberPages = new QTabWidget(members);
    auto* levels = new QWidget(memberPages);
    auto* lvl = new QVBoxLayout(levels);
    lvl->addWidget(DBGrid8);
    lvl->addLayout(
        buttonRow({addButton(levels, 29, QStringLiteral("添加等级"), &TxtszForm::BitBtn29Click),
                   addButton(levels, 30, QStringLiteral("修改等级"), &TxtszForm::BitBtn30Click),
                   addButton(levels, 31, QStringLiteral("删除等级"), &TxtszForm::BitBtn31Click)}));
    memberPages->addTab(levels, QStringLiteral("会员等级设置"));
    auto* mpl = new QVBoxLayout(members);
    mpl->addWidget(msw);
    mpl->addWidget(memberPages);
    PageControl1->addTab(members, QStringLiteral("会员设置"));

    // 5. 消费、计费设置
    auto* money = new QWidget(this);
    CheckBox7 = check(money, "CheckBox7", QStringLiteral("结帐时自动将应收金额取整"));
    CheckBox8 = check(money, "CheckBox8", QStringLiteral("结帐时自动将应收金额四舍五入"));
    CheckBox9 = check(money, "CheckBox9", QStringLiteral("启用全场打折"));
    Edit4 = edit(money, "Edit4", numberPattern);
    CheckBox10 = check(money, "CheckBox10", QStringLiteral("消费"));
    Edit5 = edit(money, "Edit5", numberPattern);
    Edit6 = edit(money, "Edit6", numberPattern);
    CheckBox11 = check(money, "CheckBox11", QStringLiteral("此方案仅作用于会员"));
    CheckBox12 = check(money, "CheckBox12", QStringLiteral("此方案仅作用于非会员"));
    CheckBox13 = check(money, "CheckBox13", QStringLiteral("消费"));
    Edit7 = edit(money, "Edit7", numberPattern);
    Edit8 = edit(money, "Edit8", numberPattern);
    CheckBox14 = check(money, "CheckBox14", QStringLiteral("此方案仅作用于会员"));
    CheckBox15 = check(money, "CheckBox15", QStringLiteral("此方案仅作用于非会员"));
    CheckBox16 = check(money, "CheckBox16", QString());
    CheckBox17 = check(money, "CheckBox17", QStringLiteral("任意打折"));
    SpeedButton1 = named(new QToolButton(money), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("设置按消费金额对个别项目打折的方案"));
    auto* rulesBox = new QGroupBox(QStringLiteral("结帐设置"), money);
    auto* rl = new QVBoxLayout(rulesBox);
    rl->addLayout(row({CheckBox7, CheckBox8}));
    rl->addLayout(row({CheckBox9, label(rulesBox, QStringLiteral("打折比率：")), Edit4}));
    rl->addLayout(row({CheckBox10, Edit5, label(rulesBox, QStringLiteral("元以上打")), Edit6,
                       label(rulesBox, QStringLiteral("折")), CheckBox11, CheckBox12}));
    rl->addLayout(row({CheckBox13, Edit7, label(rulesBox, QStringLiteral("元以上优惠")), Edit8,
                       label(rulesBox, QStringLiteral("元")), CheckBox14, CheckBox15}));
    rl->addLayout(row({CheckBox16, SpeedButton1}));
    rl->addLayout(row({CheckBox17}));
    rl->addLayout(
        buttonRow({addButton(rulesBox, 38, QStringLiteral("保存"), &TxtszForm::BitBtn38Click)}));

    Panel21 = named(new QFrame(money), "Panel21");
    DBGrid9 = grid(Panel21, "DBGrid9", dm.ADODS_yhfa);
    DBGrid9->setMoneyColumns({QStringLiteral("消费金额")});
    DBGrid11 = grid(Panel21, "DBGrid11", dm.ADOQ_yhmx);
    // Shown together with the tariffs, the scheme lists stay short so the page fits 768 rows.
    DBGrid9->setMinimumHeight(80);
    DBGrid11->setMinimumHeight(80);
    auto* schemes = new QGroupBox(QStringLiteral("优惠方案"), Panel21);
    (new QVBoxLayout(schemes))->addWidget(DBGrid9);
    auto* details = new QGroupBox(QStringLiteral("优惠明细"), Panel21);
    (new QVBoxLayout(details))->addWidget(DBGrid11);
    auto* pnl = new QVBoxLayout(Panel21);
    auto* lists = new QHBoxLayout;
    lists->addWidget(schemes);
    lists->addWidget(details);
    pnl->addLayout(lists);
    pnl->addLayout(
        buttonRow({addButton(Panel21, 5, QStringLiteral("添加"), &TxtszForm::BitBtn5Click),
                   addButton(Panel21, 16, QStringLiteral("删除"), &TxtszForm::BitBtn16Click),
                   addButton(Panel21, 39, QStringLiteral("关闭"), &TxtszForm::closeSchemePanel)}));

    PageControl3 = named(new QTabWidget(money), "PageControl3");
    auto* hourly = new QWidget(PageControl3);
    DBGrid10 = grid(hourly, "DBGrid10", dm.ADODS_zdjf);
    DBGrid10->setMinimumHeight(90);
    DBGrid10->setMoneyColumns({QStringLiteral("单位价格(元)"), QStringLiteral("最高消费")});
    auto* hl = new QVBoxLayout(hourly);
    hl->addWidget(DBGrid10);
    hl->addLayout(
        buttonRow({addButton(hourly, 32, QStringLiteral("添加类型"), &TxtszForm::BitBtn32Click),
                   addButton(hourly, 33, QStringLiteral("修改类型"), &TxtszForm::BitBtn33Click),
                   addButton(hourly, 34, QStringLiteral("删除类型"), &TxtszForm::BitBtn34Click),
                   addButton(hourly, 35, QStringLiteral("关闭"), nullptr)}));
    connect(button(35), &QPushButton::clicked, this, &QDialog::accept);
    PageControl3->addTab(hourly, QStringLiteral("钟点计费"));
    auto* day = new QWidget(PageControl3);
    MaskEdit1 = timeBox(day, "MaskEdit1");
    MaskEdit2 = timeBox(day, "MaskEdit2");
    MaskEdit3 = timeBox(day, "MaskEdit3");
    Edit9 = edit(day, "Edit9", "\\d{0,4}");
    CheckBox18 = check(day, "CheckBox18", QStringLiteral("开房不足一天的按一天计费"));
    Edit10 = edit(day, "Edit10", "\\d{0,3}");
    MaskEdit4 = timeBox(day, "MaskEdit4");
    auto* dl = new QVBoxLayout(day);
    dl->addLayout(row({label(day, QStringLiteral("客人开房时间在")), MaskEdit1,
                       label(day, QStringLiteral("之后按新的一天开始计费"))}));
    dl->addLayout(row({MaskEdit2, label(day, QStringLiteral("之后计价天数自动追加半天"))}));
    dl->addLayout(row({MaskEdit3, label(day, QStringLiteral("之后计价天数自动追加一天"))}));
    dl->addLayout(row({label(day, QStringLiteral("以上时限可以再宽限")), Edit9,
                       label(day, QStringLiteral("分钟"))}));
    dl->addLayout(row({CheckBox18}));
    dl->addLayout(row({label(day, QStringLiteral("1.钟点房超过")), Edit10,
                       label(day, QStringLiteral("小时自动转为全天房，并按全天房计费")),
                       label(day, QStringLiteral("注：0小时视为不启用此功能"))}));
    dl->addLayout(row({label(day, QStringLiteral("2.钟点房在")), MaskEdit4,
                       label(day, QStringLiteral("点后自动转为全天房，并按全天房计费")),
                       label(day, QStringLiteral("注：00:00:00点视为不启用此功能"))}));
    dl->addLayout(
        buttonRow({addButton(day, 36, QStringLiteral("保存"), &TxtszForm::BitBtn36Click)}));
    PageControl3->addTab(day, QStringLiteral("全天计费"));
    auto* moneyLayout = new QVBoxLayout(money);
    moneyLayout->addWidget(rulesBox);
    moneyLayout->addWidget(Panel21);
    moneyLayout->addWidget(PageControl3);
    PageControl1->addTab(money, QStringLiteral("消费、计费设置"));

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
                [this, h = handler] { shielded(m_ctx.prompter, [&] { (this->*h)(); }); });
    connect(DBGrid6, &DbGrid::cellClicked, this,
            [this] { Edit11->setText(current(m_ctx.dm.ADODS_jslx, QStringLiteral("技师类型"))); });
    connect(DBGrid9, &DbGrid::cellClicked, this,
            [this] { shielded(m_ctx.prompter, [&] { showSchemeItems(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { shielded(m_ctx.prompter, [&] { SpeedButton1Click(); }); });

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

QString TxtszForm::current(Dataset& ds, const QString& column) {
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return {};
    return ds.text(column);
}

void TxtszForm::reopen(Dataset& ds) {
    if (ds.isOpen())
        ds.requery();
    else
        ds.open();
}

void TxtszForm::enableEditors() {
    for (int n : {19, 20}) button(n)->setEnabled(bool(editShift));
    for (int n : {25, 26}) button(n)->setEnabled(bool(editTechnician));
    for (int n : {29, 30}) button(n)->setEnabled(bool(editMemberLevel));
    button(17)->setEnabled(bool(editCommission));
}

void TxtszForm::ToolButton7Click() {
    fill();
    exec();
}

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
}

void TxtszForm::showTechnicianSwitches(const TechnicianSwitches& s) {
    CheckBox1->setChecked(s.enabled);
    CheckBox2->setChecked(s.autoShifts);
    CheckBox3->setChecked(s.enabled && s.sameGuest);
    CheckBox3->setEnabled(s.enabled);
}

void TxtszForm::showMemberSwitches(const MemberSwitches& s) {
    CheckBox4->setChecked(s.points);
    Edit1->setText(s.pointsBase);
    CheckBox5->setChecked(s.ratioOn);
    Edit2->setText(s.ratio);
    CheckBox6->setChecked(s.reminder);
    Edit3->setText(s.days);
    Edit1->setEnabled(s.points);
    Edit2->setEnabled(s.ratioOn);
    Edit3->setEnabled(s.reminder);
}

void TxtszForm::showCheckoutRules(const CheckoutRules& s) {
    CheckBox7->setChecked(s.truncate);
    CheckBox8->setChecked(s.roundHalfEven);
    CheckBox9->setChecked(s.wholeHouse);
    Edit4->setText(s.wholeHouseRatio);
    CheckBox10->setChecked(s.amountDiscount);
    Edit5->setText(s.discountFrom);
    Edit6->setText(s.discountRatio);
    CheckBox11->setChecked(s.discountMembers);
    CheckBox12->setChecked(s.discountOthers);
    CheckBox13->setChecked(s.reduction);
    Edit7->setText(s.reductionFrom);
    Edit8->setText(s.reductionAmount);
    CheckBox14->setChecked(s.reductionMembers);
    CheckBox15->setChecked(s.reductionOthers);
    CheckBox16->setChecked(s.schemes);
    CheckBox17->setChecked(s.freeRatio);
    enableRuleBoxes();
}

void TxtszForm::enableRuleBoxes() {
    // Only the first ticked rule of 1 to 3 has its boxes open.
    const bool one = CheckBox9->isChecked();
    const bool two = !one && CheckBox10->isChecked();
    const bool three = !one && !two && CheckBox13->isChecked();
    Edit4->setEnabled(one);
    Edit5->setEnabled(two);
    Edit6->setEnabled(two);
    Edit7->setEnabled(three);
    Edit8->setEnabled(three);
}

void TxtszForm::showFullDayRules(const FullDayRules& s) {
    MaskEdit1->setText(s.newDay);
    MaskEdit2->setText(s.halfDay);
    MaskEdit3->setText(s.fullDay);
    Edit9->setText(s.grace);
    CheckBox18->setChecked(s.shortIsDay);
    Edit10->setText(s.hoursToDay);
    MaskEdit4->setText(s.timeToDay);
}

void TxtszForm::focusField(const SaveResult& r) {
    if (QWidget* w = m_fields.value(r.field)) w->setFocus();
}

// ---- 基础项目设置

void TxtszForm::BitBtn2Click() {
    fjlxForm->prepareNew();
    if (fjlxForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_fjlx);
    reopen(m_ctx.dm.ADODS_splb);
    refillFilters();
}

void TxtszForm::BitBtn3Click() {
    const QString id = current(m_ctx.dm.ADODS_fjlx, QStringLiteral("编号"));
    if (id.isEmpty() || !fjlxForm->prepareEdit(id.toLongLong())) return;
    if (fjlxForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_fjlx);
    reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn4Click() {
    const QString id = current(m_ctx.dm.ADODS_fjlx, QStringLiteral("编号"));
    if (id.isEmpty() || !deleteRoomType(m_ctx, id.toLongLong())) return;
    for (Dataset* ds :
         {&m_ctx.dm.ADODS_fjlx, &m_ctx.dm.ADODS_spfj, &m_ctx.dm.ADODS_spxx, &m_ctx.dm.ADODS_splb})
        reopen(*ds);
    refillFilters();
}

void TxtszForm::BitBtn6Click() {
    spfjForm->prepareNew();
    if (spfjForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_spfj);
    reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn7Click() {
    plspfjForm->prepare();
    if (plspfjForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_spfj);
    reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn8Click() {
    Dataset& ds = m_ctx.dm.ADODS_spfj;
    const QString id = current(ds, QStringLiteral("ID"));
    if (id.isEmpty() || !mayEditPlace(m_ctx, ds.text(QStringLiteral("状态")))) return;
    spfjForm->prepareEdit(id.toLongLong(), ds.text(QStringLiteral("编号")),
                          ds.text(QStringLiteral("名称")) + QLatin1Char('(') +
                              ds.text(QStringLiteral("性质")) + QLatin1Char(')'),
                          ds.text(QStringLiteral("所在区域")));
    if (spfjForm->exec() != QDialog::Accepted) return;
    reopen(ds);
    reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn9Click() {
    const QString id = current(m_ctx.dm.ADODS_spfj, QStringLiteral("ID"));
    if (id.isEmpty() || !deletePlace(m_ctx, id.toLongLong())) return;
    reopen(m_ctx.dm.ADODS_spfj);
    reopen(m_ctx.dm.ADODS_spxx);
}

// ---- 商品项目设置

void TxtszForm::BitBtn10Click() {
    splbForm->prepareNew();
    if (splbForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_splb);
    refillFilters();
}

void TxtszForm::BitBtn11Click() {
    Dataset& ds = m_ctx.dm.ADODS_splb;
    const QString id = current(ds, QStringLiteral("编号"));
    if (id.isEmpty()) return;
    splbForm->prepareEdit(
        id.toLongLong(), ds.text(QStringLiteral("商品类别")),
        ds.text(QStringLiteral("是否需要服务生提供服务")) == QStringLiteral("需要"));
    if (splbForm->exec() == QDialog::Accepted) reopen(ds);
}

void TxtszForm::BitBtn12Click() {
    const QString id = current(m_ctx.dm.ADODS_splb, QStringLiteral("编号"));
    if (id.isEmpty() || !deleteCategory(m_ctx, id.toLongLong())) return;
    reopen(m_ctx.dm.ADODS_splb);
    refillFilters();
}

void TxtszForm::BitBtn13Click() {
    spszForm->prepareNew();
    if (spszForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn14Click() {
    const QString code = current(m_ctx.dm.ADODS_spxx, QStringLiteral("项目编码"));
    if (code.isEmpty() || !spszForm->prepareEdit(code)) return;
    if (spszForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn15Click() {
    const QString code = current(m_ctx.dm.ADODS_spxx, QStringLiteral("项目编码"));
    if (code.isEmpty() || !deleteGoodsItem(m_ctx, code)) return;
    reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn17Click() {
    const QString code = current(m_ctx.dm.ADODS_spxx, QStringLiteral("项目编码"));
    if (code.isEmpty() || !editCommission || !mayHaveCommission(m_ctx, code)) return;
    editCommission(code);
}

void TxtszForm::BitBtn37Click() {
    const QString code = current(m_ctx.dm.ADODS_spxx, QStringLiteral("项目编码"));
    if (code.isEmpty() || !spjthForm->prepare(code)) return;
    if (spjthForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_spxx);
}

// ---- 技师设置

void TxtszForm::BitBtn18Click() {
    const SaveResult r = saveTechnicianSwitches(
        m_ctx, m_technicianRow,
        {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()});
    if (r.outcome == SaveOutcome::Refused) return;
    const auto again = readTechnicianSwitches(m_ctx);
    m_technicianRow = again.row;
    showTechnicianSwitches(again.values);
    reopen(m_ctx.dm.ADODS_js);
}

void TxtszForm::BitBtn19Click() {
    if (editShift && editShift(QString())) reopen(m_ctx.dm.ADODS_bc);
}

void TxtszForm::BitBtn20Click() {
    const QString shift = current(m_ctx.dm.ADODS_bc, QStringLiteral("班次"));
    if (!shift.isEmpty() && editShift && editShift(shift)) reopen(m_ctx.dm.ADODS_bc);
}

void TxtszForm::BitBtn21Click() {
    if (deleteShift(m_ctx, current(m_ctx.dm.ADODS_bc, QStringLiteral("班次"))))
        reopen(m_ctx.dm.ADODS_bc);
}

void TxtszForm::BitBtn22Click() {
    if (!addTechnicianType(m_ctx, Edit11->text())) return;
    reopen(m_ctx.dm.ADODS_jslx);
    refillFilters();
}

void TxtszForm::BitBtn23Click() {
    const QString id = current(m_ctx.dm.ADODS_jslx, QStringLiteral("编号"));
    if (id.isEmpty() || !renameTechnicianType(m_ctx, id.toLongLong(), Edit11->text())) return;
    reopen(m_ctx.dm.ADODS_jslx);
    reopen(m_ctx.dm.ADODS_js);
    refillFilters();
}

void TxtszForm::BitBtn24Click() {
    const QString id = current(m_ctx.dm.ADODS_jslx, QStringLiteral("编号"));
    if (id.isEmpty() || !deleteTechnicianType(m_ctx, id.toLongLong())) return;
    reopen(m_ctx.dm.ADODS_jslx);
    refillFilters();
}

void TxtszForm::BitBtn25Click() {
    if (editTechnician && editTechnician(QString())) reopen(m_ctx.dm.ADODS_js);
}

void TxtszForm::BitBtn26Click() {
    const QString number = current(m_ctx.dm.ADODS_js, QStringLiteral("编号"));
    if (!number.isEmpty() && editTechnician && editTechnician(number)) reopen(m_ctx.dm.ADODS_js);
}

void TxtszForm::BitBtn27Click() {
    if (deleteTechnician(m_ctx, current(m_ctx.dm.ADODS_js, QStringLiteral("编号"))))
        reopen(m_ctx.dm.ADODS_js);
}

// ---- 会员设置

void TxtszForm::BitBtn28Click() {
    const SaveResult r =
        saveMemberSwitches(m_ctx, m_memberRow,
                           {CheckBox4->isChecked(), Edit1->text(), CheckBox5->isChecked(),
                            Edit2->text(), CheckBox6->isChecked(), Edit3->text()});
    if (r.outcome == SaveOutcome::Refused) return focusField(r);
    const auto again = readMemberSwitches(m_ctx);
    m_memberRow = again.row;
    showMemberSwitches(again.values);
}

void TxtszForm::BitBtn29Click() {
    if (editMemberLevel && editMemberLevel(QString())) reopen(m_ctx.dm.ADODS_hydj);
}

void TxtszForm::BitBtn30Click() {
    const QString level = current(m_ctx.dm.ADODS_hydj, QStringLiteral("会员等级"));
    if (!level.isEmpty() && editMemberLevel && editMemberLevel(level)) reopen(m_ctx.dm.ADODS_hydj);
}

void TxtszForm::BitBtn31Click() {
    if (deleteMemberLevel(m_ctx, current(m_ctx.dm.ADODS_hydj, QStringLiteral("会员等级"))))
        reopen(m_ctx.dm.ADODS_hydj);
}

// ---- 消费、计费设置

void TxtszForm::BitBtn38Click() {
    CheckoutRules c;
    c.truncate = CheckBox7->isChecked();
    c.roundHalfEven = CheckBox8->isChecked();
    c.wholeHouse = CheckBox9->isChecked();
    c.wholeHouseRatio = Edit4->text();
    c.amountDiscount = CheckBox10->isChecked();
    c.discountFrom = Edit5->text();
    c.discountRatio = Edit6->text();
    c.discountMembers = CheckBox11->isChecked();
    c.discountOthers = CheckBox12->isChecked();
    c.reduction = CheckBox13->isChecked();
    c.reductionFrom = Edit7->text();
    c.reductionAmount = Edit8->text();
    c.reductionMembers = CheckBox14->isChecked();
    c.reductionOthers = CheckBox15->isChecked();
    c.schemes = CheckBox16->isChecked();
    c.freeRatio = CheckBox17->isChecked();
    const SaveResult r = saveCheckoutRules(m_ctx, m_checkoutRow, c);
    if (r.outcome == SaveOutcome::Refused) return focusField(r);
    const auto again = readCheckoutRules(m_ctx);
    m_checkoutRow = again.row;
    showCheckoutRules(again.values);
}

void TxtszForm::BitBtn32Click() {
    jflxForm->prepareNew();
    if (jflxForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_zdjf);
}

void TxtszForm::BitBtn33Click() {
    const QString name = current(m_ctx.dm.ADODS_zdjf, QStringLiteral("包厢计费类型"));
    if (name.isEmpty() || !jflxForm->prepareEdit(name)) return;
    if (jflxForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_zdjf);
}

void TxtszForm::BitBtn34Click() {
    if (deleteTariff(m_ctx, current(m_ctx.dm.ADODS_zdjf, QStringLiteral("包厢计费类型"))))
        reopen(m_ctx.dm.ADODS_zdjf);
}

void TxtszForm::BitBtn36Click() {
    const SaveResult r =
        saveFullDayRules(m_ctx, m_fullDayRow,
                         {MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text(), Edit9->text(),
                          CheckBox18->isChecked(), Edit10->text(), MaskEdit4->text()});
    if (r.outcome == SaveOutcome::Refused) return focusField(r);
    const auto again = readFullDayRules(m_ctx);
    m_fullDayRow = again.row;
    showFullDayRules(again.values);
}

void TxtszForm::SpeedButton1Click() {
    if (!Panel21->isHidden()) return closeSchemePanel();
    reopen(m_ctx.dm.ADODS_yhfa);
    m_ctx.dm.ADODS_yhfa.first();
    showSchemeItems();
    Panel21->show();
}

void TxtszForm::showSchemeItems() {
    Dataset& items = m_ctx.dm.ADOQ_yhmx;
    items.close();
    items.setParam(QStringLiteral("famc"),
                   current(m_ctx.dm.ADODS_yhfa, QStringLiteral("方案名称")));
    items.open();
}

void TxtszForm::closeSchemePanel() {
    m_ctx.dm.ADODS_yhfa.close();
    m_ctx.dm.ADOQ_yhmx.close();
    Panel21->hide();
}

void TxtszForm::BitBtn5Click() {
    yhfaForm->prepare();
    if (yhfaForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_yhfa);
    m_ctx.dm.ADODS_yhfa.last();
    showSchemeItems();
}

void TxtszForm::BitBtn16Click() {
    if (!deleteScheme(m_ctx, current(m_ctx.dm.ADODS_yhfa, QStringLiteral("方案名称")))) return;
    reopen(m_ctx.dm.ADODS_yhfa);
    showSchemeItems();
}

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
