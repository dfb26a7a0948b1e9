/*
 * Holds the range of each numeric gallery setting in one fixed table and checks values against it.
 * FindNumericSetting looks an entry up, SettingValueProblem parses and range-checks one value
 * through it, and SettingProblems runs every table entry against a settings document. All of them
 * read only the table, which never changes.
 */
#include "SettingRanges.h"

#include "AsciiText.h"

#include <limits>

namespace picturon {

namespace {

// The colour settings take the whole 32-bit range, so their values fail only when they do not
// parse.
constexpr std::int32_t Lowest32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest32 = std::numeric_limits<std::int32_t>::max();
// The largest side a JPEG file can hold.
constexpr std::int32_t MaxSide = 65500;
// The flag pictures are numbered from 0 (none) to 103.
constexpr std::int32_t LastFlag = 103;

constexpr NumericSetting Table[] = {
    {"Gallery", "Top color", Lowest32, Highest32},
    {"Gallery", "Left color", Lowest32, Highest32},
    {"Gallery", "Center color", Lowest32, Highest32},
    {"Gallery", "Bottom color", Lowest32, Highest32},
    {"Gallery", "Background", 0, 1},
    {"Gallery", "Background color", Lowest32, Highest32},
    {"Gallery", "CenterAlign", 0, 1},
    {"Gallery", "Maximized", 0, 1},
    {"Gallery", "Language Icon No. 1", 0, LastFlag},
    {"Gallery", "Language Icon No. 2", 0, LastFlag},
    {"Gallery", "Use language", 0, 2},
    {"Gallery", "Autostart", 0, 1},
    {"Gallery", "Picture frame", 0, 2},
    {"Gallery", "Max small width", 1, MaxSide, true},
    {"Gallery", "Max small height", 1, MaxSide, true},
    {"Gallery", "Max big width", 1, MaxSide, true},
    {"Gallery", "Max big height", 1, MaxSide, true},
    {"Gallery", "Output quality", 1, 100, true},
    {"Gallery", "Photo details", 0, 1},
    {"FTP", "Passive", 0, 1},
};

} // namespace

std::span<const NumericSetting> NumericSettings() {
    return Table;
}

const NumericSetting* FindNumericSetting(std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    // After trimming blanks, the section is matched ignoring case and the key exactly; the first
    // match wins.
    for (const NumericSetting& setting : Table)
        if (EqualsIgnoreCase(section, setting.Section) && key == setting.Key)
            return &setting;
    return nullptr;
}

std::optional<std::string> SettingValueProblem(std::string_view section, std::string_view key,
                                               std::string_view value) {
    const NumericSetting* setting = FindNumericSetting(section, key);
    value = TrimBlanks(value);
    // An unknown key or an empty value is no problem, as the default then applies.
    if (!setting || value.empty())
        return std::nullopt;
    std::int32_t number = 0;
    // A Typed setting takes only decimal digits, so "-5" for Output quality is refused before
    // parsing, while a colour may be negative. Example: Output quality "150" parses but is over
    // 100, giving: Gallery "Output quality" takes a whole number from 1 to 100, not "150".
    const bool digits = value.find_first_not_of("0123456789") == std::string_view::npos;
    if ((!setting->Typed || digits) && ParseInteger(value, number) && number >= setting->Lowest &&
        number <= setting->Highest)
        return std::nullopt;
    return std::string(setting->Section) + " \"" + setting->Key + "\" takes a whole number from " +
           std::to_string(setting->Lowest) + " to " + std::to_string(setting->Highest) +
           ", not \"" + std::string(value) + "\"";
}

std::vector<std::string> SettingProblems(const TMegaIni& settings) {
    std::vector<std::string> problems;
    // A missing key reads as empty and so reports nothing.
    for (const NumericSetting& setting : Table)
        if (auto problem =
                SettingValueProblem(setting.Section, setting.Key,
                                    settings.ReadString(setting.Section, setting.Key, "")))
            problems.push_back(std::move(*problem));
    return problems;
}

} // namespace picturon
