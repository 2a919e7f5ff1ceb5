// The allocator our programs run on: jemalloc, asked to back its memory with transparent huge
// pages. A batch of ten thousand papers fills some hundreds of megabytes of fresh memory; in
// 4 KiB pages every first touch is a page fault, and on the virtual machines we run on those
// took a fifth of the job. The kernel gives huge pages only where a program asks (madvise),
// which the C library's allocator does only when told so before the program starts.
//
// jemalloc reads this string when it starts; MALLOC_CONF in the environment still overrides it.
extern "C" const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto";
