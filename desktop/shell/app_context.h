// The application's compiled-in configuration (identity, its one window, the permission grant)
// and the context that start-up builds from it with the asset table and the window icon.
// Nothing here is read at run time: the program takes no option, settings file or variable.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "desktop/commands/app_config.h"
#include "desktop/shell/asset_table.h"
#include "desktop/shell/permissions.h"

namespace pennywhistle::desktop {

struct WindowConfig {
  std::string_view label;
  std::string_view page;  // the asset the window opens
  std::string_view title;
  int width = 0;  // logical pixels
  int height = 0;
};

struct PermissionGrant {
  std::string_view window;
  std::span<const std::string_view> sets;
};

struct AppConfig {
  AppIdentity identity;
  WindowConfig window;
  PermissionGrant grant;
};

const AppConfig& app_config();

struct AppContext {
  AppConfig config;
  GrantedSets permissions;
  std::span<const EmbeddedAsset> assets;
  std::span<const unsigned char, 4096> icon;  // RGBA
};

// Fails when the grant names a permission set that no table knows.
[[nodiscard]] std::expected<AppContext, std::string> build_app_context(
    const AppConfig& config, std::span<const EmbeddedAsset> assets);

}  // namespace pennywhistle::desktop
