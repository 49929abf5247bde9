#pragma once

#include "app/Context.h"
#include "auth/hbdlLogic.h"
#include "db/Dataset.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace lanxi {
class CurrencyEdit;
class DateEdit;
class DbGrid;
class FilePicker;
class TreloginForm;

// 换班登录: the takings of the shift, what is paid in and handed down, and the handovers of
// past days. The handover is completed by the next operator's login in the re-login window.
class ThbdlForm : public QDialog {
    Q_OBJECT
public:
    ThbdlForm(const Context& ctx, TreloginForm& relogin, QWidget* parent = nullptr);

    // The tool button "换班登录" (no rights check).
    void OpenHandover();
    // Leaving "上交营业款" / "下放营业款"; false (focus back) when the amount is refused.
    bool CurrencyEdit1Exit();
    bool CurrencyEdit2Exit();
    // "确定交班" on either page.
    bool ConfirmHandover();
    // "打印交班记录" and the history's "打印".
    void PrintReceipt();
    void PrintSummary();
    // "查询".
    void FilterHandovers();
    // The history's "重打小票": the chosen handover's receipt on the receipt printer.
    void ReprintHandover();

    const ShiftFigures& figures() const { return m_figures; }

    QTabWidget* PageControl1;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* WaysLabel;
    QLabel* Label23;
    QLabel* Label24;
    QLabel* Label25;
    QLabel* Label26;
    CurrencyEdit* CurrencyEdit1;
    CurrencyEdit* CurrencyEdit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QComboBox* ComboBox1;
    DateEdit* DateEdit1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;
    QPushButton* reprintButton;
    DbGrid* DBGrid1;

private:
    void showFigures();
    void showDrawerAmount();
    void showChangedFigures(const ShiftFigures& f);
    QWidget* currentPage();
    QWidget* historyPage();

    Context m_ctx;
    TreloginForm& m_relogin;
    ShiftFigures m_figures;
    Dataset m_history;
    Dataset m_noRows;
    double m_paidIn = 0;
    double m_floatDown = 0;
};

}  // namespace lanxi
