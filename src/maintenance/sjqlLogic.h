#pragma once

#include <functional>

#include "app/LogAction.h"
#include "app/Prompter.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QStringList>

namespace lanxi::maintenance {

// The word the operator types to confirm a clean-up.
inline const QString cleanUpWord = QStringLiteral("清理");

// The business records a clean-up deletes, in this order.
const QStringList& cleanUpTables();

// "开始清理": deletes the business records and frees the tags, rooms and technicians. It asks
// for the typed word, refuses while bills are open or hung, writes a verified backup into
// backupFolder first (zy-清理前-<time>.qvb), then deletes everything in one transaction.
// Out-of-service tags and rooms and off-duty technicians stay as they are; the register of
// bill numbers is kept, and so is the log of sensitive actions, which records the clean-up
// in its transaction, signed by `by`.
// `busy`, when given, is told true once the checks passed (the long part begins) and false
// before the outcome is told.
bool CleanUp(Connection& connection, Prompter& prompter, const QString& typedWord,
             const QString& backupFolder, const QDateTime& now, const Signer& by,
             const std::function<void(bool)>& busy = {});

}  // namespace lanxi::maintenance
