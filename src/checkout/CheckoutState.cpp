/*
 * Answers questions about a checkout by comparing its display texts with the fixed captions in
 * syjz, so those texts carry meaning as well as appearance: a caption or guest name worded
 * differently changes the payment mode, the tag scope or whether the guest counts as a member.
 */
#include "checkout/CheckoutState.h"

#include "db/Codes.h"
#include "db/Money.h"

#include <cmath>

namespace lanxi {

bool CheckoutState::storedValueMode() const {
    return paymentCaption == syjz::cardCaption;
}

bool CheckoutState::coversAllTags() const {
    return tagDisplay == syjz::manyTags;
}

bool CheckoutState::isMember() const {
    return memberName != syjz::ordinaryGuest;
}

QString CheckoutState::plainMemberName() const {
    QString name = memberName;
    for (const QString& kind : {code::cardStored, code::cardDiscount}) {
        const QString suffix = QStringLiteral("(") + kind + QStringLiteral(")");
        if (name.endsWith(suffix)) name.chop(suffix.size());
    }
    return name;
}

QString CheckoutState::statusText() const {
    switch (ending) {
        case Ending::Hang:
            return code::hung;
        case Ending::Free:
            return code::freeOfCharge;
        case Ending::Void:
            return code::voided;
        case Ending::Normal:
            break;
    }
    return code::settled;
}

QString ratioDisplay(double ratio) {
    // Compared in hundredths, so tiny binary noise around 1 still shows as 无.
    if (Cents(ratio) == Cents::fromCount(100)) return syjz::none;
    return QString::number(ratio, 'g', 15);
}

}  // namespace lanxi
