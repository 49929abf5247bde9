#pragma once

#include "app/Context.h"
#include "bills/TimeCharges.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace lanxi {
class CurrencyEdit;
}

namespace lanxi::bills {

class TagLists;

// 来宾登记: picks the tags that open one bill together.
class TlbdjForm : public QDialog {
    Q_OBJECT
public:
    explicit TlbdjForm(const Context& ctx, QWidget* parent = nullptr);

    TimeCharges charges;

    // The tool button / menu "顾客开单": empty pending list. True when bills were opened.
    bool ToolButton1Click();
    // The board's pop-up "顾客开单" and a double click on a free or reserved tag.
    bool N25Click(const QString& boardCaption, bool reservationAsked = false);

    // Fills the lists for a new check-in (both entry points start with it).
    void fill();
    // Places a tag into the pending list as the board entry point does.
    void placeTag(const QString& tag);

    // The lists' arrows, the main-tag click and Enter in the search field.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void TreeView2Click();
    void Edit1KeyPress();
    bool BitBtn1Click();

    QTreeWidget* TreeView1;
    QTreeWidget* TreeView2;
    QLabel* Panel4;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    CurrencyEdit* CurrencyEdit1;
    QLineEdit* Edit3;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void showLists();
    Context m_ctx;
    TagLists* m_lists;
};

}  // namespace lanxi::bills
