// The PDF-text reader: statement text taken from a PDF, read with a regular-expression template
// (the request's own, or the built-in one when it has none).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// Draws every transaction's id from the environment's random source.
[[nodiscard]] Result<std::vector<Transaction>> parse_pdf_text(
    std::string_view payload, const std::optional<std::string>& pdf_template,
    const Environment& environment);

}  // namespace pennywhistle::core
