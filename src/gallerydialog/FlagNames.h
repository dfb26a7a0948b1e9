#pragma once

#include <string>
#include <string_view>

namespace picturon {

// The languages the flag list is named in; German for the German script, English for
// any other.
enum class FlagNameLanguage { English, German };
FlagNameLanguage FlagNameLanguageOfScript(std::string_view scriptFile);

// The flag list by position, as the gallery settings store it: each flag's code (the
// name of its picture's source, "de", "gb-sct") and the name of its country or region.
std::string_view FlagCode(int position);
std::string FlagName(int position, FlagNameLanguage language);
// The position of the flag with that code (letter case ignored), 0 (no flag) for none.
int FlagPosition(std::string_view code);

// Whether what the user typed finds the flag: a part of its name in either language,
// letter case and accents ignored. Nothing typed finds every flag.
bool FlagMatches(int position, std::string_view typed);
// The flag a search leaves chosen: the one chosen when the search finds it, else the
// first the search finds, else the one chosen.
int FlagAfterSearch(int chosen, std::string_view typed);

} // namespace picturon
