// What the fuzz targets share: the fuzzer's bytes as text, and the check that a failure is one
// the converter may give (a reader's Parse error), never another kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/error.h"

namespace pennywhistle::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

template <typename T>
void require_result_or_parse_error(const core::Result<T>& result) {
  if (!result && result.error().kind != core::ErrorKind::Parse) {
    std::abort();
  }
}

}  // namespace pennywhistle::fuzz
