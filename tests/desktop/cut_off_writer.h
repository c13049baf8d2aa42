// A child process that writes under a file-size limit, cut off where a file reaches the limit: by
// SIGXFSZ at its default action, by SIGKILL at that moment, or by the failed write alone; and the
// same limit on this process, where a write beyond it fails.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace pennywhistle::desktop {

enum class CutOff { file_size_signal, kill, failed_write };

// The wait status of a child that ran `write` with files limited to `room` bytes. `write` gives the
// child's exit code.
inline int status_of_cut_off_writer(CutOff cut_off, rlim_t room,
                                    const std::function<int()>& write) {
  const pid_t child = ::fork();
  if (child == 0) {
    // No core file of the killed child lands in the test's folder.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    struct sigaction action {};
    switch (cut_off) {
      case CutOff::file_size_signal:
        action.sa_handler = SIG_DFL;
        break;
      case CutOff::kill:
        action.sa_handler = [](int) { ::raise(SIGKILL); };
        break;
      case CutOff::failed_write:
        action.sa_handler = SIG_IGN;
        break;
    }
    ::sigaction(SIGXFSZ, &action, nullptr);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGXFSZ);
    ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
    rlimit limited{};
    ::getrlimit(RLIMIT_FSIZE, &limited);
    limited.rlim_cur = room;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    ::_exit(write());
  }
  int status = -1;
  while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Whether the child died of the signal of its cut-off, or ended with `code` after a failed write.
inline bool ended_as(int status, CutOff cut_off, int code) {
  switch (cut_off) {
    case CutOff::file_size_signal:
      return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    case CutOff::kill:
      return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    case CutOff::failed_write:
      return WIFEXITED(status) && WEXITSTATUS(status) == code;
  }
  return false;
}

// Files may grow to `bytes` while it lives; a write beyond fails with EFBIG instead of raising
// SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = SIG_DFL;
};

inline std::set<std::string> entries_of(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Whether a file staged in the folder is unnamed until it is named, and so vanishes with its
// writer: the file system keeps unnamed files, and /proc lists open files to link one in by.
inline bool keeps_unnamed_files(const std::filesystem::path& folder) {
  if (::access("/proc/self/fd", X_OK) != 0) {
    return false;
  }
  const int file = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file < 0) {
    return false;
  }
  ::close(file);
  return true;
}

}  // namespace pennywhistle::desktop
