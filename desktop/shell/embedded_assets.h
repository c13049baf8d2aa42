// The asset table compiled into the program: generated at build time from the page's folder,
// every file compressed with brotli.
#pragma once

#include <span>

#include "desktop/shell/asset_table.h"

namespace pennywhistle::desktop {

[[nodiscard]] std::span<const EmbeddedAsset> embedded_assets();

}  // namespace pennywhistle::desktop
