#pragma once

#include <QDateTime>

namespace lanxi {

// "Now" for the logic; windows pass the system clock, tests a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;  // whole seconds, local time
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime t = QDateTime(QDate(2026, 1, 1), QTime(12, 0)))
        : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }
    void advanceMinutes(int m) { m_now = m_now.addSecs(60LL * m); }

private:
    QDateTime m_now;
};

}  // namespace lanxi
