// Any bytes as PDF statement text through the whole conversion, read with the built-in template:
// a result or the reader's Parse error.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  fuzz::convert_payload(core::InputFormat::pdf, fuzz::as_text(data, size));
  return 0;
}
