// The QBO output document: an OFX 1.02 SGML bank statement with a fixed header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace pennywhistle::core {

std::string export_qbo(const std::vector<Transaction>& transactions);

// "<" becomes "(", ">" becomes ")" and a CR or LF one space; the length in bytes stays the same.
// Every value of the document is written this way, so no value opens a tag or breaks a line.
std::string escape_ofx_text(std::string_view text);

// The text with every "-" removed.
std::string compact_date(std::string_view text);

}  // namespace pennywhistle::core
