/*
 * Holds the tag and room boards as two list models and keeps them, their filters and the counters
 * in step with the place table. Full loads replace a page's entries; single changes go through
 * stateChanged, which updates one entry and shifts the counters without a recount. Changes from
 * other stations arrive through follow, and refreshEntry decides whether one entry can be updated
 * or both pages must be read again. The counters describe the whole shown page, not its filtered
 * part.
 */
#include "board/BoardModel.h"

#include "app/Place.h"
#include "board/ChangeFeed.h"
#include "db/Codes.h"
#include "db/Connection.h"
#include "db/Query.h"

namespace lanxi {

// The number is more than a picture index: count() switches on it and stateChanged() uses it to
// index its deltas, so a renumbering must reach both. An unknown state gives -1, which has no
// picture and no counter.
int PictureOfState(const QString& state) {
    if (state == code::stateFree) return 0;
    if (state == code::stateOccupied) return 1;
    if (state == code::stateReserved) return 2;
    if (state == code::stateDisabled) return 3;
    return -1;
}

QString EntryCaption(const QString& kind, const QString& number) {
    return Place{kind, number}.caption();
}

QPair<QString, QString> SplitCaption(const QString& caption) {
    const Place place = Place::fromCaption(caption);
    return {place.kind, place.number};
}

int BoardPage::rowCount(const QModelIndex& parent) const {
    // A flat list: entries have no children, so a valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant BoardPage::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const BoardEntry& e = m_entries.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            // The cell puts kind and number on two lines; lookups need CaptionRole, which gives
            // the caption in the form rowOfCaption compares.
            return QString(e.kind + QLatin1Char('\n') + e.number);
        case Qt::ToolTipRole:
        case CaptionRole:
            return e.caption();
        case Qt::DecorationRole:
            // An entry of unknown state, or a page without a picture source, yields an empty value
            // instead of a picture.
            return m_pictures && e.picture >= 0 ? m_pictures(e.picture) : QVariant();
        case PictureRole:
            return e.picture;
        case NumberRole:
            return e.number;
        case KindRole:
            return e.kind;
        default:
            return {};
    }
}

// A model reset makes attached views drop their current index, which is why reloadInPlace avoids
// this call when the list itself has not changed.
void BoardPage::setEntries(QVector<BoardEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int BoardPage::rowOfCaption(const QString& caption) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].caption() == caption) return i;
    return -1;
}

int BoardPage::rowOfNumber(const QString& number) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].number == number) return i;
    return -1;
}

// The number alone may be ambiguous on the room page, which gathers the rows of every nature but
// the tags'.
int BoardPage::rowOf(const QString& nature, const QString& number) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].number == number && m_entries[i].nature == nature) return i;
    return -1;
}

// Matches any part of the caption and stops at the first row, so typing "12" finds "112" if that
// row comes before "12".
int BoardPage::findContaining(const QString& text) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].caption().contains(text)) return i;
    return -1;
}

// A row of -1 is ignored, so the result of a failed lookup can be passed straight in.
void BoardPage::setState(int row, const QString& state) {
    if (row < 0 || row >= m_entries.size()) return;
    m_entries[row].state = state;
    setPicture(row, PictureOfState(state));
}

void BoardPage::setPicture(int row, int picture) {
    // An unchanged picture sends no dataChanged, which spares the views a repaint when a reload
    // finds the same state.
    if (row < 0 || row >= m_entries.size() || m_entries[row].picture == picture) return;
    m_entries[row].picture = picture;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DecorationRole, PictureRole});
}

const QStringList& StateFilterTexts() {
    static const QStringList texts = {showAll, QStringLiteral("显示可供"),
                                      QStringLiteral("显示占用"), QStringLiteral("显示停用"),
                                      QStringLiteral("显示预订")};
    return texts;
}

// Must know the texts of StateFilterTexts. showAll and unknown texts give an empty state, which
// means no state filter.
QString StateOfFilter(const QString& filterText) {
    if (filterText == QStringLiteral("显示可供")) return code::stateFree;
    if (filterText == QStringLiteral("显示占用")) return code::stateOccupied;
    if (filterText == QStringLiteral("显示停用")) return code::stateDisabled;
    if (filterText == QStringLiteral("显示预订")) return code::stateReserved;
    return {};
}

BoardModel::BoardModel(Connection& db, QObject* parent) : QObject(parent), m_db(db) {}

