// Saves whatever JSON value the page sends as a bug-report file: pretty-printed with sorted keys,
// in the folder "pennywhistle" under the temporary folder it is given. The folder and file are the
// user's alone (0700 and 0600); a planted link or someone else's folder is never written through,
// an earlier bundle is never replaced, and a bundle appears under its name whole or not at all,
// even when the program dies while writing it.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/timestamp.h"
#include "desktop/platform/private_files.h"

namespace pennywhistle::desktop {

// The full path of the written file, or one error text: "Invalid result payload: {}" for text
// that is not JSON, else the system's "{message} (os error {code})". The file name carries `time`;
// missing folders above the bundle folder are created.
[[nodiscard]] std::expected<std::string, std::string> save_bug_bundle(
    std::string_view text, const std::filesystem::path& temporary_folder,
    core::UtcNanoseconds time);

// "bug-report-{%Y%m%d-%H%M%S}.json" for a UTC time; from the second try on, "-{try}" comes before
// the extension.
[[nodiscard]] std::string bug_bundle_file_name(core::UtcNanoseconds time, unsigned attempt = 1);

// "pennywhistle-{user}": the folder's name when another user holds the shared name (and would
// otherwise keep everyone else from saving).
[[nodiscard]] std::string own_bug_bundle_folder_name(UserId user);

// By who holds the names in the temporary folder: "pennywhistle", or the user's own name when
// another user holds the shared one; none when other users hold both, and the bundle then goes
// into a fresh folder of a random name beside them.
[[nodiscard]] std::optional<std::string> bug_bundle_folder_name(
    std::optional<UserId> owner_of_shared_name, std::optional<UserId> owner_of_own_name,
    UserId user);

}  // namespace pennywhistle::desktop
