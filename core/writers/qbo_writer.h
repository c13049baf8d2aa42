// The QBO output document: an OFX 1.02 SGML bank statement with a fixed header. In every value
// "<" becomes "(", ">" ")" and a CR or LF one space, so no value opens a tag or breaks a line; a
// date the date rule cannot read is written as stored without its dashes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace pennywhistle::core {

// Never fails.
[[nodiscard]] std::string export_qbo(const std::vector<Transaction>& transactions);

// The FITID as the document writes it, when that is not the stored text. Importers skip a FITID
// they have seen, so the duplicate check compares FITIDs in this form.
[[nodiscard]] std::optional<std::string> qbo_fitid_rewritten(std::string_view fitid);

}  // namespace pennywhistle::core
