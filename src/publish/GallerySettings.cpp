/*
 * Moves a gallery's settings between its settings document and a GallerySettings by walking the
 * key table, so a row added there is read and written with no other change. The alternative held
 * by each row's field decides the storage: text, integer, bool, JPEG or choice index. Reading
 * fills in each key's default when the key is missing. Writing follows each row's When rule, so
 * optional keys stay absent until the user changes them. The password travels through the
 * PasswordStore under the gallery id, and only an empty "Password" key is left in the text.
 */
#include "GallerySettings.h"

#include "AsciiText.h"
#include "Base64.h"
#include "GallerySettingKeys.h"

namespace picturon {

namespace {

// Only integer and bool fields use this, for example a Flag default of "1" giving 1. The number
// starts at 0 before ParseInteger runs.
std::int32_t DefaultNumber(const GallerySettingKey& entry) {
    std::int32_t number = 0;
    ParseInteger(entry.Default, number);
    return number;
}

// Whether a key that is written only once chosen is written.
bool Chosen(const TMegaIni& ini, const GallerySettingKey& entry, bool differs) {
    // Once such a key is in the document with text, it is rewritten on every save, even after the
    // value returns to its default.
    return differs || !ini.ReadString(entry.Section, entry.Key, "").empty();
}

} // namespace

GallerySettings ReadGallerySettings(const TMegaIni& ini, PasswordStore& passwords,
                                    const std::string& galleryId) {
    // Starts from the struct's own defaults; the loop then overwrites every field the table names.
    GallerySettings s;
    for (const GallerySettingKey& entry : GallerySettingKeys()) {
        const char* section = entry.Section;
        const char* key = entry.Key;
        switch (entry.Kind) {
        case SettingKind::Text:
        case SettingKind::Number:
        case SettingKind::Flag:
        case SettingKind::Colour:
            // A Number row whose field is text, such as a size, is read as the text stands and is
            // not parsed here.
            if (const auto* text = std::get_if<std::string GallerySettings::*>(&entry.Field))
                s.** text = ini.ReadString(section, key, entry.Default);
            else if (const auto* number =
                         std::get_if<std::int32_t GallerySettings::*>(&entry.Field))
                s.** number = ini.ReadInteger(section, key, DefaultNumber(entry));
            else if (const auto* flag = std::get_if<bool GallerySettings::*>(&entry.Field))
                s.** flag = ini.ReadBool(section, key, DefaultNumber(entry) != 0);
            break;
        case SettingKind::Choice: {
            // An unknown name gives -1. Unless the row keeps unknown names, the default's position
            // replaces it: "Page style" set to an unknown name reads as the position of "Classic",
            // while an unknown protocol name stays -1.
            int index = entry.ChoiceIndex(ini.ReadString(section, key, entry.Default));
            if (index < 0 && !entry.KeepsUnknown)
                index = entry.ChoiceIndex(entry.Default);
            s.*std::get<std::int32_t GallerySettings::*>(entry.Field) = index;
            break;
        }
        case SettingKind::Picture: {
            TJPEGImage& picture = s.*std::get<TJPEGImage GallerySettings::*>(entry.Field);
            picture.SetQuality(100);
            ini.ReadJPEG(section, key, picture);
            break;
        }
        case SettingKind::Password: {
            // A password still held in the settings text (Base64, as gallery data files
            // carry it) is used where the store has none.
            const auto stored = galleryId.empty() ? std::nullopt : passwords.Read(galleryId);
            // With no gallery id the store is not asked, so only the Base64 text in the document
            // can supply the password.
            s.*std::get<std::string GallerySettings::*>(entry.Field) =
                stored ? *stored : Base64Decode(ini.ReadString(section, key, ""));
            break;
        }
        }
    }
    return s;
}

std::optional<std::string> FirstSettingProblem(const GallerySettings& s) {
    for (const GallerySettingKey& entry : GallerySettingKeys()) {
        // A row with a text check is judged only by that check, with the field taken as text.
        if (entry.TextProblem) {
            if (auto problem =
                    entry.TextProblem(s.*std::get<std::string GallerySettings::*>(entry.Field)))
                return problem;
            continue;
        }
        // Only Number rows are range-checked here; flags, colours and choices are not.
        if (entry.Kind != SettingKind::Number)
            continue;
        // Integer fields go through to_string: a PictureFrame of 3 becomes "3", which is outside
        // 0..2 and yields that key's message.
        const auto* text = std::get_if<std::string GallerySettings::*>(&entry.Field);
        const std::string value =
            text ? s.**text
                 : std::to_string(s.*std::get<std::int32_t GallerySettings::*>(entry.Field));
        if (auto problem = SettingValueProblem(entry.Section, entry.Key, value))
            return problem;
    }
    return std::nullopt;
}

void WriteGallerySettings(TMegaIni& ini, const GallerySettings& s, PasswordStore& passwords,
                          const std::string& galleryId) {
    for (const GallerySettingKey& entry : GallerySettingKeys()) {
        const char* section = entry.Section;
        const char* key = entry.Key;
        switch (entry.Kind) {
        case SettingKind::Picture: {
            const TJPEGImage& picture = s.*std::get<TJPEGImage GallerySettings::*>(entry.Field);
            // The picture is written only with a picture background and real content. Otherwise
            // the key is not touched here, so an older picture text in the document stays as it
            // was.
            if (s.Background == 1 && !picture.Empty() && picture.Height() > 0)
                ini.WriteJPEG(section, key, picture.WithQuality(100));
            break;
        }
        case SettingKind::Password:
            // Without a gallery id the password is not stored anywhere, yet the key below is still
            // cleared.
            if (!galleryId.empty())
                passwords.Write(galleryId,
                                s.*std::get<std::string GallerySettings::*>(entry.Field));
            // The key is always emptied, so a Base64 password left in older settings text is
            // removed on the first save.
            ini.WriteString(section, key, "");
            break;
        case SettingKind::Choice: {
            const int index = s.*std::get<std::int32_t GallerySettings::*>(entry.Field);
            const char* name = entry.ChoiceName(index);
            // A position with no name, such as an unknown protocol kept as -1, writes nothing, so
            // the unknown name already in the document survives. A known name is written once it
            // differs from the default or the key is already present.
            if (name && Chosen(ini, entry, index != entry.ChoiceIndex(entry.Default)))
                ini.WriteString(section, key, name);
            break;
        }
        default:
            if (const auto* text = std::get_if<std::string GallerySettings::*>(&entry.Field)) {
                const std::string& value = s.**text;
                if (entry.When == WriteWhen::Always ||
                    (entry.When == WriteWhen::NotEmpty && !value.empty()) ||
                    (entry.When == WriteWhen::ChosenOrPresent &&
                     Chosen(ini, entry, value != entry.Default)))
                    ini.WriteString(section, key, value);
            } else if (const auto* number =
                           std::get_if<std::int32_t GallerySettings::*>(&entry.Field)) {
                // Integer fields are written regardless of their When rule.
                ini.WriteInteger(section, key, s.**number);
            } else if (const auto* flag = std::get_if<bool GallerySettings::*>(&entry.Field)) {
                const bool value = s.**flag;
                // Flags with ChosenOrPresent follow the same rule as choices: written once they
                // differ from the default or once the key is present.
                if (entry.When == WriteWhen::Always ||
                    Chosen(ini, entry, value != (DefaultNumber(entry) != 0)))
                    ini.WriteBool(section, key, value);
            }
            break;
        }
    }
}

} // namespace picturon
