// The allocator settings of the programs that run conversions: the window and the harness.
//
// A conversion touches hundreds of megabytes once (request, records, output, reports, answer). On
// 4 KiB pages every first touch is a page fault, which on virtual machines costs 10 to 30 us and
// made up three quarters of a cold conversion. jemalloc with thp:always marks all its memory for
// transparent huge pages (madvise), so the same memory costs a few thousand faults instead of a
// hundred thousand. Measured cold on 100,000 transactions, jemalloc matched glibc's own huge-page
// tunable (which only the environment can set) and beat mimalloc's large-page option, whose big
// blocks still faulted page by page (about a third of the faults were left).
//
// oversize_threshold:0 keeps blocks of 8 MiB and more in the ordinary arenas: jemalloc otherwise
// gives each freed one back to the system at once, so the next large text of the same conversion
// (the request, the record lists, the outputs follow one another) faulted fresh pages again. Freed
// memory now goes back after the usual ten seconds.
#include <jemalloc/jemalloc.h>

// Read by jemalloc once, when it starts.
const char* malloc_conf = "thp:always,metadata_thp:auto,oversize_threshold:0";
