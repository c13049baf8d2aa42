#include "desktop/platform/posix/staged_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <utility>

#include "desktop/platform/write_all.h"

namespace pennywhistle::desktop {

struct StagedFile::Staging {
  Staging(int folder_descriptor, int file, std::string temporary, const StagingWays& staging_ways)
      : folder(folder_descriptor),
        descriptor(file),
        temporary_name(std::move(temporary)),
        ways(staging_ways) {}
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  ~Staging() {
    ::close(descriptor);
    if (!temporary_name.empty()) {
      ::unlinkat(folder, temporary_name.c_str(), 0);
    }
  }

  int folder;
  int descriptor;
  // Empty while the file is unnamed.
  std::string temporary_name;
  // Kept to be written again under a temporary name where the unnamed file cannot be linked in.
  std::string content;
  StagingWays ways;
};

namespace {

using Staging = StagedFile::Staging;

// Fresh temporary names are tried this often before the folder counts as full of them.
constexpr unsigned max_temporary_attempts = 100;

// Hidden, and unlike any name that a caller looks for.
constexpr std::string_view temporary_prefix = ".partial-";

// The errors by which a file system says that it keeps no unnamed files.
bool lacks_unnamed_files(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// An unnamed file is linked in through its entry among the open files: linkat with AT_EMPTY_PATH
// needs CAP_DAC_READ_SEARCH on older kernels (Debian 12's among them), which users do not have.
// Without that listing (a sandbox without /proc) it is not worth writing.
std::expected<std::unique_ptr<Staging>, int> open_unnamed(int folder, const StagingWays& ways) {
  if (::access(ways.open_files.c_str(), X_OK) != 0) {
    return std::unexpected(EOPNOTSUPP);
  }
  const int file = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file < 0) {
    return std::unexpected(errno);
  }
  return std::make_unique<Staging>(folder, file, "", ways);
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

std::expected<std::unique_ptr<Staging>, int> open_temporary(int folder, const StagingWays& ways) {
  for (unsigned attempt = 0; attempt < max_temporary_attempts; ++attempt) {
    auto name = fresh_temporary_name();
    if (!name) {
      return std::unexpected(name.error());
    }
    const int file =
        ::openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0) {
      return std::make_unique<Staging>(folder, file, std::move(*name), ways);
    }
    if (errno != EEXIST) {
      return std::unexpected(errno);
    }
  }
  return std::unexpected(EEXIST);
}

// Opens the file the first way that the system offers, writes the whole content into it and
// flushes it.
std::expected<std::unique_ptr<Staging>, int> write_staging(int folder, std::string_view content,
                                                           const StagingWays& ways) {
  auto staging = ways.unnamed_file ? open_unnamed(folder, ways) : open_temporary(folder, ways);
  if (!staging && ways.unnamed_file && lacks_unnamed_files(staging.error())) {
    staging = open_temporary(folder, ways);
  }
  if (!staging) {
    return staging;
  }
  if (const auto written = write_all((*staging)->descriptor, content); !written) {
    return std::unexpected(written.error());
  }
  // On the disk before any name: a power cut leaves no empty or partial file under a name.
  if (::fsync((*staging)->descriptor) != 0) {
    return std::unexpected(errno);
  }
  return staging;
}

std::expected<void, int> link_unnamed(const Staging& staging, const std::string& name) {
  const std::string entry = staging.ways.open_files + "/" + std::to_string(staging.descriptor);
  if (::linkat(AT_FDCWD, entry.c_str(), staging.folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    return std::unexpected(errno);
  }
  return {};
}

// NFS, and FUSE file systems without a rename that keeps the target, refuse RENAME_NOREPLACE with
// EINVAL on every kernel; a hard link never replaces either, and the temporary is dropped after.
std::expected<void, int> move_temporary(Staging& staging, const std::string& name) {
  if (staging.ways.move_without_replacing) {
    if (::renameat2(staging.folder, staging.temporary_name.c_str(), staging.folder, name.c_str(),
                    RENAME_NOREPLACE) == 0) {
      staging.temporary_name.clear();
      return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
      return std::unexpected(errno);
    }
    staging.ways.move_without_replacing = false;
  }
  if (::linkat(staging.folder, staging.temporary_name.c_str(), staging.folder, name.c_str(), 0) !=
      0) {
    return std::unexpected(errno);
  }
  // The file is whole under its name now; a temporary that stays is hidden and harmless.
  ::unlinkat(staging.folder, staging.temporary_name.c_str(), 0);
  staging.temporary_name.clear();
  return {};
}

}  // namespace

StagedFile::StagedFile(std::unique_ptr<Staging> staging) : staging_(std::move(staging)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept = default;

StagedFile::~StagedFile() = default;

std::expected<void, int> StagedFile::name(const std::string& name) {
  if (!staging_) {
    return std::unexpected(EALREADY);
  }
  if (staging_->temporary_name.empty()) {
    const auto linked = link_unnamed(*staging_, name);
    if (linked) {
      staging_.reset();
      return linked;
    }
    if (linked.error() == EEXIST) {
      return linked;
    }
    // Refused for another reason (no entry among the open files, a file system that will not
    // link it): the content goes once more into a hidden temporary, which takes the name instead.
    StagingWays temporary = staging_->ways;
    temporary.unnamed_file = false;
    auto fallback = write_staging(staging_->folder, staging_->content, temporary);
    if (!fallback) {
      return std::unexpected(fallback.error());
    }
    staging_ = std::move(*fallback);
  }
  const auto moved = move_temporary(*staging_, name);
  if (moved) {
    staging_.reset();
  }
  return moved;
}

std::expected<StagedFile, int> stage_private_file(const PrivateFolder& folder, std::string content,
                                                  const StagingWays& ways) {
  auto staging = write_staging(folder.descriptor(), content, ways);
  if (!staging) {
    return std::unexpected(staging.error());
  }
  (*staging)->content = std::move(content);
  return StagedFile(std::move(*staging));
}

std::expected<StagedFile, int> stage_private_file(const PrivateFolder& folder,
                                                  std::string content) {
  return stage_private_file(folder, std::move(content), StagingWays{});
}

}  // namespace pennywhistle::desktop
