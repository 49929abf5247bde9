#pragma once

#include "app/Context.h"
#include "bills/TimeCharges.h"
#include "bills/kfjLogic.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace lanxi::bills {

class TagLists;

// 开房间: opens a room for tags, or adds tags to an occupied room.
class TkfjForm : public QDialog {
    Q_OBJECT
public:
    explicit TkfjForm(const Context& ctx, QWidget* parent = nullptr);

    TimeCharges charges;

    // The room pop-up "开房间" and a double click on a room. True when written.
    bool N35Click(const QString& roomCaption, bool reservationAsked = false);
    // Fills the window for a prepared room (N35Click does it before showing).
    void fill(const RoomOpening& room);

    // The lists' arrows, the main-tag click and Enter in the search field.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void TreeView2Click();
    void Edit2KeyPress();
    bool BitBtn1Click();

    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QTreeWidget* TreeView1;
    QTreeWidget* TreeView2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void showLists();
    Context m_ctx;
    RoomOpening m_room;
    TagLists* m_lists;
};

// 调换手牌: moves a bill to another tag, or a room's charges to another room.
class TthspForm : public QDialog {
    Q_OBJECT
public:
    explicit TthspForm(const Context& ctx, QWidget* parent = nullptr);

    // "更换房间" / "更换手牌" / "换房间". True when moved.
    bool N17Click(bool roomPageShown, const QString& caption);
    void fill(const SwapSource& source);
    bool BitBtn1Click();

    QLabel* Label3;
    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    Context m_ctx;
    SwapSource m_source;
    QLabel* m_fromCaption = nullptr;  // "原手牌：" or "原房间："
};

}  // namespace lanxi::bills
