#pragma once

#include "app/Prompter.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace lanxi {

// The front desk's message boxes: title "提示信息", the error icon for refusals and wrong
// input, the warning icon for notices, OK/Cancel questions with the question icon.
class MessagePrompter final : public Prompter {
public:
    explicit MessagePrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    bool question(const QString& text) override;

    static QString title();
    // Builds the box a call shows (object name "MessageBox"), so every box looks the same.
    static QMessageBox* makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                bool okCancel);

private:
    void show(QMessageBox::Icon icon, const QString& text);
    QPointer<QWidget> m_parent;
};

}  // namespace lanxi
