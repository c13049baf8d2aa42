// Line cutting for the line-based statement readers (QIF, IIF): lines end at a line feed, a
// carriage return directly before it goes with it, and a text that ends with a line feed has no
// further, empty line. Views only, nothing is copied.
#pragma once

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

}  // namespace pennywhistle::core
