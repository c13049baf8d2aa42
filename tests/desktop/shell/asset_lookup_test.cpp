// Serving the page's files: the lookup order, path decoding, content types, the brotli round trip
// and the table compiled into the program.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/shell/asset_table.h"
#include "desktop/shell/embedded_assets.h"

namespace pennywhistle::desktop {
namespace {

std::vector<unsigned char> compress(std::string_view text) {
  // Sized from BrotliEncoderMaxCompressedSize plus slack. size is passed in as the capacity and
  // comes back as the written length, and the vector is then trimmed to it.
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(
      BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
      reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

// Each asset's content is its own key, so an answer names the asset that served it.
class AssetLookup : public ::testing::Test {
 protected:
  // Every stream is built before the table is filled, so streams_ no longer grows while table_
  // entries are taken from its elements.
  AssetLookup() {
    for (const std::string_view key :
         {"/index.html", "/assets/index-kwGhxXLb.js", "/assets/index-B2u_-Q4X.css", "/about.html",
          "/docs/index.html", "/notes", "/notes.html", "/a b.txt", "/50%.txt", "/v1.2/data"}) {
      streams_.push_back(compress(key));
    }
    std::size_t i = 0;
    for (const std::string_view key :
         {"/index.html", "/assets/index-kwGhxXLb.js", "/assets/index-B2u_-Q4X.css", "/about.html",
          "/docs/index.html", "/notes", "/notes.html", "/a b.txt", "/50%.txt", "/v1.2/data"}) {
      // Each entry is key, compressed stream and uncompressed size. The size equals the key length
      // because each asset's content is its key; for example, /index.html is 11 bytes.
      table_.push_back({key, streams_[i], key.size()});
      ++i;
    }
  }

  std::vector<std::vector<unsigned char>> streams_;
  std::vector<EmbeddedAsset> table_;
};

TEST_F(AssetLookup, PathThenHtmlThenIndexThenTheRootPage) {
  struct Case {
    std::string_view path;
    std::string_view served;
    std::string_view content_type;
  };
  // The cases trace the order: exact path first, then the path plus .html (/about), then
  // path/index.html (/docs and /docs/). Anything else falls back to /index.html, including a
  // missing asset under /assets. Percent escapes are decoded (%20 to a space, %61 to a, %25 to %),
  // while a % not followed by two hex digits, as in /50%.txt, stays literal. The content type
  // follows the served key's extension, and a dot in a folder name, as in /v1.2/data, does not
  // count, giving octet-stream.
  const Case cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/diagnostics", "/index.html", "text/html"},
      {"/diagnostics/", "/index.html", "text/html"},
      {"/assets/missing.js", "/index.html", "text/html"},
      {"/assets/index-kwGhxXLb.js", "/assets/index-kwGhxXLb.js", "text/javascript"},
      {"/assets/index-B2u_-Q4X.css", "/assets/index-B2u_-Q4X.css", "text/css"},
      {"/about", "/about.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/notes", "/notes", "application/octet-stream"},
      {"/a%20b.txt", "/a b.txt", "text/plain"},
      {"/50%.txt", "/50%.txt", "text/plain"},
      {"/50%25.txt", "/50%.txt", "text/plain"},
      {"/%61bout", "/about.html", "text/html"},
      {"/v1.2/data", "/v1.2/data", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    const auto served = serve_asset(table_, c.path);
    ASSERT_TRUE(served) << c.path;
    EXPECT_EQ(served->body, c.served) << c.path;
    EXPECT_EQ(served->content_type, c.content_type) << c.path;
  }
}

TEST_F(AssetLookup, WithoutARootPageAnUnknownPathFindsNothing) {
  // Dropping the first entry removes /index.html, leaving nothing to fall back to. The unknown
  // path then finds nothing, while the .html match for /about still works.
  const std::vector<EmbeddedAsset> without_index(table_.begin() + 1, table_.end());
  EXPECT_EQ(find_asset(without_index, "/nowhere"), nullptr);
  EXPECT_FALSE(serve_asset(without_index, "/nowhere"));
  EXPECT_NE(find_asset(without_index, "/about"), nullptr);
}

TEST_F(AssetLookup, ADamagedStreamIsAnErrorNotAPage) {
  // Half a stream fails to decompress. A whole stream recorded as 12 bytes against its 11 is
  // refused as well, so neither case yields a partial or unchecked page.
  auto damaged = streams_[0];
  damaged.resize(damaged.size() / 2);
  const std::vector<EmbeddedAsset> table{{"/index.html", damaged, 11}};
  EXPECT_FALSE(serve_asset(table, "/"));

  const std::vector<EmbeddedAsset> wrong_size{{"/index.html", streams_[0], 12}};
  EXPECT_FALSE(serve_asset(wrong_size, "/"));
}

// Runs against the table built into the program: the root serves HTML, every key starts with '/',
// and every entry decompresses to exactly its recorded size.
TEST(EmbeddedAssets, TheCompiledInPageServesItsRootAndEveryFile) {
  const auto assets = embedded_assets();
  const auto root = serve_asset(assets, "/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->content_type, "text/html");
  EXPECT_NE(root->body.find("<html"), std::string::npos);
  for (const auto& asset : assets) {
    EXPECT_TRUE(asset.key.starts_with('/')) << asset.key;
    const auto body = decompress_asset(asset);
    ASSERT_TRUE(body) << asset.key;
    EXPECT_EQ(body->size(), asset.size);
  }
}

// The page's fonts travel inside the program, so the window asks no other host for them.
TEST(EmbeddedAssets, TheCompiledInPageCarriesItsFontsAsWoff2) {
  std::size_t fonts = 0;
  for (const auto& asset : embedded_assets()) {
    if (!asset.key.ends_with(".woff2")) {
      continue;
    }
    ++fonts;
    const auto served = serve_asset(embedded_assets(), asset.key);
    ASSERT_TRUE(served) << asset.key;
    EXPECT_EQ(served->content_type, "font/woff2") << asset.key;
    // wOF2 is the signature that opens every WOFF2 file, so this proves the served body is the
    // font itself.
    EXPECT_TRUE(served->body.starts_with("wOF2")) << asset.key;
  }
  // The count is exact, so adding or removing a font fails here until the number changes with it.
  EXPECT_EQ(fonts, 5U);
}

}  // namespace
}  // namespace pennywhistle::desktop
