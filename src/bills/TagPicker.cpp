/*
 * Moves tags between an available and a pending list, both grouped by kind. Picking and unpicking
 * mirror each other: the tag is located by number, taken out of its group and appended to the
 * group of the same kind on the other side. The main tag is adjusted in the same call, so it stays
 * one of the pending tags.
 */
#include "bills/TagPicker.h"

namespace lanxi::bills {

void TagPicker::reset(QVector<KindTags> available) {
    m_available = std::move(available);
    m_pending.clear();
    m_main.clear();
}

// Gives the index of the first kind that holds the tag, or -1. The position is written only on a
// hit, and a number listed under two kinds is found under the earlier one.
int TagPicker::findTag(const QVector<KindTags>& list, const QString& tag, int* position) {
    for (int k = 0; k < list.size(); ++k) {
        const qsizetype i = list[k].tags.indexOf(tag);
        if (i >= 0) {
            if (position) *position = int(i);
            return k;
        }
    }
    return -1;
}

QVector<TagChoice> TagPicker::pendingInOrder() const {
    QVector<TagChoice> out;
    for (const KindTags& k : m_pending)
        for (const QString& t : k.tags) out.push_back({k.kind, t});
    return out;
}

int TagPicker::pendingCount() const {
    int n = 0;
    for (const KindTags& k : m_pending) n += int(k.tags.size());
    return n;
}

bool TagPicker::isPending(const QString& tag) const {
    return findTag(m_pending, tag, nullptr) >= 0;
}

std::optional<QString> TagPicker::availableKind(const QString& tag) const {
    const int k = findTag(m_available, tag, nullptr);
    if (k < 0) return std::nullopt;
    return m_available[k].kind;
}

int TagPicker::availableIndex(const QString& tag) const {
    int pos = -1;
    return findTag(m_available, tag, &pos) < 0 ? -1 : pos;
}

bool TagPicker::pick(const QString& tag) {
    int pos = 0;
    const int k = findTag(m_available, tag, &pos);
    if (k < 0) return false;
    const QString kind = m_available[k].kind;
    // The kind stays in the available list even when its last tag leaves, so a tag that comes back
    // finds its group again.
    m_available[k].tags.removeAt(pos);
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const KindTags& p) { return p.kind == kind; });
    if (it == m_pending.end())
        m_pending.push_back({kind, {tag}});
    else
        it->tags.push_back(tag);
    if (m_main.isEmpty()) m_main = tag;
    return true;
}

bool TagPicker::unpick(const QString& tag) {
    int pos = 0;
    const int k = findTag(m_pending, tag, &pos);
    if (k < 0) return false;
    // Copied before the removal: once an emptied group is dropped, index k means another kind or
    // none.
    const QString kind = m_pending[k].kind;
    m_pending[k].tags.removeAt(pos);
    // Dropping empty groups lets the next line take the first tag without a check. With groups A
    // (1) and B (2) and main tag 1, unpicking 1 removes A and makes 2 the main tag.
    if (m_pending[k].tags.isEmpty()) m_pending.removeAt(k);
    if (m_main == tag) m_main = m_pending.isEmpty() ? QString() : m_pending.first().tags.first();
    // The tag returns to the end of its kind, not to its old place: 1, 2, 3 reads 1, 3, 2 after 2
    // was picked and unpicked.
    auto it = std::find_if(m_available.begin(), m_available.end(),
                           [&](const KindTags& a) { return a.kind == kind; });
    if (it == m_available.end())
        m_available.push_back({kind, {tag}});
    else
        it->tags.push_back(tag);
    return true;
}

bool TagPicker::setMainTag(const QString& tag) {
    if (!isPending(tag)) return false;
    m_main = tag;
    return true;
}

}  // namespace lanxi::bills
