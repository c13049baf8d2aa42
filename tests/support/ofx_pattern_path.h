// The OFX reader reads blocks of plain ASCII by hand and all others with its patterns. A non-ASCII
// letter right after each block marker, where no value can take it in, sends the same blocks down
// the pattern path, so the two readings of one payload can be compared. Header only, so that the
// fuzz targets can use it without the test library.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::test_support {

inline std::string with_letter_opening_every_block(std::string_view payload) {
  constexpr std::string_view marker = "<STMTTRN>";
  std::string out;
  for (std::size_t at = payload.find(marker); at != std::string_view::npos;
       at = payload.find(marker)) {
    out.append(payload.substr(0, at + marker.size())).append("\xC3\xA9");
    payload.remove_prefix(at + marker.size());
  }
  return out.append(payload);
}

}  // namespace pennywhistle::test_support