// Must agree with pageCondition: a nature other than the tags', an empty one included, belongs to
// the room page.
BoardPageKind BoardModel::pageOfNature(const QString& nature) {
    return nature == code::natureTag ? BoardPageKind::Tags : BoardPageKind::Rooms;
}

// Tags are the rows of nature "手牌" (:xz); every other row is a room.
static QString pageCondition(BoardPageKind k) {
    // The IS NULL part is needed because in SQL a comparison with NULL is not true, so rows
    // without a nature would otherwise appear on neither page.
    return k == BoardPageKind::Tags ? QStringLiteral("[性质]=:xz")
                                    : QStringLiteral("([性质]<>:xz OR [性质] IS NULL)");
}

// Each optional condition is added and bound under the same test, so the placeholders and values
// match. :xz is bound in any case because both page conditions use it.
QVector<BoardEntry> BoardModel::read(BoardPageKind k, const QString& kindFilter,
                                     const QString& state) {
    QString sql = QStringLiteral("SELECT [编号], [名称], [状态], [性质] FROM [手牌房间] WHERE ");
    sql += pageCondition(k);
    if (!kindFilter.isEmpty()) sql += QStringLiteral(" AND [名称]=:mc");
    if (!state.isEmpty()) sql += QStringLiteral(" AND [状态]=:zt");
    sql += QStringLiteral(" ORDER BY [编号]");
    Query q(m_db, sql);
    q.bind(QStringLiteral("xz"), code::natureTag);
    if (!kindFilter.isEmpty()) q.bind(QStringLiteral("mc"), kindFilter);
    if (!state.isEmpty()) q.bind(QStringLiteral("zt"), state);
    q.exec();
    QVector<BoardEntry> out;
    while (q.next()) {
        BoardEntry e;
        e.number = q.value(0).toString();
        e.kind = q.value(1).toString();
        e.state = q.value(2).toString();
        e.nature = q.value(3).toString();
        e.picture = PictureOfState(e.state);
        out.push_back(std::move(e));
    }
    return out;
}

// Entries of unknown state count in the total only, so the four states may add up to less than the
// total.
void BoardModel::count(const QVector<BoardEntry>& entries) {
    BoardCounters c;
    c.total = int(entries.size());
    for (const BoardEntry& e : entries) {
        switch (e.picture) {
            case 0:
                ++c.free;
                break;
            case 1:
                ++c.occupied;
                break;
            case 2:
                ++c.reserved;
                break;
            case 3:
                ++c.disabled;
                break;
            default:
                break;
        }
    }
    m_counters = c;
    emit countersChanged();
}

// Applies the same filter as read() but in memory, so that reloadInPlace can count the full page
// and filter it from a single query.
QVector<BoardEntry> BoardModel::filtered(const QVector<BoardEntry>& all, const Filter& f) {
    if (f.kind.isEmpty() && f.state.isEmpty()) return all;
    QVector<BoardEntry> out;
    for (const BoardEntry& e : all)
        if ((f.kind.isEmpty() || e.kind == f.kind) && (f.state.isEmpty() || e.state == f.state))
            out.push_back(e);
    return out;
}

void BoardModel::loadAll() {
    m_filter[0] = m_filter[1] = {};
    m_tags.setEntries(read(BoardPageKind::Tags));
    m_rooms.setEntries(read(BoardPageKind::Rooms));
    count(m_tags.entries());
    m_shown = BoardPageKind::Tags;
    emit shownChanged(m_shown);
}

// Drops the page's filter and makes it the shown page; the counters are taken from the unfiltered
// entries.
void BoardModel::refreshPage(BoardPageKind k) {
    m_filter[int(k)] = {};
    page(k).setEntries(read(k));
    count(page(k).entries());
    m_shown = k;
    emit shownChanged(m_shown);
}

// The filter is remembered so that a later reloadInPlace keeps it. The counters are left alone and
// go on describing the whole page.
void BoardModel::filterPage(BoardPageKind k, const QString& kindFilter,
                            const QString& stateFilter) {
    m_filter[int(k)] = {kindFilter == showAll ? QString() : kindFilter, StateOfFilter(stateFilter)};
    page(k).setEntries(
        read(k, kindFilter == showAll ? QString() : kindFilter, StateOfFilter(stateFilter)));
}

