// The QBO output document: an OFX 1.02 SGML bank statement with a fixed header. In every value
// "<" becomes "(", ">" ")" and a CR or LF one space, so no value opens a tag or breaks a line; a
// date the date rule cannot read is written as stored without its dashes.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace pennywhistle::core {

// Never fails.
[[nodiscard]] std::string export_qbo(const std::vector<Transaction>& transactions);

}  // namespace pennywhistle::core
