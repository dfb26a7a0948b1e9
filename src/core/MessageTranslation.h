#pragma once

#include "TranslationScript.h"

#include <string>
#include <string_view>

namespace picturon {

// Translates a message the program made in English. Each entry of the script's "Errors"
// section is an English pattern ("Cannot read the picture \"%s\": %s") with its
// translation; the first pattern the whole message fits gives the result, the parts in
// the places of "%s" translated in turn (a reason inside a reason). A message no
// pattern fits stays as it is.
std::string TranslateMessage(const TranslationScript& script, std::string_view message);

} // namespace picturon
