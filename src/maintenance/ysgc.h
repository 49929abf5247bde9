#pragma once

#include <QWidget>

class QLabel;

namespace lanxi::maintenance {

// The progress panel: a borderless window centred on the screen with one line of text,
// painted at once.
class TysgcForm : public QWidget {
    Q_OBJECT
public:
    explicit TysgcForm(QWidget* parent = nullptr);
    void showText(const QString& caption, const QString& text);
    QLabel* Label1;
};

// Shows the panel for the lifetime of the guard.
class ProgressShown {
public:
    ProgressShown(TysgcForm& panel, const QString& caption, const QString& text) : m_panel(panel) {
        m_panel.showText(caption, text);
    }
    ~ProgressShown() { m_panel.hide(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    TysgcForm& m_panel;
};

}  // namespace lanxi::maintenance
