// The OFX, QFX and QBO reader: <STMTTRN> blocks into transactions; the three formats read alike and
// the requested one becomes each transaction's source format.
#pragma once

#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

Result<std::vector<Transaction>> parse_ofx(std::string_view payload, InputFormat source_format);

}  // namespace pennywhistle::core
