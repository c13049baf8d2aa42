#include "desktop/commands/bug_bundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "desktop/json/json_value.h"

namespace pennywhistle::desktop {

namespace {

std::string system_error_text(int code) {
  std::string text = std::system_category().message(code);
  text.append(" (os error ").append(std::to_string(code)).append(")");
  return text;
}

// Owns an open file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }

  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

// The temporary folder is shared by every user: the bundle folder is made for this user alone,
// and a link planted at its name or a folder owned by someone else is refused.
std::expected<Descriptor, int> open_private_folder(const std::filesystem::path& folder) {
  const int made = ::mkdir(folder.c_str(), 0700) == 0 ? 0 : errno;
  if (made != 0 && made != EEXIST) {
    return std::unexpected(made);
  }
  Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (opened.get() < 0) {
    const int failure = errno;
    if (failure != ENOTDIR) {
      return std::unexpected(failure);
    }
    // A link is refused as a link; any other file in the way as the folder that could not be made.
    const bool link = ::lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    return std::unexpected(link ? ELOOP : EEXIST);
  }
  if (::fstat(opened.get(), &status) != 0) {
    return std::unexpected(errno);
  }
  if (status.st_uid != ::geteuid()) {
    return std::unexpected(EPERM);
  }
  return opened;
}

// Creates the file (0600) or empties an existing regular file of this user, never through a
// link, and writes the whole content.
std::expected<void, int> write_private_file(int folder, const std::string& name,
                                            std::string_view content) {
  Descriptor file(::openat(folder, name.c_str(),
                           O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    return std::unexpected(errno);
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    return std::unexpected(errno);
  }
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
    return std::unexpected(EPERM);
  }
  if (::ftruncate(file.get(), 0) != 0) {
    return std::unexpected(errno);
  }
  while (!content.empty()) {
    const auto written = ::write(file.get(), content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(errno);
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(file.release()) != 0) {
    return std::unexpected(errno);
  }
  return {};
}

}  // namespace

std::string bug_bundle_file_name(core::UtcNanoseconds time) {
  std::string name = "bug-report-";
  name.append(core::format_compact_utc(time)).append(".json");
  return name;
}

std::expected<std::string, std::string> save_bug_bundle(std::string_view text) {
  std::string content;
  {
    const auto value = parse_json_value(text);
    if (!value) {
      return std::unexpected("Invalid result payload: " + value.error());
    }
    content = write_json_pretty(*value);
  }

  std::error_code error;
  const auto temporary = std::filesystem::temp_directory_path(error);
  if (error) {
    return std::unexpected(system_error_text(error.value()));
  }
  const auto folder_path = std::filesystem::absolute(temporary, error) / "pennywhistle";
  if (error) {
    return std::unexpected(system_error_text(error.value()));
  }
  const auto folder = open_private_folder(folder_path);
  if (!folder) {
    return std::unexpected(system_error_text(folder.error()));
  }

  const auto name = bug_bundle_file_name(
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
  if (const auto written = write_private_file(folder->get(), name, content); !written) {
    return std::unexpected(system_error_text(written.error()));
  }
  return (folder_path / name).string();
}

}  // namespace pennywhistle::desktop
