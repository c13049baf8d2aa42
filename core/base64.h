// Base64 with the standard alphabet, padded, on one line.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::core {

[[nodiscard]] std::string base64_encode(std::string_view bytes);

}  // namespace pennywhistle::core
