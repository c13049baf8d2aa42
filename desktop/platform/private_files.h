// The platform seam for files, used by the bug bundle: a folder and files of this user alone
// inside a folder that other users share. Failures are the system's error codes; the POSIX
// backend is in posix/.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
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

// A file of this user's alone (mode 0600) in a folder, written whole and flushed to the disk
// before it takes a name there. A writer killed midway leaves no name on a partial file: nothing
// where the file system keeps unnamed files, else a hidden ".partial-" temporary. It is removed
// when it goes without having been named.
class StagedFile {
 public:
  // What the platform layer keeps of the file until it is named.
  struct Staging;

  explicit StagedFile(std::unique_ptr<Staging> staging);
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  ~StagedFile();

  // Gives the file `name` in its folder. Never replaces or follows what is there: any entry of
  // that name, a link included, gives EEXIST and the file stays staged for another name. Once it
  // has its name, every further call fails with EALREADY and changes nothing.
  [[nodiscard]] std::expected<void, int> name(const std::string& name);

 private:
  std::unique_ptr<Staging> staging_;
};

// Writes the whole content into a new staged file in the folder, which keeps the content until
// the file is named. A file that could not be written whole is removed again.
[[nodiscard]] std::expected<StagedFile, int> stage_private_file(const PrivateFolder& folder,
                                                                std::string content);

// Makes a new folder of this user's alone (mode 0700) in `parent`, named `prefix` and six random
// characters, and gives its path.
[[nodiscard]] std::expected<std::filesystem::path, int> make_fresh_private_folder(
    const std::filesystem::path& parent, std::string_view prefix);

}  // namespace pennywhistle::desktop
