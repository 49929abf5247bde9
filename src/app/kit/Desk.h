#pragma once

#include "app/Context.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace lanxi {

struct AppSettings;
class FilePicker;
class InputMethods;

// The windows of a run, each made the first time it is asked for and reused from then on.
// A window made is announced (the input method of the settings file goes onto its fields);
// makeAll() makes those not made yet (a walk over every window).
class WindowShelf : public QObject {
    Q_OBJECT
public:
    explicit WindowShelf(QObject* parent = nullptr);

    void makeAll();
    int madeCount() const { return m_made; }
    // Told each window made, with the windows it made with it (its child windows).
    std::function<void(const QList<QWidget*>&)> made;

    void addMaker(std::function<void()> make) { m_makers.push_back(std::move(make)); }
    void announce(QWidget* window);

private:
    std::vector<std::function<void()>> m_makers;
    int m_made = 0;
};

// One window on the shelf: made by make() on first use.
template <class T>
class Lazy {
public:
    Lazy(WindowShelf& shelf, std::function<T*()> make) : m_shelf(shelf), m_make(std::move(make)) {
        shelf.addMaker([this] { get(); });
    }
    Lazy(const Lazy&) = delete;
    Lazy& operator=(const Lazy&) = delete;

    T* get() {
        if (!m_window) {
            m_window = m_make();
            m_shelf.announce(m_window);
        }
        return m_window;
    }
    T* operator->() { return get(); }
    // The window when it was made, else null.
    T* made() const { return m_window; }

private:
    WindowShelf& m_shelf;
    std::function<T*()> m_make;
    T* m_window = nullptr;
};

// What the subsystems' wiring functions share: the program's run, the main window's entries,
// the boards as the other windows use them, and what one subsystem offers another. The
// composition root fills the run and the frame; each subsystem's wiring fills its offers
// and connects its windows, made on first use, to the entries.
struct Desk {
    Desk(const Context& ctx, const AppSettings& settings, QString iniPath, QString programDir,
         FilePicker& files, InputMethods& inputMethods, WindowShelf& shelf, QWidget* mainWindow)
        : ctx(ctx),
          settings(settings),
          iniPath(std::move(iniPath)),
          programDir(std::move(programDir)),
          files(files),
          inputMethods(inputMethods),
          shelf(shelf),
          mainWindow(mainWindow) {}
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    const Context& ctx;
    const AppSettings& settings;
    QString iniPath;
    QString programDir;
    FilePicker& files;
    InputMethods& inputMethods;
    WindowShelf& shelf;
    QWidget* mainWindow;  // the parent of every window

    // The main window's entries (tool bar, menus, pop-up menus) by name.
    std::function<void(const QString& name, std::function<void()> handler)> setHandler;
    // An entry whose failed read shows the driver's text rather than ending the program.
    void frontDesk(const char* name, std::function<void()> handler);

    struct Frame {
        std::function<void(const QString& venueName)> setVenueName;
        std::function<void(const QString& currentOperator)> setOperatorName;
        std::function<void(const QString& text, int ms)> statusMessage;
        // After the database was replaced: the boards read anew, the login window again.
        std::function<void()> backToLogin;
        // Run once the operator is in and the main window shows.
        std::vector<std::function<void()>> afterLogin;
    } frame;

    // The boards as the other windows use them (set by the boards' wiring).
    struct Boards {
        std::function<QString()> selectedTag;   // "<kind> <number>", "" for none
        std::function<QString()> selectedRoom;  // the same on the room board
        std::function<bool()> roomPageShown;
        std::function<void()> showDetails;           // the selected entry's details read again
        std::function<void()> readAnew;              // both boards read again
        std::function<void(bool running)> setTimer;  // the 30-second refresh stopped or started
        std::function<void(const Context&)> refreshTimeCharges;
    } boards;

    // What one subsystem offers another, set by the wiring of the one that owns the window.
    struct Offers {
        // Bills: the check-in, the add-consumption and the room-opening windows for an entry
        // ("<kind> <number>").
        std::function<void(const QString& caption, bool reservationAsked)> checkIn;
        std::function<void(const QString& caption)> addConsumption;
        std::function<void(const QString& caption, bool reservationAsked)> openRoom;
        // Reservations: the reservation of an entry.
        std::function<void(const QString& kind, const QString& number)> reserve;
        // Members.
        std::function<bool(const QString& stored, const QString& number)> askMemberPassword;
        std::function<std::optional<double>(const QString& number, const QString& name,
                                            double balance, double ratio)>
            rechargeFromCheckout;
        std::function<bool(const QString& level)> editMemberLevel;  // "" for a new one
        // Technicians.
        std::function<bool(const QString& shift)> editShift;        // "" for a new one
        std::function<bool(const QString& number)> editTechnician;  // "" for a new one
        std::function<bool(const QString& code)> editCommission;
        std::function<void()> showCommissionsThisMonth;
        // The technician window when it was made (the board's feed reads it while it shows).
        std::function<QWidget*()> technicianWindow;
        std::function<void()> requeryTechnicians;
        // Pages other subsystems add to the settings window, made with it.
        struct SettingsPage {
            QString caption;
            std::function<QWidget*(QWidget* window)> make;
        };
        std::vector<SettingsPage> settingsPages;
        // Transfer: a list ("会员", "商品", "技师") saved to a file the operator names.
        std::function<void(const QString& what, QWidget* parent)> exportList;
    } offers;

    // Keeps a subsystem's windows for the run.
    template <class T>
    T& keep(std::unique_ptr<T> held) {
        T& out = *held;
        kept.push_back(std::shared_ptr<void>(std::move(held)));
        return out;
    }
    std::vector<std::shared_ptr<void>> kept;
};

}  // namespace lanxi
