/*
 * Runs one child process per call and measures it. run_harness_cold writes one line to the child's
 * standard input through a pipe and reads all of its standard output back through a second pipe.
 * run_process_cold points the child's three standard streams at files, and learns whether exec
 * succeeded through a close-on-exec pipe. Both take wall time from a steady clock started before
 * fork. Both take processor time, page faults and peak resident size from the rusage that wait4
 * fills, converted by usage_of.
 */
#include "bench/cold_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <vector>

namespace pennywhistle::bench {

namespace {

// write can accept fewer bytes than asked, so this loops until the view is empty. Any zero or
// negative return stops the loop with false, without retrying.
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

// For example, {tv_sec = 2, tv_usec = 500000} gives 2.5.
double seconds_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

struct Usage {
  double processor_seconds = 0;
  std::size_t page_faults = 0;
  std::size_t peak_bytes = 0;
};

// Processor time is user plus system time, and faults are minor plus major. ru_maxrss is in
// kilobytes on Linux, which is why it is multiplied by 1024.
Usage usage_of(const rusage& usage) {
  return Usage{seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime),
               static_cast<std::size_t>(usage.ru_minflt + usage.ru_majflt),
               static_cast<std::size_t>(usage.ru_maxrss) * 1024};
}

// In the child before exec: `path` (or /dev/null) on `target`; false when it cannot be opened.
bool redirect(const std::string& path, int target, int flags) {
  // The 0600 mode only matters when O_CREAT actually creates the file.
  const int fd = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0600);
  if (fd < 0) {
    return false;
  }
  // Once dup2 succeeds, `target` refers to the same open file, so the temporary descriptor is
  // closed either way.
  const bool moved = dup2(fd, target) == target;
  close(fd);
  return moved;
}

}  // namespace

std::string convert_payload_line(std::string_view arguments) {
  std::string line;
  line.reserve(arguments.size() + 64);
  // The arguments are appended as raw text, so they must already be a JSON object. For example,
  // {"a":1} becomes {"command":"convert_payload","args":{"a":1}} followed by a line feed.
  line.append(R"({"command":"convert_payload","args":)").append(arguments).append("}\n");
  return line;
}

ColdFigures run_harness_cold(const std::string& invoke_path, std::string_view line) {
  ColdFigures figures;
  std::array<int, 2> to_child{};
  std::array<int, 2> from_child{};
  if (pipe(to_child.data()) != 0 || pipe(from_child.data()) != 0) {
    figures.failure = "no pipe";
    return figures;
  }
  // The clock starts before fork, so `seconds` includes process creation and exec.
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    // The child closes all four original ends after dup2. If it kept to_child[1] open, its own
    // standard input would never reach end-of-file.
    for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
      close(fd);
    }
    execl(invoke_path.c_str(), invoke_path.c_str(), static_cast<char*>(nullptr));
    // This code is reached only if execl fails; the parent then sees exit status 127 and reports a
    // failure.
    _exit(127);
  }
  // The parent closes its copies of the child's pipe ends, so the read loop below reaches
  // end-of-file when the child exits.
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
    // head can grow past 200 bytes. For example, a first read of 150 bytes followed by a 1 MiB
    // read leaves 350 bytes in head.
    if (head.size() < 200) {
      head.append(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(got), 200));
    }
    figures.answer_line_bytes += static_cast<std::size_t>(got);
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(from_child[0]);

  int status = 0;
  rusage usage{};
  // When fork fails, status and usage stay zero and `sent` is false, so ok comes out false.
  if (child > 0) {
    wait4(child, &status, 0, &usage);
  }
  const Usage used = usage_of(usage);
  figures.processor_seconds = used.processor_seconds;
  figures.page_faults = used.page_faults;
  figures.peak_bytes = used.peak_bytes;
  figures.ok =
      sent && WIFEXITED(status) && WEXITSTATUS(status) == 0 && head.starts_with(R"({"ok":true,)");
  if (!figures.ok) {
    // When there is no answer, the message shows the raw wait status rather than a decoded exit
    // code.
    figures.failure = head.empty() ? "no answer (exit status " + std::to_string(status) + ")"
                                   : head.substr(0, 160);
  }
  return figures;
}

ProcessFigures run_process_cold(const std::vector<std::string>& command,
                                const ProcessFiles& files) {
  ProcessFigures figures;
  std::vector<char*> arguments;
  for (const std::string& word : command) {
    // These pointers point into `command`'s strings, so `command` must stay alive until execvp
    // runs.
    arguments.push_back(const_cast<char*>(word.c_str()));
  }
  arguments.push_back(nullptr);
  // Closed by a successful exec; a failed one sends its errno through it.
  std::array<int, 2> exec_failure{};
  if (command.empty() || pipe2(exec_failure.data(), O_CLOEXEC) != 0) {
    return figures;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(exec_failure[0]);
    if (redirect(files.input, STDIN_FILENO, O_RDONLY) &&
        redirect(files.output, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC) &&
        redirect(files.errors, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC)) {
      execvp(arguments[0], arguments.data());
    }
    const int error = errno;
    write_all(exec_failure[1],
              std::string_view(reinterpret_cast<const char*>(&error), sizeof error));
    _exit(127);
  }
  close(exec_failure[1]);
  int error = 0;
  // The read blocks until the child either execs, which closes the pipe so the read returns 0, or
  // writes its errno, which makes the read return more than 0.
  const bool exec_failed = child > 0 && read(exec_failure[0], &error, sizeof error) > 0;
  close(exec_failure[0]);
  if (child <= 0) {
    return figures;
  }
  rusage usage{};
  // Timing stops after wait4 returns, so `seconds` covers the child's whole life.
  wait4(child, &figures.status, 0, &usage);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.started = !exec_failed;
  const Usage used = usage_of(usage);
  figures.processor_seconds = used.processor_seconds;
  figures.page_faults = used.page_faults;
  figures.peak_bytes = used.peak_bytes;
  return figures;
}

}  // namespace pennywhistle::bench
