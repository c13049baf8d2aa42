#include "desktop/platform/posix/staged_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "desktop/platform/write_all.h"

namespace pennywhistle::desktop {

namespace {

// An unnamed file is linked in through its entry under /proc: linkat with AT_EMPTY_PATH needs
// CAP_DAC_READ_SEARCH on older kernels (Debian 12's among them), which users do not have.
constexpr const char* own_descriptors = "/proc/self/fd";

// Fresh temporary names are tried this often before the folder counts as full of them.
constexpr unsigned max_temporary_attempts = 100;

// Hidden, and unlike any name that a caller looks for.
constexpr std::string_view temporary_prefix = ".partial-";

// The errors by which a file system says that it keeps no unnamed files.
bool lacks_unnamed_files(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::expected<StagedFile, int> open_unnamed(int folder) {
  if (::access(own_descriptors, X_OK) != 0) {
    return std::unexpected(EOPNOTSUPP);
  }
  const int file = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file < 0) {
    return std::unexpected(errno);
  }
  return StagedFile(folder, file, "", StagedFile::Route::link_unnamed);
}

std::expected<std::string, int> fresh_temporary_name() {
  constexpr std::string_view letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, 12> random{};
  const ssize_t got = ::getrandom(random.data(), random.size(), 0);
  if (got != static_cast<ssize_t>(random.size())) {
    return std::unexpected(got < 0 ? errno : EIO);
  }
  std::string name(temporary_prefix);
  for (const unsigned char byte : random) {
    name.push_back(letters[byte % letters.size()]);
  }
  return name;
}

std::expected<StagedFile, int> open_temporary(int folder, StagedFile::Route route) {
  for (unsigned attempt = 0; attempt < max_temporary_attempts; ++attempt) {
    auto name = fresh_temporary_name();
    if (!name) {
      return std::unexpected(name.error());
    }
    const int file =
        ::openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0) {
      return StagedFile(folder, file, std::move(*name), route);
    }
    if (errno != EEXIST) {
      return std::unexpected(errno);
    }
  }
  return std::unexpected(EEXIST);
}

std::expected<StagedFile, int> open_staged(int folder, StagedFile::Route first) {
  if (first == StagedFile::Route::link_unnamed) {
    auto unnamed = open_unnamed(folder);
    if (unnamed || !lacks_unnamed_files(unnamed.error())) {
      return unnamed;
    }
    first = StagedFile::Route::move_temporary;
  }
  return open_temporary(folder, first);
}

}  // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : folder_(other.folder_),
      descriptor_(std::exchange(other.descriptor_, -1)),
      temporary_name_(std::exchange(other.temporary_name_, {})),
      route_(other.route_) {}

StagedFile::~StagedFile() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
  if (!temporary_name_.empty()) {
    ::unlinkat(folder_, temporary_name_.c_str(), 0);
  }
}

std::expected<void, int> StagedFile::name(const std::string& name) {
  switch (route_) {
    case Route::link_unnamed: {
      const std::string path = std::string(own_descriptors) + "/" + std::to_string(descriptor_);
      if (::linkat(AT_FDCWD, path.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        return std::unexpected(errno);
      }
      return {};
    }
    case Route::move_temporary:
      if (::renameat2(folder_, temporary_name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) ==
          0) {
        temporary_name_.clear();
        return {};
      }
      if (errno != EINVAL && errno != ENOSYS) {
        return std::unexpected(errno);
      }
      route_ = Route::link_temporary;
      [[fallthrough]];
    case Route::link_temporary:
      if (::linkat(folder_, temporary_name_.c_str(), folder_, name.c_str(), 0) != 0) {
        return std::unexpected(errno);
      }
      // The file is whole under its name now; a temporary that stays is hidden and harmless.
      ::unlinkat(folder_, temporary_name_.c_str(), 0);
      temporary_name_.clear();
      return {};
  }
  std::unreachable();
}

std::expected<StagedFile, int> stage_private_file(const PrivateFolder& folder,
                                                  std::string_view content,
                                                  StagedFile::Route first) {
  auto file = open_staged(folder.descriptor(), first);
  if (!file) {
    return file;
  }
  if (const auto written = write_all(file->descriptor(), content); !written) {
    return std::unexpected(written.error());
  }
  // On the disk before any name: a power cut leaves no empty or partial file under a name.
  if (::fsync(file->descriptor()) != 0) {
    return std::unexpected(errno);
  }
  return file;
}

std::expected<StagedFile, int> stage_private_file(const PrivateFolder& folder,
                                                  std::string_view content) {
  return stage_private_file(folder, content, StagedFile::Route::link_unnamed);
}

}  // namespace pennywhistle::desktop
