// Any bytes as PDF statement text, read with the built-in template: transactions or the reader's
// Parse error.
#include "core/parsers/pdf_parser.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  fuzz::require_result_or_parse_error(
      core::parse_pdf_text(fuzz::as_text(data, size), std::nullopt));
  return 0;
}
