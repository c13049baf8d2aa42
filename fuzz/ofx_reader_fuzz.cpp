// Any bytes as an OFX payload through the whole conversion: a result or the reader's Parse error.
// Blocks of plain ASCII are read by hand and all others by the patterns, so an ASCII payload must
// read the same once a non-ASCII letter opens every block (no value can take it in there).
#include "core/parsers/ofx_parser.h"
#include "core/utf8.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/ofx_pattern_path.h"

namespace {

using pennywhistle::core::InputFormat;
using pennywhistle::core::parse_ofx;
using pennywhistle::test_support::fixed_environment;
using pennywhistle::test_support::with_letter_opening_every_block;

void require_same_reading(std::string_view payload) {
  const auto environment = fixed_environment();
  auto by_hand = parse_ofx(payload, InputFormat::ofx, environment);
  auto by_patterns =
      parse_ofx(with_letter_opening_every_block(payload), InputFormat::ofx, environment);
  if (by_hand.has_value() != by_patterns.has_value()) {
    std::abort();
  }
  if (!by_hand) {
    if (by_hand.error() != by_patterns.error()) {
      std::abort();
    }
    return;
  }
  if (by_hand->size() != by_patterns->size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < by_hand->size(); ++i) {
    (*by_patterns)[i].id = (*by_hand)[i].id;
    const bool same_amount = (*by_hand)[i].amount == (*by_patterns)[i].amount;
    (*by_patterns)[i].amount = (*by_hand)[i].amount;
    if (!same_amount || (*by_hand)[i] != (*by_patterns)[i]) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pennywhistle;
  const std::string_view payload = fuzz::as_text(data, size);
  fuzz::convert_payload(InputFormat::ofx, payload);
  if (core::is_ascii(payload)) {
    require_same_reading(payload);
  }
  return 0;
}
