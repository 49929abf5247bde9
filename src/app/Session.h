#pragma once

#include <QByteArray>
#include <QString>

namespace lanxi {
class ReceiptDesk;

// What the whole run shares: the logged-in operator (written into every item, settlement
// and record) and the venue name for the title bar and the printed forms.
struct Session {
    QString currentOperator;
    QString venueName;
    QString station{};  // this computer's host name, in the record of sensitive actions
    // The counter's receipt printer (receipts/ReceiptDesk.h); null or not enabled: the
    // receipts go through the print preview.
    ReceiptDesk* receipts{};
    QByteArray logKey{};  // signs the rows of the record (app/LogKey.h); empty: unsigned
};

}  // namespace lanxi
