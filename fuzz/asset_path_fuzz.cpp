// Request paths of the private scheme into the asset lookup. Decoding reverses percent-encoding
// byte for byte, never grows the path (beyond the default page), leaves a path without "%" as it
// is, and the lookup always ends on a file of the table: the path's own when it names one.
#include <array>
#include <string>
#include <string_view>

#include "desktop/shell/asset_table.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace pennywhistle::desktop;
using pennywhistle::fuzz::fail;

constexpr std::string_view default_page = "/index.html";

const std::array<EmbeddedAsset, 5> assets{{
    {default_page, {}, 0},
    {"/assets/index-4f2a.js", {}, 0},
    {"/about.html", {}, 0},
    {"/docs/index.html", {}, 0},
    {"/fonts/a b%.woff2", {}, 0},
}};

std::string percent_encoded(std::string_view text) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path = pennywhistle::fuzz::as_text(data, size);
  const std::string decoded = normalize_asset_path(path);
  if (decoded.size() > std::max(path.size(), default_page.size())) {
    fail("decoding made the path longer");
  }
  const bool plain = !path.empty() && !path.ends_with('/');
  if (plain && normalize_asset_path(percent_encoded(path)) != path) {
    fail("decoding does not reverse percent-encoding");
  }
  if (plain && !path.contains('%') && decoded != path) {
    fail("a path without escapes was changed");
  }
  const EmbeddedAsset* found = find_asset(assets, path);
  if (found == nullptr || found < assets.data() || found >= assets.data() + assets.size()) {
    fail("the lookup did not end on a file of the table");
  }
  for (const EmbeddedAsset& asset : assets) {
    if (asset.key == decoded && found != &asset) {
      fail("a path that names a file found another");
    }
  }
  return 0;
}
