#include "desktop/shell/percent_decoding.h"

#include "core/ascii.h"

namespace pennywhistle::desktop {

std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && core::hex_digit_value(text[i + 1]) >= 0 &&
        core::hex_digit_value(text[i + 2]) >= 0) {
      decoded += static_cast<char>(core::hex_digit_value(text[i + 1]) * 16 +
                                   core::hex_digit_value(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace pennywhistle::desktop
