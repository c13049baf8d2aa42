#include "desktop/commands/bug_bundle.h"

#include <cerrno>

#include "desktop/json/json_value.h"
#include "desktop/platform/system_error.h"

namespace pennywhistle::desktop {

namespace {

constexpr std::string_view shared_folder_name = "pennywhistle";

// Bundles saved within one second take the names -2, -3, ...; past this many, the save fails.
constexpr unsigned max_attempts = 10000;

}  // namespace

std::string bug_bundle_file_name(core::UtcNanoseconds time, unsigned attempt) {
  std::string name = "bug-report-";
  name.append(core::format_compact_utc(time));
  if (attempt > 1) {
    name.append("-").append(std::to_string(attempt));
  }
  name.append(".json");
  return name;
}

std::string bug_bundle_folder_name(std::optional<UserId> owner_of_shared_name, UserId user) {
  std::string name(shared_folder_name);
  if (owner_of_shared_name && *owner_of_shared_name != user) {
    name.append("-").append(std::to_string(user));
  }
  return name;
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
  const UserId user = current_user();
  const auto folder_path =
      temporary / bug_bundle_folder_name(owner_of(temporary / shared_folder_name), user);
  const auto folder = open_private_folder(folder_path, user);
  if (!folder) {
    return std::unexpected(system_error_text(folder.error()));
  }

  int failure = EEXIST;
  for (unsigned attempt = 1; attempt <= max_attempts && failure == EEXIST; ++attempt) {
    const std::string name = bug_bundle_file_name(time, attempt);
    const auto created = create_private_file(*folder, name, content);
    if (created) {
      return (folder_path / name).string();
    }
    failure = created.error();
  }
  return std::unexpected(system_error_text(failure));
}

}  // namespace pennywhistle::desktop
