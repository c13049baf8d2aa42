#include "bench/cold_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace pennywhistle::bench {

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

double seconds_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

ColdFigures run_harness_cold(const std::string& invoke_path, std::string_view line) {
  ColdFigures figures;
  std::array<int, 2> to_child{};
  std::array<int, 2> from_child{};
  if (pipe(to_child.data()) != 0 || pipe(from_child.data()) != 0) {
    figures.failure = "no pipe";
    return figures;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
      close(fd);
    }
    execl(invoke_path.c_str(), invoke_path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  // The harness reads its whole line before it answers, so writing first cannot block forever.
  const bool sent = child > 0 && write_all(to_child[1], line);
  close(to_child[1]);

  // One buffer for every read, as a reader that hands the answer on in pieces would use.
  static std::vector<char> buffer(std::size_t{1} << 20);
  std::string head;
  while (true) {
    const ssize_t got = read(from_child[0], buffer.data(), buffer.size());
    if (got <= 0) {
      break;
    }
    if (head.size() < 200) {
      head.append(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(got), 200));
    }
    figures.answer_line_bytes += static_cast<std::size_t>(got);
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(from_child[0]);

  int status = 0;
  rusage usage{};
  if (child > 0) {
    wait4(child, &status, 0, &usage);
  }
  figures.processor_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  figures.page_faults = static_cast<std::size_t>(usage.ru_minflt + usage.ru_majflt);
  figures.peak_bytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
  figures.ok =
      sent && WIFEXITED(status) && WEXITSTATUS(status) == 0 && head.starts_with(R"({"ok":true,)");
  if (!figures.ok) {
    figures.failure = head.empty() ? "no answer (exit status " + std::to_string(status) + ")"
                                   : head.substr(0, 160);
  }
  return figures;
}

}  // namespace pennywhistle::bench
