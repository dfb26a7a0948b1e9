#pragma once

#include "Errors.h"
#include "GallerySettings.h"
#include "MegaIni.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace picturon {

// What a gallery setting holds.
enum class SettingKind {
    Text,
    Number,   // a whole number in its range
    Flag,     // 0 or 1
    Colour,   // a colour value (any 32-bit whole number)
    Choice,   // one of a list of names, stored by name
    Picture,  // a JPEG as six-bit text
    Password, // kept apart in the password store, never in the settings text
};

// When the writer writes a key.
enum class WriteWhen {
    Always,
    NotEmpty,        // a frame name once a frame is chosen
    ChosenOrPresent, // once it differs from its default, or a key already there
    WithPictureBackground,
};

// The field of GallerySettings a key is read into and written from.
using SettingField = std::variant<std::string GallerySettings::*, std::int32_t GallerySettings::*,
                                  bool GallerySettings::*, TJPEGImage GallerySettings::*>;

// One key of a gallery's "Gallery" or "FTP" section. The one table of them, in the order
// they are written, is read by the settings reader and writer, the range checks, the
// settings dialog's fields and picturon-cli set.
struct GallerySettingKey {
    const char* Section;
    const char* Key;
    SettingKind Kind;
    SettingField Field;
    const char* Default = ""; // as read when the key is missing or empty
    std::int32_t Lowest = 0, Highest = 0;
    // Typed into a number field of the settings dialog: decimal digits only.
    bool Typed = false;
    WriteWhen When = WriteWhen::Always;
    // A choice: the position of a name (letter case ignored; -1 for none), the name at a
    // position (nullptr for none) and the choice in words for messages.
    int (*ChoiceIndex)(std::string_view name) = nullptr;
    const char* (*ChoiceName)(int index) = nullptr;
    std::string (*ChoiceWords)() = nullptr;
    // A name the list lacks is kept as it is (-1) instead of reading as the default.
    bool KeepsUnknown = false;
    // A text that must have a form of its own: what is wrong with a value; none when it fits.
    std::optional<std::string> (*TextProblem)(std::string_view value) = nullptr;
};

std::span<const GallerySettingKey> GallerySettingKeys();
// The key as the settings reader finds it (section letter case and blanks around names
// ignored); none for a key outside the table.
const GallerySettingKey* FindGallerySettingKey(std::string_view section, std::string_view key);

// The field a key is read into, for binding a control to it; raises for a key outside
// the table or a field of another type.
template <class T> T GallerySettings::*FieldOfKey(std::string_view section, std::string_view key) {
    const GallerySettingKey* entry = FindGallerySettingKey(section, key);
    T GallerySettings::*const* field =
        entry ? std::get_if<T GallerySettings::*>(&entry->Field) : nullptr;
    if (!field)
        throw Error("No setting [" + std::string(section) + "] " + std::string(key) +
                    " of that type.");
    return *field;
}

// What is wrong with a value for a key, in words that name the key and what it takes;
// none when it fits, when it is empty (the default then applies) or when the key takes any
// text.
std::optional<std::string> SettingValueProblem(std::string_view section, std::string_view key,
                                               std::string_view value);
// The problems of every key of a settings document, in the table's order.
std::vector<std::string> SettingProblems(const TMegaIni& settings);

} // namespace picturon
