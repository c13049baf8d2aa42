// Any bytes as a CSV payload: transactions or the reader's Parse error.
#include "core/parsers/csv_parser.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  fuzz::require_result_or_parse_error(core::parse_csv(fuzz::as_text(data, size)));
  return 0;
}
