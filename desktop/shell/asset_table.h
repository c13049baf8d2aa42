// The page's files as the program carries them: a read-only table from a key ("/index.html") to
// one brotli stream, the lookup by which a requested path finds its file, and serving a file
// decompressed with its content type.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace pennywhistle::desktop {

struct EmbeddedAsset {
  std::string_view key;
  std::span<const unsigned char> compressed;
  std::size_t size = 0;  // bytes once decompressed
};

struct ServedAsset {
  std::string body;
  std::string_view content_type;
};

// The request path percent-decoded, without a trailing "/", and "/index.html" for an empty one.
[[nodiscard]] std::string normalize_asset_path(std::string_view request_path);

// The first asset among: the path, the path + ".html", the path + "/index.html", "/index.html".
// Null only when the table lacks "/index.html" too.
[[nodiscard]] const EmbeddedAsset* find_asset(std::span<const EmbeddedAsset> assets,
                                              std::string_view request_path);

// The asset's bytes, or a message when its stream is damaged.
[[nodiscard]] std::expected<std::string, std::string> decompress_asset(const EmbeddedAsset& asset);

// What the private scheme answers for a path.
[[nodiscard]] std::expected<ServedAsset, std::string> serve_asset(
    std::span<const EmbeddedAsset> assets, std::string_view request_path);

}  // namespace pennywhistle::desktop
