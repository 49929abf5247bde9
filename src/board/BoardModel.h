#pragma once

#include "app/BoardUpdates.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

namespace lanxi {

class ChangeFeed;
class Connection;

// The picture of a state: 0 free, 1 occupied, 2 reserved, 3 out of service; -1 for any other
// value (no picture, counted nowhere).
int PictureOfState(const QString& state);

// The board's names for Place::caption and Place::fromCaption.
QString EntryCaption(const QString& kind, const QString& number);
QPair<QString, QString> SplitCaption(const QString& caption);

struct BoardEntry {
    QString kind;    // 名称
    QString number;  // 编号
    QString state;   // 状态 when read
    int picture = -1;
    QString nature;  // 性质: "手牌", "包间", ...
    QString caption() const { return EntryCaption(kind, number); }
};

// One board (tags or rooms) as an icon list.
class BoardPage : public QAbstractListModel {
    Q_OBJECT
public:
    // DisplayRole shows the kind above the number; CaptionRole is the caption "kind number".
    enum Role { PictureRole = Qt::UserRole + 1, NumberRole, KindRole, CaptionRole };
    using PictureProvider = std::function<QVariant(int picture)>;

    explicit BoardPage(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setEntries(QVector<BoardEntry> entries);
    const QVector<BoardEntry>& entries() const { return m_entries; }
    const BoardEntry& at(int row) const { return m_entries.at(row); }
    int size() const { return int(m_entries.size()); }

    // The first entry with this caption / with this number; -1 when there is none.
    int rowOfCaption(const QString& caption) const;
    int rowOfNumber(const QString& number) const;
    // The entry of that nature and number (a number is unique only within its nature); -1.
    int rowOf(const QString& nature, const QString& number) const;
    // The first entry whose caption contains text anywhere (quick find).
    int findContaining(const QString& text) const;
    void setPicture(int row, int picture);
    // The state read again, with its picture.
    void setState(int row, const QString& state);

    // The window layer's icons for the pictures (DecorationRole).
    void setPictureProvider(PictureProvider p) { m_pictures = std::move(p); }

private:
    QVector<BoardEntry> m_entries;
    PictureProvider m_pictures;
};

struct BoardCounters {
    int total = 0;     // Label22
    int occupied = 0;  // Label23
    int free = 0;      // Label24
    int reserved = 0;  // Label25
    int disabled = 0;  // Label26
    bool operator==(const BoardCounters&) const = default;
};

enum class BoardPageKind { Tags, Rooms };

// The live board: both pages, which one is shown, and the counters of the page last
// refreshed. Other windows change it in place through BoardUpdates.
class BoardModel : public QObject, public BoardUpdates {
    Q_OBJECT
public:
    explicit BoardModel(Connection& db, QObject* parent = nullptr);

    BoardPage& tags() { return m_tags; }
    BoardPage& rooms() { return m_rooms; }
    BoardPage& page(BoardPageKind k) { return k == BoardPageKind::Tags ? m_tags : m_rooms; }
    BoardPageKind shown() const { return m_shown; }
    const BoardCounters& counters() const { return m_counters; }

    // Creation: both boards from every row, counters of the tags, tag page shown.
    void loadAll();
    // A page reloaded in full with its counters, and shown (Panel5Click / Panel6Click).
    void refreshPage(BoardPageKind k);
    // A page reloaded through the filters (kind "显示全部" or a kind name; state filter text
    // "显示全部", "显示可供", ...); the counters stay.
    void filterPage(BoardPageKind k, const QString& kindFilter, const QString& stateFilter);

    // In-place changes.
    void setPicture(BoardPageKind k, const QString& caption, int picture);
    void adjust(int occupied, int free, int reserved, int disabled);

    // BoardUpdates: the entry of that nature gets the new picture on its board; the counters
    // move when its board is the one shown.
    void stateChanged(const QString& nature, const QString& number, const QString& from,
                      const QString& to) override;
    void reload() override;

    // Changes committed by other stations. One entry read again in place (its picture, its
    // state, the counters when its board is shown); or both boards read again through
    // their filters, in place when the same entries come back (selection and scroll stay).
    void refreshEntry(const QString& nature, const QString& number);
    void reloadInPlace();
    // Follows what the feed hears: places refreshed, reloads, bills passed on.
    void follow(ChangeFeed& feed);

    static BoardPageKind pageOfNature(const QString& nature);

signals:
    void countersChanged();
    void shownChanged(lanxi::BoardPageKind page);
    // An entry's state was changed by a window (its board, its number).
    void entryChanged(lanxi::BoardPageKind page, const QString& number);
    // Around a reload for another station's change (the window keeps its selection).
    void aboutToReload();
    void reloaded();
    // Another station changed the open bill on this tag ("" when unknown).
    void billChanged(const QString& tag);

private:
    QVector<BoardEntry> read(BoardPageKind k, const QString& kindFilter = {},
                             const QString& state = {});
    void count(const QVector<BoardEntry>& entries);
    struct Filter {
        QString kind, state;  // empty for all
    };
    static QVector<BoardEntry> filtered(const QVector<BoardEntry>& all, const Filter& f);

    Connection& m_db;
    BoardPage m_tags;
    BoardPage m_rooms;
    BoardPageKind m_shown = BoardPageKind::Tags;
    BoardCounters m_counters;
    Filter m_filter[2];  // of the tag page, of the room page
};

// The state filter texts in list order, and the state each one keeps (empty for all).
const QStringList& StateFilterTexts();
QString StateOfFilter(const QString& filterText);
inline const QString showAll = QStringLiteral("显示全部");

}  // namespace lanxi