// Changes the picture only; the entry's state and the counters stay as they are.
void BoardModel::setPicture(BoardPageKind k, const QString& caption, int picture) {
    BoardPage& p = page(k);
    p.setPicture(p.rowOfCaption(caption), picture);
}

void BoardModel::adjust(int occupied, int free, int reserved, int disabled) {
    m_counters.occupied += occupied;
    m_counters.free += free;
    m_counters.reserved += reserved;
    m_counters.disabled += disabled;
    emit countersChanged();
}

// The caller supplies the old state because the counters are shifted, not recounted. Free to
// occupied gives delta {-1, 1, 0, 0}, passed on as adjust(1, -1, 0, 0), since adjust takes
// occupied first. The entry is updated even on the hidden page, but the counters move only for the
// shown one.
void BoardModel::stateChanged(const QString& nature, const QString& number, const QString& from,
                              const QString& to) {
    const BoardPageKind k = pageOfNature(nature);
    BoardPage& p = page(k);
    p.setState(p.rowOf(nature, number), to);
    emit entryChanged(k, number);
    if (k != m_shown || from == to) return;
    int delta[4] = {0, 0, 0, 0};  // free, occupied, reserved, out of service
    if (const int f = PictureOfState(from); f >= 0) --delta[f];
    if (const int t = PictureOfState(to); t >= 0) ++delta[t];
    adjust(delta[1], delta[0], delta[2], delta[3]);
}

// Clears the shown page's filter through refreshPage, unlike reloadInPlace.
void BoardModel::reload() {
    refreshPage(m_shown);
}

void BoardModel::refreshEntry(const QString& nature, const QString& number) {
    const BoardPageKind k = pageOfNature(nature);
    BoardPage& p = page(k);
    const int row = p.rowOf(nature, number);
    // A NULL nature was read into the entry as an empty string; coalesce makes the same empty
    // string match it here.
    Query q(m_db, QStringLiteral("SELECT [名称], [状态] FROM [手牌房间] WHERE [编号]=:bh AND "
                                 "coalesce([性质],'')=:nature AND ") +
                      pageCondition(k));
    q.bind(QStringLiteral("bh"), number);
    q.bind(QStringLiteral("nature"), nature);
    q.bind(QStringLiteral("xz"), code::natureTag);
    q.exec();
    const bool found = q.next();
    // Gone, new, renamed, or under a state filter it may leave or enter: read again.
    if (!found || row < 0 || q.value(0).toString() != p.at(row).kind ||
        !m_filter[int(k)].state.isEmpty()) {
        // A place neither on the board nor in the table concerns no page, so nothing is read.
        if (row >= 0 || found) reloadInPlace();
        return;
    }
    const QString from = p.at(row).state;  // a copy: the entry changes on the way
    // The old state is the board's own, so a repeated notice finds both states equal and does not
    // shift the counters twice.
    stateChanged(nature, number, from, q.value(1).toString());
}

// aboutToReload comes before any change so that listeners can save selection and scroll position,
// and reloaded comes after both pages are done so that they can restore them.
void BoardModel::reloadInPlace() {
    emit aboutToReload();
    for (const BoardPageKind k : {BoardPageKind::Tags, BoardPageKind::Rooms}) {
        const QVector<BoardEntry> all = read(k);
        if (k == m_shown) count(all);
        BoardPage& p = page(k);
        QVector<BoardEntry> now = filtered(all, m_filter[int(k)]);
        bool same = now.size() == p.size();
        // Compares captions in order: an added, removed, renamed or moved entry replaces the list,
        // while mere state changes are written into the existing rows, keeping the view's
        // selection.
        for (int i = 0; same && i < now.size(); ++i) same = now[i].caption() == p.at(i).caption();
        if (!same) {
            p.setEntries(std::move(now));
            continue;
        }
        for (int i = 0; i < now.size(); ++i) p.setState(i, now[i].state);
    }
    emit reloaded();
}

void BoardModel::follow(ChangeFeed& feed) {
    connect(&feed, &ChangeFeed::placeChanged, this, &BoardModel::refreshEntry);
    connect(&feed, &ChangeFeed::reloadNeeded, this, &BoardModel::reloadInPlace);
    // Passed on signal to signal; a bill change alters no entry here.
    connect(&feed, &ChangeFeed::billChanged, this, &BoardModel::billChanged);
}

}  // namespace lanxi
