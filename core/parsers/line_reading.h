// Shared pieces of the statement readers: cutting lines for the line-based ones (QIF, IIF), where a
// line ends at a line feed, a carriage return directly before it goes with it, and a text that ends
// with a line feed has no further, empty line; and the room to reserve for the transactions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace pennywhistle::core {

// Takes the next line off the front of `rest` into `line`; false once `rest` is used up.
inline bool take_line(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) {
    return false;
  }
  const std::size_t feed = rest.find('\n');
  if (feed == std::string_view::npos) {
    line = rest;
    rest = {};
    return true;
  }
  line = rest.substr(0, feed);
  rest.remove_prefix(feed + 1);
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return true;
}

// Room for `at_most` transactions, as counted in the payload, but never for more than the payload
// could hold at a realistic size per transaction: a payload of junk must not reserve gigabytes.
// Growth still covers a statement of shorter records.
inline std::size_t transactions_to_reserve(std::size_t at_most, std::size_t payload_size) {
  static constexpr std::size_t realistic_transaction_bytes = 32;
  return std::min(at_most, payload_size / realistic_transaction_bytes);
}

}  // namespace pennywhistle::core
