#pragma once
// The welcome every parameter sheet greets the user with when it is shown: how to fill it, by
// hand or by pasting values. Style value 43, whose answer no command reads.

namespace papers {

void welcomeToParameterSheet();

}  // namespace papers
