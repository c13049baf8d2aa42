// Deterministic statements for benchmarks and stress tests: the same count and seed always give
// the same bytes. Every input format the converter reads is produced from one stream of lines, so
// the formats describe the same transactions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/records.h"

namespace pennywhistle::bench {

// A payload of `count` transactions that the format's reader takes whole (the PDF text reads with
// the built-in template). ofx, qfx and qbo give the same OFX 1.02 SGML document.
std::string generate_statement(core::InputFormat format, std::size_t count, std::uint64_t seed = 1);

// The OFX statement of generate_statement, one transaction for each FITID given, in order.
std::string generate_ofx_statement(std::span<const std::string> fitids, std::uint64_t seed = 1);

// The transactions the CSV reader hands over for the CSV statement of the same count and seed.
std::vector<core::Transaction> generate_transactions(std::size_t count, std::uint64_t seed = 1);

// Issues as the validation makes them, cycling through its codes.
std::vector<core::Issue> generate_issues(std::size_t count, std::uint64_t seed = 1);

// The converter page's default rules: rename "Acme", categorise and split "Coffee" into two
// halves, "Personal" and "Business", both in the category "Meals".
core::RuleSet page_default_rules();

}  // namespace pennywhistle::bench
