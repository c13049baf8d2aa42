/*
 * Carries out the POSIX side of the private-file calls, reporting each failure as an errno value.
 * open_private_folder first makes the folder with mode 0700 through make_folder. make_folder tries
 * the folder alone and walks its parents only when mkdir reports a missing one. The folder is then
 * opened without following a link, and its owner and mode are checked on the open descriptor.
 * make_fresh_private_folder leaves the name and the mode to mkdtemp.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "desktop/platform/private_files.h"

namespace pennywhistle::desktop {

namespace {

// Creates every missing folder of `path`, each with mode 0700.
[[nodiscard]] std::expected<void, int> create_missing_folders(const std::filesystem::path& path) {
  std::filesystem::path prefix;
  // Iterating a path yields its parts, so for "/a/b" the prefix grows "/", "/a", "/a/b"; an EEXIST
  // on "/" or on any existing part is passed over.
  for (const auto& part : path) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      return std::unexpected(errno);
    }
  }
  return {};
}

// 0 when the folder was made or is there already, else the error code.
int make_folder(const std::filesystem::path& path) {
  if (::mkdir(path.c_str(), 0700) == 0) {
    return 0;
  }
  // ENOENT means a parent is missing: the parents are made, then the folder is tried once more.
  if (errno == ENOENT) {
    if (const auto parents = create_missing_folders(path.parent_path()); !parents) {
      return parents.error();
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
      return 0;
    }
  }
  // EEXIST counts as success even when something other than a folder stands there;
  // open_private_folder tells the two apart when it opens the name.
  return errno == EEXIST ? 0 : errno;
}

}  // namespace

UserId current_user() {
  return ::geteuid();
}

std::filesystem::path system_temporary_folder() {
  const char* named = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one.
  return named != nullptr && *named != '\0' ? named : "/tmp";
}

std::optional<UserId> owner_of(const std::filesystem::path& path) {
  struct stat status {};
  // lstat reports a link's own owner, not its target's.
  if (::lstat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return status.st_uid;
}

// The moved-from folder keeps -1, so its destructor closes nothing.
PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

PrivateFolder::~PrivateFolder() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

std::expected<PrivateFolder, int> open_private_folder(const std::filesystem::path& path,
                                                      UserId user) {
  if (const int made = make_folder(path); made != 0) {
    return std::unexpected(made);
  }
  // O_NOFOLLOW with O_DIRECTORY makes a link or a non-folder at the name fail rather than be
  // opened; an ENOTDIR failure is sorted out by lstat below.
  PrivateFolder folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (folder.descriptor() < 0) {
    const int failure = errno;
    if (failure != ENOTDIR) {
      return std::unexpected(failure);
    }
    // A link is refused as a link; any other file in the way as the folder that could not be made.
    const bool link = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    return std::unexpected(link ? ELOOP : EEXIST);
  }
  // Checking the open descriptor tests the very folder that was opened, whatever the name points
  // to later.
  if (::fstat(folder.descriptor(), &status) != 0) {
    return std::unexpected(errno);
  }
  if (status.st_uid != user) {
    return std::unexpected(EPERM);
  }
  // The mask takes the setuid, setgid and sticky bits as well, so both 0755 and 01700 are set to
  // 0700.
  if ((status.st_mode & 07777) != 0700 && ::fchmod(folder.descriptor(), 0700) != 0) {
    return std::unexpected(errno);
  }
  return folder;
}

std::expected<std::filesystem::path, int> make_fresh_private_folder(
    const std::filesystem::path& parent, std::string_view prefix) {
  std::string path = (parent / prefix).string();
  // mkdtemp replaces the last six X's and makes the folder with mode 0700, e.g. "/tmp" and "bug-"
  // give "/tmp/bug-" plus six random characters.
  path.append("XXXXXX");
  if (::mkdtemp(path.data()) == nullptr) {
    return std::unexpected(errno);
  }
  return path;
}

}  // namespace pennywhistle::desktop
