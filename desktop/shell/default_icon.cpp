#include "desktop/shell/default_icon.h"

#include <array>

namespace pennywhistle::desktop {

namespace {

// A green disc with a pale whistle hole, its rim half transparent to soften the edge.
constexpr std::array<unsigned char, 4096> draw_icon() {
  std::array<unsigned char, 4096> pixels{};
  for (int y = 0; y < default_icon_side; ++y) {
    for (int x = 0; x < default_icon_side; ++x) {
      const int dx = 2 * x - 31;  // doubled offsets from the centre (15.5, 15.5)
      const int dy = 2 * y - 31;
      const int hx = 2 * x - 41;  // from the hole's centre (20.5, 12.5)
      const int hy = 2 * y - 25;
      const int disc = dx * dx + dy * dy;
      std::array<unsigned char, 4> rgba{0, 0, 0, 0};
      if (hx * hx + hy * hy <= 64) {
        rgba = {244, 241, 232, 255};
      } else if (disc <= 900) {
        rgba = {31, 111, 92, 255};
      } else if (disc <= 1024) {
        rgba = {31, 111, 92, 128};
      }
      const auto at = static_cast<std::size_t>((y * default_icon_side + x) * 4);
      for (std::size_t i = 0; i < 4; ++i) {
        pixels[at + i] = rgba[i];
      }
    }
  }
  return pixels;
}

constexpr std::array<unsigned char, 4096> icon = draw_icon();

}  // namespace

std::span<const unsigned char, 4096> default_window_icon() {
  return icon;
}

}  // namespace pennywhistle::desktop
