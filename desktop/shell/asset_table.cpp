#include "desktop/shell/asset_table.h"

#include <brotli/decode.h>

#include <cstdint>

#include "core/ascii.h"
#include "desktop/shell/content_type.h"

namespace pennywhistle::desktop {

namespace {

const EmbeddedAsset* asset_with_key(std::span<const EmbeddedAsset> assets, std::string_view key) {
  for (const auto& asset : assets) {
    if (asset.key == key) {
      return &asset;
    }
  }
  return nullptr;
}

}  // namespace

std::string normalize_asset_path(std::string_view request_path) {
  std::string path;
  path.reserve(request_path.size());
  for (std::size_t i = 0; i < request_path.size(); ++i) {
    // A "%" not followed by two hex digits stays as it is.
    if (request_path[i] == '%' && i + 2 < request_path.size() &&
        core::hex_digit_value(request_path[i + 1]) >= 0 &&
        core::hex_digit_value(request_path[i + 2]) >= 0) {
      path += static_cast<char>(core::hex_digit_value(request_path[i + 1]) * 16 +
                                core::hex_digit_value(request_path[i + 2]));
      i += 2;
    } else {
      path += request_path[i];
    }
  }
  if (path.ends_with('/')) {
    path.pop_back();
  }
  return path.empty() ? std::string("/index.html") : path;
}

const EmbeddedAsset* find_asset(std::span<const EmbeddedAsset> assets,
                                std::string_view request_path) {
  const std::string path = normalize_asset_path(request_path);
  for (const std::string& key : {path, path + ".html", path + "/index.html"}) {
    if (const auto* asset = asset_with_key(assets, key)) {
      return asset;
    }
  }
  return asset_with_key(assets, "/index.html");
}

std::expected<std::string, std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string bytes(asset.size, '\0');
  std::size_t decoded_size = bytes.size();
  const auto result =
      BrotliDecoderDecompress(asset.compressed.size(), asset.compressed.data(), &decoded_size,
                              reinterpret_cast<std::uint8_t*>(bytes.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.size) {
    return std::unexpected("the embedded asset " + std::string(asset.key) + " is damaged");
  }
  return bytes;
}

std::expected<ServedAsset, std::string> serve_asset(std::span<const EmbeddedAsset> assets,
                                                    std::string_view request_path) {
  const EmbeddedAsset* asset = find_asset(assets, request_path);
  if (asset == nullptr) {
    return std::unexpected("no asset for " + std::string(request_path));
  }
  auto body = decompress_asset(*asset);
  if (!body) {
    return std::unexpected(std::move(body.error()));
  }
  return ServedAsset{std::move(*body), content_type_for(asset->key)};
}

}  // namespace pennywhistle::desktop
