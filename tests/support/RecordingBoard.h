#pragma once

#include "app/BoardUpdates.h"

#include <QStringList>
#include <utility>

namespace lanxi::test {

// Remembers what the board was told, one line a change: "kind number from<arrow>to", and
// how often it was told to read everything again.
class RecordingBoard final : public BoardUpdates {
public:
    explicit RecordingBoard(QString arrow = QStringLiteral("→")) : m_arrow(std::move(arrow)) {}
    void stateChanged(const QString& nature, const QString& number, const QString& from,
                      const QString& to) override {
        changes << nature + QLatin1Char(' ') + number + QLatin1Char(' ') + from + m_arrow + to;
    }
    void reload() override { ++reloads; }
    QStringList changes;
    int reloads = 0;

private:
    QString m_arrow;
};

}  // namespace lanxi::test
