// The application's compiled-in identity: product name, version, identifier and package data.
// The one place these values live; the window and the diagnostics answer read them from here.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::desktop {

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
  std::string_view pre_release;
  std::string_view build;
};

struct AppIdentity {
  std::string_view product_name;
  std::string_view version_text;
  SemanticVersion version;
  std::string_view identifier;
  std::string_view description;
  std::string_view package_name;
  std::string_view authors;
};

inline constexpr AppIdentity app_identity{
    .product_name = "Pennywhistle",
    .version_text = "0.1.0",
    .version = {.major = 0, .minor = 1, .patch = 0, .pre_release = {}, .build = {}},
    .identifier = "app.pennywhistle.desktop",
    .description = "Pennywhistle Desktop",
    .package_name = "pennywhistle-desktop",
    .authors = "Pennywhistle",
};

// Semantic Versioning 2.0.0 text: major.minor.patch, then "-pre-release" and "+build" when set.
[[nodiscard]] std::string format_semantic_version(const SemanticVersion& version);

}  // namespace pennywhistle::desktop
