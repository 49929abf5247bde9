#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// Helpers for tests that drive real windows (offscreen, QApplication from the widget test
// main). Find controls by their names:  window.findChild<QLineEdit*>("Edit1").
namespace lanxi::test {

// Processes events until done() holds; false when it never did (after `tries` rounds).
bool waitFor(const std::function<bool()>& done, int tries = 1000);

// Arranges for act to run on the next modal window that opens (the call that opens it
// blocks in its own loop, so the answer has to be set up before). Retries on a short timer
// until a modal window is up; with className only a window of that class counts.
// The returned flag becomes true once act has run.
std::shared_ptr<bool> whenModal(std::function<void(QWidget*)> act, const char* className = nullptr);

// The visible top-level window of that name, or null.
QWidget* visibleWindow(const QString& name);
// Runs act once the named top-level window is up, polling on a short timer (a start-up is
// still under way when the first timer fires). Ends the event loop with 99 when it never comes.
void whenVisible(const QString& name, std::function<void(QWidget*)> act, int left = 2000);

// What a message box showed.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // button texts
};
// Answers the next message box with button (QMessageBox::Ok or Cancel) and records it.
std::shared_ptr<SeenBox> answerMessageBox(QMessageBox::StandardButton button = QMessageBox::Ok);

// Renders a widget (shown or not) into a PNG file; creates the folder. False on failure.
bool grabToPng(QWidget* widget, const QString& path);
// The folder named by LANXI_SHOTS for screenshots, or empty when tests should not save any.
QString shotsFolder();

// Sends a key press and release to a widget (Enter, Tab, letters).
void pressKey(QWidget* widget, int key, const QString& text = {});
// Clicks a button or check box the way a mouse would.
void click(QWidget* widget);

}  // namespace lanxi::test
