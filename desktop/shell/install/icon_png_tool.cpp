// Build-time tool: writes the window's compiled-in icon as a PNG file, so the installed theme
// icon and the window icon come from the same pixels. The side the installer expects is given,
// so a resized icon cannot land in the wrong theme folder.
// Usage: pennywhistle-icon-png <output.png> <side>
#include <png.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "desktop/shell/default_icon.h"

int main(int argc, char** argv) {
  using pennywhistle::desktop::default_icon_side;
  if (argc != 3) {
    std::fputs("usage: pennywhistle-icon-png <output.png> <side>\n", stderr);
    return 2;
  }
  if (std::string_view(argv[2]) != std::to_string(default_icon_side)) {
    std::fprintf(stderr, "the window icon is %d pixels wide, not %s\n", default_icon_side, argv[2]);
    return 1;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = default_icon_side;
  image.height = default_icon_side;
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, argv[1], 0,
                              pennywhistle::desktop::default_window_icon().data(), 0,
                              nullptr) == 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[1], image.message);
    return 1;
  }
  return 0;
}
