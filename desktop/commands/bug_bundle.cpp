/*
 * Saves a bug report as pretty-printed JSON in a folder under the temporary folder, after checking
 * that the text parses. The folder is the shared name when no other user owns it, then the user's
 * own name, and otherwise a freshly made private folder. The file is staged whole, then named from
 * the time, retrying with numbered suffixes while the name is taken.
 */
#include "desktop/commands/bug_bundle.h"

#include <cerrno>
#include <utility>

#include "desktop/json/json_value.h"
#include "desktop/platform/system_error.h"

namespace pennywhistle::desktop {

namespace {

// This name is also the prefix of the per-user name and of a freshly made folder's name.
constexpr std::string_view shared_folder_name = "pennywhistle";

// Bundles saved within one second take the names -2, -3, ...; past this many, the save fails.
constexpr unsigned max_attempts = 10000;

// Keeps the path beside the opened folder: the path builds the returned file path, while staging
// and naming go through the folder.
struct BundleFolder {
  std::filesystem::path path;
  PrivateFolder folder;
};

// The folder the bundle goes into, made when it is missing; or the error code.
[[nodiscard]] std::expected<BundleFolder, int> open_bundle_folder(
    const std::filesystem::path& temporary) {
  const UserId user = current_user();
  const auto name =
      bug_bundle_folder_name(owner_of(temporary / shared_folder_name),
                             owner_of(temporary / own_bug_bundle_folder_name(user)), user);
  std::filesystem::path path;
  if (name) {
    path = temporary / *name;
  } else {
    auto fresh = make_fresh_private_folder(temporary, std::string(shared_folder_name) + "-");
    if (!fresh) {
      return std::unexpected(fresh.error());
    }
    path = std::move(*fresh);
  }
  auto folder = open_private_folder(path, user);
  if (!folder) {
    return std::unexpected(folder.error());
  }
  return BundleFolder{std::move(path), std::move(*folder)};
}

}  // namespace

std::string bug_bundle_file_name(core::UtcNanoseconds time, unsigned attempt) {
  std::string name = "bug-report-";
  name.append(core::format_compact_utc(time));
  // Attempt 1 has no suffix; attempt 2 gives "bug-report-<time>-2.json".
  if (attempt > 1) {
    name.append("-").append(std::to_string(attempt));
  }
  name.append(".json");
  return name;
}

std::string own_bug_bundle_folder_name(UserId user) {
  std::string name(shared_folder_name);
  name.append("-").append(std::to_string(user));
  return name;
}

std::optional<std::string> bug_bundle_folder_name(std::optional<UserId> owner_of_shared_name,
                                                  std::optional<UserId> owner_of_own_name,
                                                  UserId user) {
  // An absent owner counts as free, the same as an owner who is the current user.
  const auto held_by_another = [user](std::optional<UserId> owner) {
    return owner.has_value() && *owner != user;
  };
  if (!held_by_another(owner_of_shared_name)) {
    return std::string(shared_folder_name);
  }
  if (!held_by_another(owner_of_own_name)) {
    return own_bug_bundle_folder_name(user);
  }
  return std::nullopt;
}

std::expected<std::string, std::string> save_bug_bundle(
    std::string_view text, const std::filesystem::path& temporary_folder,
    core::UtcNanoseconds time) {
  std::string content;
  {
    const auto value = parse_json_value(text);
    if (!value) {
      return std::unexpected("Invalid result payload: " + value.error());
    }
    content = write_json_pretty(*value);
  }

  std::error_code error;
  const auto temporary = std::filesystem::absolute(temporary_folder, error);
  if (error) {
    return std::unexpected(system_error_text(error.value()));
  }
  const auto folder = open_bundle_folder(temporary);
  if (!folder) {
    return std::unexpected(system_error_text(folder.error()));
  }

  // Written once and then named: the bundle appears under its name whole or not at all.
  auto staged = stage_private_file(folder->folder, std::move(content));
  if (!staged) {
    return std::unexpected(system_error_text(staged.error()));
  }
  // Starting at EEXIST enters the loop. Any other naming error stops the retries and is reported,
  // and so is EEXIST after the last attempt.
  int failure = EEXIST;
  for (unsigned attempt = 1; attempt <= max_attempts && failure == EEXIST; ++attempt) {
    const std::string name = bug_bundle_file_name(time, attempt);
    const auto named = staged->name(name);
    if (named) {
      return (folder->path / name).string();
    }
    failure = named.error();
  }
  return std::unexpected(system_error_text(failure));
}

}  // namespace pennywhistle::desktop
