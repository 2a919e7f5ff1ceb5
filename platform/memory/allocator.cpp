// The allocator our programs run on: jemalloc, asked to back its memory with transparent huge
// pages. A batch of ten thousand papers fills some hundreds of megabytes of fresh memory; in
// 4 KiB pages every first touch is a page fault, and on the virtual machines we run on those
// took a fifth of the job. The kernel gives huge pages only where a program asks (madvise),
// which the C library's allocator does only when told so before the program starts.
//
// Freed memory is kept for the next allocation, never handed back while the program runs:
// giving back part of a huge page splits it, and the next touch faults and clears it again,
// which cost a batch or a PDF export a tenth of its time. A program's footprint is thus its
// peak until it exits; the desktop launcher reuses it for the next batch.
//
// jemalloc reads this string when it starts; MALLOC_CONF in the environment still overrides it.
extern "C" const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto,dirty_decay_ms:-1,muzzy_decay_ms:-1";
