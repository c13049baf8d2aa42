// Any bytes as the bug-bundle text: read into a value or refused with the reader's message; a value
// read is written pretty, and that text reads back to the same value (it writes the same again).
#include <string>

#include "desktop/json/json_value.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle::desktop;
  const auto value = parse_json_value(pennywhistle::fuzz::as_text(data, size));
  if (!value) {
    return 0;
  }
  const std::string pretty = write_json_pretty(*value);
  const auto again = parse_json_value(pretty);
  if (!again || write_json_pretty(*again) != pretty) {
    std::abort();
  }
  return 0;
}
