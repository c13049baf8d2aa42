// The window's default icon, compiled in: 32 by 32 pixels, four bytes each in RGBA order.
#pragma once

#include <span>

namespace pennywhistle::desktop {

inline constexpr int default_icon_side = 32;

[[nodiscard]] std::span<const unsigned char, 4096> default_window_icon();

}  // namespace pennywhistle::desktop
