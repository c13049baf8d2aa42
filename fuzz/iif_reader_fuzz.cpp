// Any bytes as a IIF payload: transactions or the reader's Parse error.
#include "core/parsers/iif_parser.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  fuzz::require_result_or_parse_error(core::parse_iif(fuzz::as_text(data, size)));
  return 0;
}
