// The OFX, QFX and QBO reader: <STMTTRN> blocks into transactions; the three formats read alike and
// the requested one becomes each transaction's source format.
#pragma once

#include <string_view>
#include <vector>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// Draws every transaction's id from the environment's random source. A document that opens <OFX>
// before its first transaction but holds no </OFX> after its last is refused as cut off.
[[nodiscard]] Result<std::vector<Transaction>> parse_ofx(std::string_view payload,
                                                         InputFormat source_format,
                                                         const Environment& environment);

}  // namespace pennywhistle::core
