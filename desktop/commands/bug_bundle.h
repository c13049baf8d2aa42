// Saves whatever JSON value the page sends as a bug-report file: pretty-printed with sorted keys,
// in the folder "pennywhistle" under the system temporary folder. The folder and file are the
// user's alone (0700 and 0600), and a planted link or someone else's folder is refused.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/timestamp.h"

namespace pennywhistle::desktop {

// The full path of the written file, or one error text: "Invalid result payload: {}" for text
// that is not JSON, else the system's "{message} (os error {code})".
std::expected<std::string, std::string> save_bug_bundle(std::string_view text);

// "bug-report-{%Y%m%d-%H%M%S}.json" for a UTC time.
std::string bug_bundle_file_name(core::UtcNanoseconds time);

}  // namespace pennywhistle::desktop
