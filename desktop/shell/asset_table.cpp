/*
 * Serves the embedded assets: a request path is decoded and normalized, then matched against asset
 * keys by linear search. The matched asset is Brotli-decompressed and paired with a content type.
 * A path with no asset of its own is given "/index.html".
 */
#include "desktop/shell/asset_table.h"

#include <brotli/decode.h>

#include <cstdint>

#include "desktop/shell/content_type.h"
#include "desktop/shell/percent_decoding.h"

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

// For example "/" decodes to "/", loses its slash and becomes "/index.html"; "/about/" becomes
// "/about".
std::string normalize_asset_path(std::string_view request_path) {
  std::string path = percent_decode(request_path);
  if (path.ends_with('/')) {
    path.pop_back();
  }
  return path.empty() ? std::string("/index.html") : path;
}

const EmbeddedAsset* find_asset(std::span<const EmbeddedAsset> assets,
                                std::string_view request_path) {
  const std::string path = normalize_asset_path(request_path);
  // Candidates are tried in order, e.g. "/about", "/about.html", then "/about/index.html".
  for (const std::string& key : {path, path + ".html", path + "/index.html"}) {
    if (const auto* asset = asset_with_key(assets, key)) {
      return asset;
    }
  }
  // Gives null only when the table has no "/index.html".
  return asset_with_key(assets, "/index.html");
}

std::expected<std::string, std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string bytes(asset.size, '\0');
  // decoded_size goes in as the buffer's capacity and comes back as the bytes written. A result of
  // any other length than the recorded size counts as damage.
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
  // The type follows the matched key, so "/about" served from "/about.html" is typed by ".html".
  return ServedAsset{std::move(*body), content_type_for(asset->key)};
}

}  // namespace pennywhistle::desktop
