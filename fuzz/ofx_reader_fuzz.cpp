// Any bytes as an OFX payload: transactions or the reader's Parse error.
#include "core/parsers/ofx_parser.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  fuzz::require_result_or_parse_error(
      core::parse_ofx(fuzz::as_text(data, size), core::InputFormat::ofx));
  return 0;
}
