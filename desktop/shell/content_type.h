// The content type the private scheme sends with a served file, chosen by the key's extension.
#pragma once

#include <string_view>

namespace pennywhistle::desktop {

// "application/octet-stream" for an extension outside the table.
[[nodiscard]] std::string_view content_type_for(std::string_view key);

}  // namespace pennywhistle::desktop
