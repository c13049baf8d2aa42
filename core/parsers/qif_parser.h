// The QIF statement reader: payload text in, transactions in payload order out, or a Parse error.
#pragma once

#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

Result<std::vector<Transaction>> parse_qif(std::string_view payload);

}  // namespace pennywhistle::core
