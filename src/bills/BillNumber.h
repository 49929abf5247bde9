#pragma once

#include "app/Context.h"

#include <QString>
#include <optional>

namespace lanxi::bills {

// The message shown when a day has used all 9999 bill numbers.
QString billNumbersExhaustedMessage();

// The next open-bill number for today, "KD" + yyyymmdd + four digits, reserved for the
// running action (call it inside runAction: the reservation goes away with a rollback).
// Two stations asking at the same moment get different numbers. Nothing when today's 9999
// numbers are used up (the operator has been told).
std::optional<QString> NextBillNumber(const Context& ctx);

}  // namespace lanxi::bills
