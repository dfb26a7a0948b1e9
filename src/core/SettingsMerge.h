#pragma once

#include <string>
#include <string_view>

namespace picturon {

// A gallery's settings text as another program stored it meanwhile (theirs), with what
// this program changed since it last read or stored the text (from base to mine) put
// on top: keys set, added or removed and sections erased. Keys that only they changed
// keep their value. When theirs is still base, the result is mine unchanged.
std::string MergeSettingsText(std::string_view base, std::string_view mine,
                              std::string_view theirs);

} // namespace picturon
