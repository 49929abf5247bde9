/*
 * Finds the input-method framework running on the desktop, lists its methods and switches between
 * them. The choice is made by process name; fcitx5's list then comes from its profile file and
 * IBus's from its command-line tool, each through a parser that works on plain text. A missing
 * file or a failing tool gives an empty list rather than an error.
 */
#include "app/InputMethods.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace lanxi {

QStringList parseFcitx5Profile(const QString& profile) {
    QStringList names;
    bool inItem = false;
    // Matches [Groups/0/Items/0] but not [Groups/0], whose Name= is the group's own and must not
    // be listed.
    static const QRegularExpression item(QStringLiteral("^\\[Groups/\\d+/Items/\\d+\\]$"));
    for (const QString& raw : profile.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inItem = item.match(line).hasMatch();
            continue;
        }
        if (inItem && line.startsWith(QStringLiteral("Name="))) {
            // 5 is the length of "Name=".
            const QString name = line.mid(5).trimmed();
            if (!name.isEmpty() && !names.contains(name)) names << name;
        }
    }
    return names;
}

QStringList parseIbusEngines(const QString& listing) {
    QStringList names;
    // The line is not trimmed first, because the indent marks an engine: "  pinyin - Pinyin" gives
    // pinyin, while an unindented "language:" line does not match.
    static const QRegularExpression engine(QStringLiteral("^\\s+(\\S+)\\s+-\\s"));
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        const auto m = engine.match(line);
        if (m.hasMatch() && !names.contains(m.captured(1))) names << m.captured(1);
    }
    return names;
}

namespace {

// Whether a process of that name runs for anyone on this machine.
bool processRunning(const QString& name) {
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool numeric = false;
        // Only the numeric folders of /proc are processes.
        pid.toInt(&numeric);
        if (!numeric) continue;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) &&
            QString::fromLocal8Bit(comm.readAll()).trimmed() == name)
            return true;
    }
    return false;
}

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Also false when the program could not be started. The limit keeps a hanging tool from
    // blocking the window for longer than about 3.5 seconds.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(500);
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

class Fcitx5 final : public InputMethods {
public:
    QStringList installed() const override {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QFile f(dir + QStringLiteral("/fcitx5/profile"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return parseFcitx5Profile(QString::fromUtf8(f.readAll()));
    }
    void activate(const QString& name) override {
        // Detached, so a focus change does not wait for the tool.
        QProcess::startDetached(QStringLiteral("fcitx5-remote"), {QStringLiteral("-s"), name});
    }
};

class Ibus final : public InputMethods {
public:
    QStringList installed() const override {
        return parseIbusEngines(runTool(QStringLiteral("ibus"), {QStringLiteral("list-engine")}));
    }
    void activate(const QString& name) override {
        QProcess::startDetached(QStringLiteral("ibus"), {QStringLiteral("engine"), name});
    }
};

}  // namespace

std::unique_ptr<InputMethods> desktopInputMethods() {
    // fcitx5 wins when both are running.
    if (processRunning(QStringLiteral("fcitx5"))) return std::make_unique<Fcitx5>();
    if (processRunning(QStringLiteral("ibus-daemon"))) return std::make_unique<Ibus>();
    return std::make_unique<NoInputMethods>();
}

}  // namespace lanxi
