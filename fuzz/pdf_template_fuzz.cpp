// A fuzzed template on fuzzed text: the first line is the pattern (after "regex:"), the rest the
// payload. The engine's bounds must turn every pattern into a result or a Parse error.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  const std::string_view input = fuzz::as_text(data, size);
  const std::size_t line_end = std::min(input.find('\n'), input.size());
  fuzz::convert_payload(core::InputFormat::pdf, input.substr(std::min(line_end + 1, input.size())),
                        "regex:" + std::string(input.substr(0, line_end)));
  return 0;
}
