#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace lanxi::bills {

// Tags of one kind, in the order shown.
struct KindTags {
    QString kind;
    QStringList tags;
};

struct TagChoice {
    QString kind;
    QString tag;
};

// The two lists of the check-in and room windows: the tags one may pick, the tags picked
// (kind by kind, in the order added) and the main tag. A tag is known by its number alone.
class TagPicker {
public:
    void reset(QVector<KindTags> available);

    const QVector<KindTags>& available() const { return m_available; }
    const QVector<KindTags>& pending() const { return m_pending; }
    QVector<TagChoice> pendingInOrder() const;
    int pendingCount() const;
    bool isPending(const QString& tag) const;

    // The kind of an available tag; nothing when the number is not in the list.
    std::optional<QString> availableKind(const QString& tag) const;
    // Its place among the available tags of its kind; -1 when not available.
    int availableIndex(const QString& tag) const;

    // Moves an available tag to the pending list; the first one picked becomes the main
    // tag. False when the tag is not available.
    bool pick(const QString& tag);
    // Moves a pending tag back. A removed main tag passes to the first remaining one.
    bool unpick(const QString& tag);

    const QString& mainTag() const { return m_main; }
    // Only a pending tag can become the main tag.
    bool setMainTag(const QString& tag);

private:
    static int findTag(const QVector<KindTags>& list, const QString& tag, int* position);
    QVector<KindTags> m_available;
    QVector<KindTags> m_pending;
    QString m_main;
};

}  // namespace lanxi::bills
