// Any bytes as an OFX payload through the whole conversion: a result or the reader's Parse error.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  fuzz::convert_payload(core::InputFormat::ofx, fuzz::as_text(data, size));
  return 0;
}
