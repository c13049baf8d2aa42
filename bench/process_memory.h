// Memory settings and figures of the benchmark processes. On virtual machines a first-touch page
// fault can cost tens of microseconds, which would swamp the code's own cost; keeping freed memory
// in the process lets the second and later runs reuse pages that are already mapped.
#pragma once

#include <cstddef>

namespace pennywhistle::bench {

// Makes the allocator keep freed memory for reuse instead of returning it to the system.
void keep_freed_memory_in_process();

// Starts the peak resident memory afresh from the current resident memory (Linux clear_refs).
void reset_peak_resident_bytes();

// Peak resident memory of this process since it started or since the last reset, in bytes.
std::size_t peak_resident_bytes();

// Page faults this process has taken so far that needed no disk access.
std::size_t minor_page_faults();

// Processor time (user and system) this process has used so far, in seconds.
double processor_seconds();

// Microseconds that touching one fresh 4 KiB page costs on this machine (measured over 64 MiB).
double page_fault_microseconds();

}  // namespace pennywhistle::bench
