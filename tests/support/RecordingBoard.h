#pragma once

#include "app/BoardUpdates.h"

#include <QStringList>
#include <utility>

namespace lanxi::test {

// Remembers what the board was told, one line a change: "kind number from<arrow>to".
class RecordingBoard final : public BoardUpdates {
public:
    explicit RecordingBoard(QString arrow = QStringLiteral("→")) : m_arrow(std::move(arrow)) {}
    void stateChanged(const QString& nature, const QString& number, const QString& from,
                      const QString& to) override {
        changes << nature + QLatin1Char(' ') + number + QLatin1Char(' ') + from + m_arrow + to;
    }
    void reload() override {}
    QStringList changes;

private:
    QString m_arrow;
};

}  // namespace lanxi::test
