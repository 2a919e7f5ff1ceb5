// Leaks the leak checker of the sanitizer build should not report for tests of Qt front ends:
// memory that the system's D-Bus library, which Qt talks to the desktop through, and fontconfig,
// which Qt finds fonts through, keep until the process ends. Only libraries not our own are
// named here.

// The sanitizer runtime looks this name up, so it must be the reserved one.
extern "C" const char* __lsan_default_suppressions();  // NOLINT(bugprone-reserved-identifier)
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }
