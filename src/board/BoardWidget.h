#pragma once

#include "app/Context.h"
#include "board/BoardLogic.h"
#include "board/BoardModel.h"

#include <QWidget>

class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace lanxi {

class DbGrid;
class TspztForm;
class TtxckForm;
class TimeChargeWorker;

// The working area of the main window: the left panel with the clock, counters, details
// and quick find; the two boards as pages with their filters; the items of the selected
// entry. It owns the 30-second timer, the reminder window and the status window.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    BoardWidget(const Context& ctx, BoardModel& model, QWidget* parent = nullptr);

    // Puts the left panel (counters, details, quick find) into the main window's left
    // column under its clock, and the boards into its board area.
    void hostIn(QVBoxLayout* leftColumn, QVBoxLayout* boardArea);
    // The main window's pop-up menus for the two boards (instead of the board's own).
    void usePopupMenus(QMenu* tags, QMenu* rooms);
    QWidget* leftPanel() const { return m_left; }

    // Main window creation: lists, captions, both boards, the reminders emptied, the
    // start-up tasks, the tag page; the timer starts.
    void create();

    // The operations of the board (handlers of its controls).
    void RefreshTagBoard();
    void RefreshRoomBoard();
    void FilterTagBoard();
    void FilterRoomBoard();
    void ShowTagDetails();
    void ShowRoomDetails();
    void QuickFind();
    void OpenFromTag();
    void OpenFromRoom();
    // The menu and pop-up entries "手牌状态" / "改变房态".
    void OpenStatusWindow();
    // One tick: the repricing is started on its own thread, the other jobs run here; the
    // details shown follow the repricing when it is written.
    void TimerTick();

    // The caption of the selected entry of the board shown ("" for none).
    QString selectedCaption() const;
    // The caption of the selected entry of one board ("" for none).
    QString selectedCaption(BoardPageKind page) const { return captionAt(page); }
    BoardPageKind shownPage() const { return m_model.shown(); }
    QMenu* tagPopup() const { return m_tagPopup; }
    QMenu* roomPopup() const { return m_roomPopup; }
    TtxckForm* reminderWindow() const { return m_reminders; }
    TspztForm* statusWindow() const { return m_status; }
    QTimer* timer() const { return m_timer; }
    TimeChargeWorker* timeCharges() const { return m_charges; }

signals:
    // Windows opened from the board; connected by the main window once they exist.
    // reservationAsked: the entry was reserved and its reservation question was answered OK.
    void checkInRequested(const QString& kind, const QString& number, bool reservationAsked);
    void addConsumptionRequested(const QString& kind, const QString& number);
    void roomOpeningRequested(const QString& kind, const QString& number, bool reservationAsked);
    void reservationRequested(const QString& kind, const QString& number);

private:
    QWidget* buildLeftPanel();
    QWidget* buildBoards();
    QWidget* buildItems();
    void buildPopups();
    // Other stations' changes: selection and scroll kept over a reload, details read again.
    void followOtherStations();
    void refreshSelectedDetails(const QString& tag);
    void showPage(BoardPageKind page);
    void setCaptions(BoardPageKind page);
    void showDetails(const EntryDetails& d);
    void clearDetails(BoardPageKind page);
    void showCounters();
    QListView* view(BoardPageKind page) const;
    QString captionAt(BoardPageKind page) const;

    Context m_ctx;
    BoardModel& m_model;
    QWidget* m_left = nullptr;
    QWidget* m_ownClock = nullptr;
    QLabel* m_labels[31] = {};   // Label1..Label30 by number
    QComboBox* m_combo[5] = {};  // ComboBox1..ComboBox4
    QLineEdit* m_find = nullptr;
    QPushButton* m_tabTags = nullptr;
    QPushButton* m_tabRooms = nullptr;
    QStackedWidget* m_pages = nullptr;
    QListView* m_tagView = nullptr;
    QListView* m_roomView = nullptr;
    QLabel* m_itemsTitle = nullptr;
    QLabel* m_legend[4] = {};  // the state pictures under the quick search
    DbGrid* m_grid = nullptr;
    QMenu* m_tagPopup = nullptr;
    QMenu* m_roomPopup = nullptr;
    QTimer* m_timer = nullptr;
    TimeChargeWorker* m_charges = nullptr;
    TtxckForm* m_reminders = nullptr;
    TspztForm* m_status = nullptr;
    bool m_filling = false;
    bool m_ticking = false;
    struct Kept {
        QString caption;
        int scroll = 0;
    };
    Kept m_kept[2];
};

}  // namespace lanxi
