#pragma once

#include "app/Context.h"
#include "settings/xtszLogic.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace lanxi {
class DbGrid;
class Dataset;
}  // namespace lanxi

namespace lanxi::settings {

class TfjlxForm;
class TjflxForm;
class TspfjForm;
class TplspfjForm;
class TsplbForm;
class TspszForm;
class TspjthForm;
class TyhfaForm;

// 系统设置: the venue's switches on five pages and the grids of its catalogs, each opening
// its editing window.
class TxtszForm : public QDialog {
    Q_OBJECT
public:
    explicit TxtszForm(const Context& ctx, QWidget* parent = nullptr);

    // The tool button "系统设置" (after its rights check): loads every page and shows it.
    void ToolButton7Click();
    // "导出" under the goods and under the technicians: that list to a file (set by the
    // wiring; told "商品" or "技师").
    std::function<void(const QString& what)> exportList;
    // Loads every page as opening does (without showing the window).
    void fill();

    // Editors that belong to other windows: each gets the key of the current row (empty for
    // a new one) and returns whether it saved. A button whose editor is not set stays off.
    std::function<bool(const QString& shift)> editShift;        // fwbcForm
    std::function<bool(const QString& number)> editTechnician;  // jsszForm
    std::function<bool(const QString& level)> editMemberLevel;  // hydjForm
    std::function<bool(const QString& code)> editCommission;    // tcszForm, "提成设置"
    void enableEditors();
    // A page another subsystem keeps (the receipt printer's), after the window's own; opened,
    // when given, reads what the page shows each time the window opens.
    void addPage(QWidget* page, const QString& caption, std::function<void()> opened = {});

    // The handlers, named after their buttons.
    void BitBtn2Click();       // room type: 添加
    void BitBtn3Click();       // 修改
    void BitBtn4Click();       // 删除
    void BitBtn6Click();       // tag or room: 单个添加
    void BitBtn7Click();       // 批量添加
    void BitBtn8Click();       // 修改
    void BitBtn9Click();       // 删除
    void BitBtn10Click();      // category: 添加类别
    void BitBtn11Click();      // 修改类别
    void BitBtn12Click();      // 删除类别
    void BitBtn13Click();      // goods: 添加商品
    void BitBtn14Click();      // 修改商品
    void BitBtn15Click();      // 删除商品
    void BitBtn17Click();      // 提成设置
    void BitBtn37Click();      // 商品进退货
    void BitBtn18Click();      // technician switches: 保存
    void BitBtn19Click();      // 增加班次
    void BitBtn20Click();      // 修改班次
    void BitBtn21Click();      // 删除班次
    void BitBtn22Click();      // technician type: 添加
    void BitBtn23Click();      // 修改
    void BitBtn24Click();      // 删除
    void BitBtn25Click();      // 添加技师
    void BitBtn26Click();      // 修改技师
    void BitBtn27Click();      // 删除技师
    void BitBtn28Click();      // member switches: 保存
    void BitBtn29Click();      // 添加等级
    void BitBtn30Click();      // 修改等级
    void BitBtn31Click();      // 删除等级
    void BitBtn38Click();      // checkout rules: 保存
    void BitBtn32Click();      // tariff: 添加类型
    void BitBtn33Click();      // 修改类型
    void BitBtn34Click();      // 删除类型
    void BitBtn36Click();      // whole-day rules: 保存
    void SpeedButton1Click();  // the scheme panel
    void BitBtn5Click();       // scheme: 添加
    void BitBtn16Click();      // 删除

    QTabWidget* PageControl1;
    DbGrid* DBGrid1;
    DbGrid* DBGrid2;
    QComboBox* ComboBox2;
    DbGrid* DBGrid3;
    DbGrid* DBGrid4;
    QComboBox* ComboBox3;
    QCheckBox* CheckBox1;  // 启用服务生状态
    QCheckBox* CheckBox2;  // 服务生自动排班
    QCheckBox* CheckBox3;  // 服务生可以为同一客人提供其它服务
    DbGrid* DBGrid5;
    DbGrid* DBGrid6;
    QLineEdit* Edit11;  // the technician type typed for its grid
    DbGrid* DBGrid7;
    QComboBox* ComboBox4;
    QCheckBox* CheckBox4;  // 启用会员积分
    QLineEdit* Edit1;
    QCheckBox* CheckBox5;  // 启用储值卡折对比例
    QLineEdit* Edit2;
    QCheckBox* CheckBox6;  // 启用生日提前提醒
    QLineEdit* Edit3;
    DbGrid* DBGrid8;
    QCheckBox* CheckBox7;  // 结帐时自动将应收金额取整
    QCheckBox* CheckBox8;  // 结帐时自动将应收金额四舍五入
    QCheckBox* CheckBox9;  // rule 1
    QLineEdit* Edit4;
    QCheckBox* CheckBox10;  // rule 2
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QCheckBox* CheckBox11;
    QCheckBox* CheckBox12;
    QCheckBox* CheckBox13;  // rule 3
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QCheckBox* CheckBox14;
    QCheckBox* CheckBox15;
    QCheckBox* CheckBox16;  // rule 4
    QCheckBox* CheckBox17;  // 任意打折
    QTabWidget* PageControl3;
    DbGrid* DBGrid10;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QLineEdit* MaskEdit3;
    QLineEdit* Edit9;
    QCheckBox* CheckBox18;
    QLineEdit* Edit10;
    QLineEdit* MaskEdit4;
    QToolButton* SpeedButton1;
    QFrame* Panel21;
    DbGrid* DBGrid9;
    DbGrid* DBGrid11;

    TfjlxForm* fjlxForm;
    TjflxForm* jflxForm;
    TspfjForm* spfjForm;
    TplspfjForm* plspfjForm;
    TsplbForm* splbForm;
    TspszForm* spszForm;
    TspjthForm* spjthForm;
    TyhfaForm* yhfaForm;

    // The page buttons by number (BitBtn2 … BitBtn39).
    QPushButton* button(int n) const { return m_buttons.value(n); }

protected:
    void done(int result) override;

private:
    // The five pages, each with its own file (xtszCatalog, xtszStaff, xtszMoney).
    void addBasicPage();
    void addGoodsPage();
    void addTechniciansPage();
    void addMembersPage();
    void addMoneyPage();
    QPushButton* addButton(QWidget* parent, int n, const QString& text,
                           void (TxtszForm::*handler)());
    // The current row's value in a dataset; empty when the list is empty or closed.
    static QString current(Dataset& ds, const QString& column);
    void reopen(Dataset& ds);
    void refillFilters();
    void showTechnicianSwitches(const TechnicianSwitches& s);
    void showMemberSwitches(const MemberSwitches& s);
    void showCheckoutRules(const CheckoutRules& s);
    void showFullDayRules(const FullDayRules& s);
    void enableRuleBoxes();
    void focusField(const SaveResult& r);
    void showSchemeItems();
    void closeSchemePanel();

    Context m_ctx;
    QHash<int, QPushButton*> m_buttons;
    QHash<QString, QWidget*> m_fields;  // column → the box that edits it
    std::vector<std::function<void()>> m_pagesOpened;
    SettingsRow m_technicianRow, m_memberRow, m_checkoutRow, m_fullDayRow;
};

}  // namespace lanxi::settings
