#pragma once

namespace picturon {

// The version the program shows and the package carries; the version check compares the
// published version file with it.
inline constexpr const char* ProgramVersion = "1.5c";

} // namespace picturon
