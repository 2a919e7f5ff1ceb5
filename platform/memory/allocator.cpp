// The allocator our programs run on: jemalloc, asked to back its memory with transparent huge
// pages. A batch of ten thousand papers fills some hundreds of megabytes of fresh memory; in
// 4 KiB pages every first touch is a page fault, and on the virtual machines we run on those
// took a fifth of the job. The kernel gives huge pages only where a program asks (madvise),
// which the C library's allocator does only when told so before the program starts.
//
// A program that does one job and exits (papergen, the benchmarks) keeps freed memory for the
// next allocation and never hands it back: giving back part of a huge page splits it, and the
// next touch faults and clears it again, which cost a batch or a PDF export a tenth of its
// time. Its footprint is its peak until it exits.
//
// A long-lived program (sheetbar, built with PAPERGEN_LONG_LIVED) hands freed memory back a
// second after it was freed, from a thread of jemalloc's own. Kept, it did not serve the next
// batch: three batches of 10,000 working papers in one process left 373, 565 and 737 MiB
// resident, growing with each; handed back, 315, 313 and 312 MiB, and 296 MiB idle, with each
// batch's time within the noise (bench_launcher_memory, bench/README.md).
//
// jemalloc reads this string when it starts; MALLOC_CONF in the environment still overrides it.
extern "C" const char* malloc_conf;
#ifdef PAPERGEN_LONG_LIVED
const char* malloc_conf =
    "thp:always,metadata_thp:auto,dirty_decay_ms:1000,muzzy_decay_ms:0,background_thread:true";
#else
const char* malloc_conf = "thp:always,metadata_thp:auto,dirty_decay_ms:-1,muzzy_decay_ms:-1";
#endif
