#pragma once

#include "MegaIni.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace picturon {

// A gallery setting that holds a whole number, and the values it takes. Every way a
// value arrives (the settings dialog, picturon-cli set, a gallery data file, a settings
// text another program stored) is held to the same range before a gallery is made.
struct NumericSetting {
    const char* Section;
    const char* Key;
    std::int32_t Lowest, Highest;
    // Typed into a number field of the settings dialog: decimal digits only.
    bool Typed = false;
};

std::span<const NumericSetting> NumericSettings();
// None for a key that holds no number (names are compared as the settings reader does).
const NumericSetting* FindNumericSetting(std::string_view section, std::string_view key);

// What is wrong with the value of a numeric setting, in words that name the setting and
// its range; none when it fits, when it is empty (the default then applies) or when the
// key holds no number.
std::optional<std::string> SettingValueProblem(std::string_view section, std::string_view key,
                                               std::string_view value);

// The problems of every numeric setting of a settings document, in the table's order.
std::vector<std::string> SettingProblems(const TMegaIni& settings);

} // namespace picturon
