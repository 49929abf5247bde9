#pragma once

#include "app/Context.h"
#include "members/hyglLogic.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace lanxi {
class DbGrid;
class FilePicker;
class ThyczForm;
class ThydjForm;
class ThyxxForm;
class ThyzzForm;
class TxgmmForm;
class TxzdhspForm;

// The member window ("会员管理"): the member list and the four history pages.
class ThyglForm final : public QDialog {
    Q_OBJECT
public:
    ThyglForm(const Context& ctx, FilePicker& picker, QWidget* parent = nullptr);

    // What the main window's "会员管理" does: the rights check, the member list read and
    // every page's fields preset, then the window shown modally. A history page is read
    // when its tab is first shown.
    void ToolButton5Click();
    // "导出": the member list to a file (set by the wiring).
    std::function<void()> exportList;
    // The same without showing the window; false when refused.
    bool prepare();

    ThyxxForm* hyxxForm() const { return m_hyxx; }
    TxgmmForm* xgmmForm() const { return m_xgmm; }
    ThyczForm* hyczForm() const { return m_hycz; }
    ThyzzForm* hyzzForm() const { return m_hyzz; }
    ThydjForm* hydjForm() const { return m_hydj; }
    TxzdhspForm* xzdhspForm() const { return m_xzdhsp; }
    QTabWidget* pages() const { return PageControl1; }

    void done(int result) override;

private:
    QWidget* memberPage();
    struct RangeFields;
    QWidget* rangeBar(RangeFields& f, int first, QWidget* extra,
                      const QList<QToolButton*>& buttons);
    QWidget* settlementPage();
    QWidget* transferPage();
    QWidget* rechargePage();
    QWidget* exchangePage();
    void presetRanges();
    // The tabs of the history pages, as HistoryPage numbers them.
    static constexpr int settlements = int(HistoryPage::Settlements);
    static constexpr int transfers = int(HistoryPage::Transfers);
    static constexpr int recharges = int(HistoryPage::Recharges);
    static constexpr int exchanges = int(HistoryPage::Exchanges);
    // Reads a history page on its fields when it was not read since the window opened.
    void readPage(int index);
    QString selectedMember() const;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton20Click();
    void SpeedButton22Click();
    void SpeedButton23Click();
    void fillLevels();
    void SpeedButton7Click();
    void unlockCardClick();  // 解除锁定: the selected card's password lock
    void SpeedButton8Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton15Click();
    void SpeedButton17Click();
    void SpeedButton19Click();
    void ReprintRechargeClick();  // 重打小票: the selected recharge's receipt

    Context m_ctx;
    ThyglLogic m_logic;
    FilePicker& m_picker;
    ThyxxForm* m_hyxx;
    TxgmmForm* m_xgmm;
    ThyczForm* m_hycz;
    ThyzzForm* m_hyzz;
    ThydjForm* m_hydj;
    TxzdhspForm* m_xzdhsp;
    QTabWidget* PageControl1;
    // member list
    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    DbGrid* DBGrid1;
    // settlements
    QMenu* PopupMenu1;
    QToolButton* SpeedButton10;
    DbGrid* DBGrid2;
    // each history page: start and end date and time, and the name
    struct RangeFields {
        QDateEdit* fromDate;
        QTimeEdit* fromTime;
        QDateEdit* toDate;
        QTimeEdit* toTime;
        QLineEdit* name;
        Period range() const;
        void preset(const Period& r);
    };
    RangeFields m_settlement{}, m_transfer{}, m_recharge{}, m_exchange{};
    QComboBox* ComboBox2;
    DbGrid* DBGrid3;
    DbGrid* DBGrid4;
    DbGrid* DBGrid5;
};

}  // namespace lanxi
