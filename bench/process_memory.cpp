/*
 * Sets how this process's allocator returns memory and reads its own peak memory, page faults and
 * processor time from Linux /proc files and getrusage. It also measures what a first-touch page
 * fault costs here. The functions share no state: each reads or sets the kernel's figures afresh
 * when called.
 */
#include "bench/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <string>

namespace pennywhistle::bench {

void keep_freed_memory_in_process() {
  // With no mmap allowed, even large blocks come from the heap, and the huge trim threshold keeps
  // freed heap memory from being handed back to the system.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

void reset_peak_resident_bytes() {
  // Writing "5" to clear_refs tells Linux to set the VmHWM peak back to the current resident size.
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::size_t peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      // The line reads like "VmHWM:   2048 kB"; stoull skips the spaces and stops before " kB", so
      // this gives 2048 * 1024 bytes. When no such line exists, the result is 0.
      return std::stoull(line.substr(6)) * 1024;
    }
  }
  return 0;
}

std::size_t minor_page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::size_t>(usage.ru_minflt);
}

double processor_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double page_fault_microseconds() {
  constexpr std::size_t page = 4096;
  constexpr std::size_t size = std::size_t{64} << 20;
  // 64 MiB is 16384 pages of 4096 bytes; the anonymous mapping gets no memory until each page is
  // first written.
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    return 0.0;
  }
  // Volatile keeps every one-byte write, so each page really takes its fault.
  auto* bytes = static_cast<volatile unsigned char*>(block);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t offset = 0; offset < size; offset += page) {
    bytes[offset] = 1;
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  munmap(block, size);
  // For example, 16384 pages touched in 32768 us gives 2.0 us per fault.
  return spent.count() / static_cast<double>(size / page);
}

}  // namespace pennywhistle::bench
