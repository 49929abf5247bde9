#pragma once

#include <functional>

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace lanxi {

// The behaviour of the data-entry windows: Enter in a field moves the focus to the next
// field (the key itself is dropped), and the focused field is drawn with an aqua background
// and blue text, the others normally. Switched on per window, after its fields exist:
//     DataEntry::install(this);                       // both
//     DataEntry::install(this, DataEntry::EnterMoves); // Enter only
// Fields are line edits, spin/date edits, combo boxes and plain/rich text edits; Enter in a
// multi-line text keeps its line break. A field with the property "lanxiNoEntry" set is left
// alone.
class DataEntry final : public QObject {
    Q_OBJECT
public:
    enum Feature { EnterMoves = 1, FocusColour = 2, Both = 3 };

    static DataEntry* install(QWidget* window, int features = Both);
    // Takes in fields added to the window after install.
    void adopt(QWidget* field);
    // Enter in this field runs the action instead of moving on (a search, a settlement),
    // with or without EnterMoves.
    DataEntry* onEnter(QWidget* field, std::function<void()> action);

    static QColor focusBackground() { return QColor(0, 255, 255); }  // aqua
    static QColor focusText() { return QColor(0, 0, 255); }          // blue

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataEntry(QWidget* window, int features);
    static bool isField(QWidget* w);
    static bool isMultiLine(QWidget* w);
    QWidget* fieldOf(QObject* watched) const;
    static void focusNext(QWidget* field);

    int m_features;
    QHash<QWidget*, QPalette> m_normal;
    QHash<QWidget*, std::function<void()>> m_enterActions;
};

}  // namespace lanxi
