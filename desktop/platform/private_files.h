// The platform seam for files, used by the bug bundle: a folder and files of this user alone
// inside a folder that other users share. Failures are the system's error codes; the POSIX
// backend is in posix/.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pennywhistle::desktop {

using UserId = unsigned;

// The user this process runs as.
[[nodiscard]] UserId current_user();

// The system temporary folder as the environment names it (TMPDIR, else /tmp); it need not exist.
[[nodiscard]] std::filesystem::path system_temporary_folder();

// The owner of whatever stands at `path` itself, a link included; absent when nothing is found.
[[nodiscard]] std::optional<UserId> owner_of(const std::filesystem::path& path);

// An open folder; closed when it goes.
class PrivateFolder {
 public:
  explicit PrivateFolder(int descriptor) : descriptor_(descriptor) {}
  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  PrivateFolder& operator=(PrivateFolder&&) = delete;
  ~PrivateFolder();

  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// Opens the folder at `path` as `user`'s own, creating it and every missing folder above it with
// mode 0700 and tightening looser permissions of it to 0700. A link at its name is refused with
// ELOOP, another kind of file with EEXIST, a folder of another user with EPERM.
[[nodiscard]] std::expected<PrivateFolder, int> open_private_folder(
    const std::filesystem::path& path, UserId user);

// Creates the file `name` in the folder (mode 0600) and writes the whole content. Never opens
// what is there already: any entry of that name, a link included, gives EEXIST. When a write or
// the closing fails, the file is removed again.
[[nodiscard]] std::expected<void, int> create_private_file(const PrivateFolder& folder,
                                                           const std::string& name,
                                                           std::string_view content);

// Makes a new folder of this user's alone (mode 0700) in `parent`, named `prefix` and six random
// characters, and gives its path.
[[nodiscard]] std::expected<std::filesystem::path, int> make_fresh_private_folder(
    const std::filesystem::path& parent, std::string_view prefix);

}  // namespace pennywhistle::desktop
