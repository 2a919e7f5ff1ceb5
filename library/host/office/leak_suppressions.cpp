// The office's libraries keep their type registries and bridge threads until the process ends,
// and the leak checker of sanitizer builds counts what they still hold then. Allocations made
// inside those libraries are not ours to free; our own code is still checked.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __lsan_default_suppressions() {
  return "leak:/usr/lib/libreoffice/\n"
         "leak:libuno_\n";
}
