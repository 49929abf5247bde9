/*
 * Builds two tabs of the settings window and runs their buttons against the shared datasets in
 * m_ctx.dm. Editing and deleting start from the key of the grid's current row; an editing window
 * or a delete function then does the work, and lists are reread only after it reports success, so
 * a cancelled edit leaves the grids as they were. The tab control must exist before the page
 * builders run, and the editing windows before a button that opens one is clicked.
 */
#include "settings/xtsz.h"

#include "app/Action.h"
#include "settings/fjlx.h"
#include "settings/spfj.h"
#include "settings/spsz.h"
#include "settings/xtszKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The catalog pages of the settings window: 基础项目设置 (room types, tags and rooms) and
// 商品项目设置 (goods categories and goods).

namespace lanxi::settings {

using namespace xtszkit;

void TxtszForm::addBasicPage() {
    TkavoDMForm& dm = m_ctx.dm;
    auto* basic = new QWidget(this);
    DBGrid1 = grid(basic, "DBGrid1", dm.ADODS_fjlx);
    // The column is only hidden from view: the edit and delete handlers still read it from the
    // dataset as the row's key.
    DBGrid1->hideColumns({QStringLiteral("编号")});
    DBGrid2 = grid(basic, "DBGrid2", dm.ADODS_spfj);
    // ID is the key that editing and deleting use. The visible 编号 is a separate column and goes to
    // the editing window as plain text.
    DBGrid2->hideColumns({QStringLiteral("ID")});
    ComboBox2 = named(new QComboBox(basic), "ComboBox2");
    ComboBox2->setMinimumWidth(120);
    auto* types = new QGroupBox(QStringLiteral("房间类型"), basic);
    auto* tl = new QVBoxLayout(types);
    tl->addWidget(DBGrid1);
    // The number given to addButton is the one button(n) looks up, so it must be unique across all
    // the pages.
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
}

void TxtszForm::addGoodsPage() {
    TkavoDMForm& dm = m_ctx.dm;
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
                   addButton(items, 37, QStringLiteral("商品进退货"), &TxtszForm::BitBtn37Click),
                   addButton(items, 40, QStringLiteral("导出"), nullptr)}));
    // Button 40 is created without a handler and wired here, because its action needs an argument.
    // exportList is tested at each click, not when the page is built, so it may be set later;
    // until then a click does nothing.
    connect(m_buttons.value(40), &QPushButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                if (exportList) exportList(QStringLiteral("商品"));
            }));
    auto* gl = new QVBoxLayout(goods);
    gl->addWidget(cats);
    gl->addWidget(items);
    PageControl1->addTab(goods, QStringLiteral("商品项目设置"));
}

// ---- 基础项目设置

void TxtszForm::BitBtn2Click() {
    fjlxForm->prepareNew();
    if (fjlxForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_fjlx);
    reopen(m_ctx.dm.ADODS_splb);
    // The filter choices are names from the catalog tables, so they are refilled whenever a type
    // or category is added or removed.
    refillFilters();
}

void TxtszForm::BitBtn3Click() {
    const QString id = current(m_ctx.dm.ADODS_fjlx, QStringLiteral("编号"));
    // An empty id means there is no current row. It is tested first because toLongLong would turn
    // it into 0 and look up a row nobody chose. A false from prepareEdit also ends here, before
    // the window opens.
    if (id.isEmpty() || !fjlxForm->prepareEdit(id.toLongLong())) return;
    if (fjlxForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_fjlx);
    reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn4Click() {
    const QString id = current(m_ctx.dm.ADODS_fjlx, QStringLiteral("编号"));
    if (id.isEmpty() || !deleteRoomType(m_ctx, id.toLongLong())) return;
    // Places and goods are reread along with the types and categories, so no grid goes on showing
    // rows from before the deletion. The list holds pointers because an initializer list cannot
    // hold references.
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
    // One accepted window may add many places, so the lists are reread once at the end and not per
    // place.
    plspfjForm->prepare();
    if (plspfjForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_spfj);
    reopen(m_ctx.dm.ADODS_spxx);
}

void TxtszForm::BitBtn8Click() {
    Dataset& ds = m_ctx.dm.ADODS_spfj;
    const QString id = current(ds, QStringLiteral("ID"));
    // The rule is given the state held in the loaded row, and a refusal stops before the window is
    // filled.
    if (id.isEmpty() || !mayEditPlace(m_ctx, ds.text(QStringLiteral("状态")))) return;
    // The window is filled from the current row, so this has to come before the reopen below. The
    // third argument joins two columns: a name A1 with 性质 B is passed as "A1(B)".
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
    // The yes/no column arrives as text: exactly 需要 becomes true, and anything else, an empty
    // value included, becomes false.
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
    // Goods are keyed by a text code that is never converted to a number, so a code such as 007
    // keeps its zeros.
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
    // The order matters: with no editor set the handler leaves before mayHaveCommission runs, and
    // calling an empty std::function would throw. The goods list is not reread afterwards.
    if (code.isEmpty() || !editCommission || !mayHaveCommission(m_ctx, code)) return;
    editCommission(code);
}

void TxtszForm::BitBtn37Click() {
    const QString code = current(m_ctx.dm.ADODS_spxx, QStringLiteral("项目编码"));
    // prepare has to accept the code before the window opens; the goods are reread only when the
    // window is accepted.
    if (code.isEmpty() || !spjthForm->prepare(code)) return;
    if (spjthForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_spxx);
}

}  // namespace lanxi::settings
