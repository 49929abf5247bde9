/*
 * Switches the keyboard to a chosen input method whenever one of the listed text fields gets the
 * focus. A fixed table maps window object names to field names; the apply function looks each
 * window up there and hangs an event filter on every field it finds. From then on the filters work
 * alone, calling the InputMethods object they were given, which must therefore outlive the fields.
 */
#include "app/ApplyInputMethod.h"

#include "app/InputMethods.h"

#include <QEvent>
#include <QHash>
#include <QWidget>

namespace lanxi {

namespace {

// The text fields that take names, people and remarks, per window.
const QHash<QString, QStringList>& fieldsByWindow() {
    // Built on the first call and kept, so the references and iterators handed out stay valid.
    static const QHash<QString, QStringList> fields = [] {
        // Both ends are included: range("Edit", 1, 3) gives Edit1, Edit2 and Edit3.
        auto range = [](const char* prefix, int from, int to) {
            QStringList out;
            for (int i = from; i <= to; ++i)
                out << QString::fromLatin1(prefix) + QString::number(i);
            return out;
        };
        const QString memo = QStringLiteral("Memo1");
        QHash<QString, QStringList> f;
        // Keys and fields must equal the widgets' object names exactly. A renamed widget causes no
        // error, its field just stops switching.
        f.insert(QStringLiteral("bkxfmxForm"), range("Edit", 1, 2));
        f.insert(QStringLiteral("ffdjqForm"), {QStringLiteral("Edit3")});
        f.insert(QStringLiteral("fjlxForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("fwbcForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("fwstccxForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("gzdjzForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("gzrysingleForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("hydjForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("hyglForm"), range("Edit", 1, 5));
        f.insert(QStringLiteral("hyxxForm"), range("Edit", 1, 3) << memo);
        f.insert(QStringLiteral("jckszForm"), range("Edit", 1, 3));
        f.insert(QStringLiteral("jflxForm"), {QStringLiteral("Edit3")});
        f.insert(QStringLiteral("jsglForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("jsszForm"), range("Edit", 1, 4) << memo);
        f.insert(QStringLiteral("kcsptjForm"), range("Edit", 1, 2));
        f.insert(QStringLiteral("lbdjForm"), {QStringLiteral("Edit3")});
        f.insert(QStringLiteral("lhjzForm"), {QStringLiteral("Edit2")});
        f.insert(QStringLiteral("plspfjForm"), {QStringLiteral("Edit4")});
        f.insert(QStringLiteral("spfjForm"), {QStringLiteral("Edit2")});
        f.insert(QStringLiteral("spjthForm"), {QStringLiteral("Edit2")});
        f.insert(QStringLiteral("splbForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("spszForm"), range("Edit", 1, 3));
        f.insert(QStringLiteral("spxftjForm"), range("Edit", 1, 2));
        f.insert(QStringLiteral("syjzForm"), {QStringLiteral("Edit2")});
        f.insert(QStringLiteral("userinfoForm"), range("Edit", 1, 5));
        f.insert(QStringLiteral("xgdjForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("xzjsForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("yddjForm"), range("Edit", 1, 3));
        f.insert(QStringLiteral("ydglForm"), {QStringLiteral("Edit1")});
        f.insert(QStringLiteral("yhfaForm"), range("Edit", 1, 2));
        f.insert(QStringLiteral("zjxfForm"), {QStringLiteral("Edit1")});
        return f;
    }();
    return fields;
}

// An event filter for one field. The field is its parent as well as the watched object, so both go
// together and nothing else has to delete the filter.
class SwitchOnFocus final : public QObject {
public:
    SwitchOnFocus(QWidget* field, InputMethods& methods, QString name)
        : QObject(field), m_methods(methods), m_name(std::move(name)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) m_methods.activate(m_name);
        // False passes the event on. Returning true would keep the field from handling its own
        // focus change.
        return false;
    }

private:
    // Held by reference, not owned.
    InputMethods& m_methods;
    QString m_name;
};

}  // namespace

int ApplyInputMethod(const QString& name, const QList<QWidget*>& windows, InputMethods& methods) {
    const QString wanted = name.trimmed();
    // The match is exact and case-sensitive once outer spaces are gone. The list is asked for only
    // when there is a name, as reading it may start an external tool.
    if (wanted.isEmpty() || !methods.installed().contains(wanted)) return 0;
    int count = 0;
    for (QWidget* window : windows) {
        if (!window) continue;
        const auto it = fieldsByWindow().constFind(window->objectName());
        if (it == fieldsByWindow().constEnd()) continue;
        for (const QString& fieldName : it.value()) {
            // findChild searches all levels, so fields inside panels or group boxes are found too.
            if (auto* field = window->findChild<QWidget*>(fieldName)) {
                // Not a leak: the field owns the filter.
                new SwitchOnFocus(field, methods, wanted);
                ++count;
            }
        }
    }
    return count;
}

}  // namespace lanxi
