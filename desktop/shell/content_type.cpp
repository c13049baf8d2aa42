/*
 * Maps a key to a content type by its extension, looked up in a fixed table of sixteen entries,
 * with application/octet-stream as the fallback.
 */
#include "desktop/shell/content_type.h"

#include <array>
#include <utility>

namespace pennywhistle::desktop {

std::string_view content_type_for(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
  }};
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  // The extension is taken from the last dot only when that dot follows the last slash. So
  // "/app.min.js" gives ".js", while "/v1.2/readme" has no extension and gets octet-stream.
  // Matching is case-sensitive, so ".PNG" falls back too.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const auto extension = key.substr(dot);
    for (const auto& [known, type] : types) {
      if (extension == known) {
        return type;
      }
    }
  }
  return "application/octet-stream";
}

}  // namespace pennywhistle::desktop
