#pragma once
// What another X client sees of the launcher's hot key.

namespace launcher_test {

// Whether another X client could grab Ctrl+D now: false while the launcher holds it.
bool ctrlDIsFree();

}  // namespace launcher_test
