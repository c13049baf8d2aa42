/*
 * Keeps the configuration as constants and builds the start-up context. The permission-set names
 * are resolved into granted sets, which are bundled with the config, the assets and the default
 * icon.
 */
#include "desktop/shell/app_context.h"

#include <array>

#include "desktop/shell/default_icon.h"

namespace pennywhistle::desktop {

namespace {

using namespace std::string_view_literals;

// Each name must be known to resolve_grant; a single unknown one makes build_app_context fail.
constexpr std::array granted_sets{
    "core:app:default"sv,  "core:event:default"sv,   "core:image:default"sv,
    "core:menu:default"sv, "core:path:default"sv,    "core:resources:default"sv,
    "core:tray:default"sv, "core:webview:default"sv, "core:window:default"sv,
    "fs:default"sv,        "opener:default"sv,       "shell:allow-open"sv,
};

// The grant names the window by its label, so both use "main"; the title is the product name from
// the identity.
constexpr AppConfig config{
    .identity = app_identity,
    .window =
        {
            .label = "main",
            .page = "index.html",
            .title = app_identity.product_name,
            .width = 1280,
            .height = 840,
        },
    .grant = {.window = "main", .sets = granted_sets},
};

}  // namespace

const AppConfig& app_config() {
  return config;
}

std::expected<AppContext, std::string> build_app_context(const AppConfig& app,
                                                         std::span<const EmbeddedAsset> assets) {
  // A failure keeps resolve_grant's text unchanged as the start-up error.
  auto permissions = resolve_grant(app.grant.sets);
  if (!permissions) {
    return std::unexpected(std::move(permissions.error()));
  }
  return AppContext{app, std::move(*permissions), assets, default_window_icon()};
}

}  // namespace pennywhistle::desktop
