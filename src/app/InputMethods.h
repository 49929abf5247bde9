#pragma once

#include <QStringList>
#include <memory>

namespace lanxi {

// The input methods of the desktop: listed for the input-method window and switched to when
// a text field takes the focus. On a desktop without a running input-method framework the
// list is empty and switching does nothing.
class InputMethods {
public:
    virtual ~InputMethods() = default;
    virtual QStringList installed() const = 0;
    virtual void activate(const QString& name) = 0;
};

// fcitx5 or IBus, whichever is running (checked once, at creation).
std::unique_ptr<InputMethods> desktopInputMethods();

// For a desktop without input methods (and tests).
class NoInputMethods final : public InputMethods {
public:
    QStringList installed() const override { return {}; }
    void activate(const QString&) override {}
};

// The input methods named in an fcitx5 profile (~/.config/fcitx5/profile), in group order,
// without repeats.
QStringList parseFcitx5Profile(const QString& profile);
// The engine names of `ibus list-engine` ("  pinyin - Pinyin" lines under "language:" lines).
QStringList parseIbusEngines(const QString& listing);

}  // namespace lanxi
