// The QIF statement reader: payload text in, transactions in payload order out, or a Parse error.
#pragma once

#include <string_view>
#include <vector>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// Draws every transaction's id from the environment's random source.
[[nodiscard]] Result<std::vector<Transaction>> parse_qif(std::string_view payload,
                                                         const Environment& environment);

}  // namespace pennywhistle::core
