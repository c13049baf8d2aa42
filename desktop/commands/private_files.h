// The file-system calls of the bug bundle, in one place: a folder and files of this user alone
// inside a folder that other users share. Failures are the system's error codes.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pennywhistle::desktop {

using UserId = unsigned;

// The user this process runs as.
UserId current_user();

// The system temporary folder as the environment names it (TMPDIR, else /tmp); it need not exist.
std::filesystem::path system_temporary_folder();

// The owner of whatever stands at `path` itself, a link included; absent when nothing is found.
std::optional<UserId> owner_of(const std::filesystem::path& path);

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
std::expected<PrivateFolder, int> open_private_folder(const std::filesystem::path& path,
                                                      UserId user);

// Creates the file `name` in the folder (mode 0600) and writes the whole content. Never opens
// what is there already: any entry of that name, a link included, gives EEXIST.
std::expected<void, int> create_private_file(const PrivateFolder& folder, const std::string& name,
                                             std::string_view content);

}  // namespace pennywhistle::desktop
