// Staging a file by a chosen first route, so that each fallback can be taken on a system that has
// them all. The product stages by stage_private_file in private_files.h.
#pragma once

#include <expected>
#include <string_view>

#include "desktop/platform/private_files.h"

namespace pennywhistle::desktop {

// As stage_private_file, trying `first` and then the routes after it.
[[nodiscard]] std::expected<StagedFile, int> stage_private_file(const PrivateFolder& folder,
                                                                std::string_view content,
                                                                StagedFile::Route first);

}  // namespace pennywhistle::desktop
