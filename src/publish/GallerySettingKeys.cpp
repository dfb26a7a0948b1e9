/*
 * Holds the single table of gallery setting keys and answers lookups and value checks from it.
 * Each row gives a key's section, its name, its kind, the GallerySettings field it maps to, its
 * default, its range and its write rule. The small builders (Text, Colour, Number, Size, Flag)
 * fill the common shapes so each row stays one call. Choice rows also carry the page style or
 * upload protocol lookups. The table is built on first use and kept for the life of the program,
 * so FindGallerySettingKey can hand out pointers into it. SettingValueProblem checks one trimmed
 * value against its row, and SettingProblems applies that check to every row of a settings
 * document.
 */
#include "GallerySettingKeys.h"

#include "AsciiText.h"
#include "Colors.h"
#include "PageStyles.h"
#include "SiteAddress.h"
#include "UploadProtocols.h"

#include <limits>

namespace picturon {

namespace {

using G = GallerySettings;
using K = SettingKind;

// A colour's range is the whole 32-bit range, so any colour text that parses passes the range
// check, negative system colours included.
constexpr std::int32_t Lowest32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest32 = std::numeric_limits<std::int32_t>::max();
// The largest side a JPEG file can hold.
constexpr std::int32_t MaxSide = 65500;
// The flag pictures are numbered from 0 (none) to 103.
constexpr std::int32_t LastFlag = 103;

// Gives nullptr for a position outside the list, such as -1, so WriteGallerySettings writes no
// "Page style" name for it.
const char* PageStyleName(int index) {
    const auto styles = PageStyles();
    return index >= 0 && index < static_cast<int>(styles.size())
               ? styles[static_cast<std::size_t>(index)].Name
               : nullptr;
}

const char* ProtocolName(int index) {
    const auto protocols = UploadProtocols();
    return index >= 0 && index < static_cast<int>(protocols.size())
               ? protocols[static_cast<std::size_t>(index)].Name
               : nullptr;
}
std::string ProtocolWords() {
    return UploadProtocolChoice(true);
}

// A plain text row keeps a 0..0 range, but SettingValueProblem never range-checks a Text kind, so
// any text fits.
GallerySettingKey Text(const char* section, const char* key, std::string G::*field,
                       WriteWhen when = WriteWhen::Always) {
    return {section, key, K::Text, field, "", 0, 0, false, when};
}
// Every colour lives in "Gallery" and reads the same default text when its key is missing or
// empty.
GallerySettingKey Colour(const char* key, std::int32_t G::*field) {
    return {"Gallery", key, K::Colour, field, "-16777211", Lowest32, Highest32};
}
// The range starts at 0 and Typed stays false, so the digits-only rule of SettingValueProblem does
// not apply; only ParseInteger and the range decide.
GallerySettingKey Number(const char* key, std::int32_t G::*field, std::int32_t highest) {
    return {"Gallery", key, K::Number, field, "0", 0, highest};
}
// The field is the text as typed, but the kind is Number, the lowest value is 1 and Typed is true.
// "400" fits, "0" is below the range, and "-5" or "4 00" fail the digits test before any parsing.
GallerySettingKey Size(const char* key, std::string G::*field, const char* defaultValue,
                       std::int32_t highest) {
    return {"Gallery", key, K::Number, field, defaultValue, 1, highest, true};
}
// The default is stored as the text "1" or "0", and DefaultNumber turns it back into a bool when
// reading and writing.
GallerySettingKey Flag(const char* section, const char* key, bool G::*field, bool defaultValue,
                       WriteWhen when = WriteWhen::Always) {
    return {section, key, K::Flag, field, defaultValue ? "1" : "0", 0, 1, false, when};
}

const std::vector<GallerySettingKey>& Table() {
    // Row order is the order keys are read and written and the order SettingProblems reports them.
    // "Page style" is a Choice, checked by name and not by its 0..1 range. "Protocol" keeps an
    // unknown name as -1. "Site address" is checked by SiteAddressProblem. "Password" uses every
    // default and is never range-checked.
    static const std::vector<GallerySettingKey> table = {
        Text("Gallery", "Title1", &G::Title1),
        Text("Gallery", "Title2", &G::Title2),
        Colour("Top color", &G::TopColor),
        Colour("Left color", &G::LeftColor),
        Colour("Center color", &G::CenterColor),
        Colour("Bottom color", &G::BottomColor),
        Number("Background", &G::Background, 1),
        Colour("Background color", &G::BackgroundColor),
        {"Gallery", "Background picture", K::Picture, &G::BackgroundPicture, "", 0, 0, false,
         WriteWhen::WithPictureBackground},
        Text("Gallery", "Target directory", &G::TargetDirectory),
        Flag("Gallery", "CenterAlign", &G::CenterAlign, true),
        Flag("Gallery", "Maximized", &G::Maximized, false),
        Text("Gallery", "Copyright1", &G::Copyright1),
        Text("Gallery", "Copyright2", &G::Copyright2),
        Text("Gallery", "Language 1", &G::Language1),
        Text("Gallery", "Language 2", &G::Language2),
        Number("Language Icon No. 1", &G::LanguageIcon1, LastFlag),
        Number("Language Icon No. 2", &G::LanguageIcon2, LastFlag),
        Text("Gallery", "Language word 1", &G::LanguageWord1),
        Text("Gallery", "Language word 2", &G::LanguageWord2),
        Text("Gallery", "Page word 1", &G::PageWord1),
        Text("Gallery", "Page word 2", &G::PageWord2),
        Text("Gallery", "Close word 1", &G::CloseWord1),
        Text("Gallery", "Close word 2", &G::CloseWord2),
        Number("Use language", &G::UseLanguage, 2),
        Flag("Gallery", "Autostart", &G::Autostart, false),
        Number("Picture frame", &G::PictureFrame, 2),
        Text("Gallery", "Frame name", &G::FrameName, WriteWhen::NotEmpty),
        Size("Max small width", &G::MaxSmallWidth, "400", MaxSide),
        Size("Max small height", &G::MaxSmallHeight, "300", MaxSide),
        Size("Max big width", &G::MaxBigWidth, "800", MaxSide),
        Size("Max big height", &G::MaxBigHeight, "600", MaxSide),
        Size("Output quality", &G::OutputQuality, "80", 100),
        {"Gallery", "Page style", K::Choice, &G::PageStyle, "Classic", 0, 1, false,
         WriteWhen::ChosenOrPresent, PageStyleIndex, PageStyleName, PageStyleChoice},
        Flag("Gallery", "Photo details", &G::PhotoDetails, false, WriteWhen::ChosenOrPresent),
        Flag("Gallery", "Originals download", &G::OriginalsDownload, false,
             WriteWhen::ChosenOrPresent),
        {"Gallery", "Site address", K::Text, &G::SiteAddress, "", 0, 0, false,
         WriteWhen::ChosenOrPresent, nullptr, nullptr, nullptr, false, SiteAddressProblem},
        Text("FTP", "Server", &G::Server),
        {"FTP", "Password", K::Password, &G::Password},
        Text("FTP", "Remote Directory", &G::RemoteDirectory),
        Text("FTP", "User", &G::User),
        Flag("FTP", "Passive", &G::Passive, false),
        {"FTP", "Protocol", K::Choice, &G::Protocol, "FTP", 0, 0, false, WriteWhen::ChosenOrPresent,
         UploadProtocolIndex, ProtocolName, ProtocolWords, true},
        Text("FTP", CertificateFingerprintKey, &G::CertificateFingerprint,
             WriteWhen::ChosenOrPresent),
        Text("FTP", HostKeyFingerprintKey, &G::HostKeyFingerprint, WriteWhen::ChosenOrPresent),
    };
    return table;
}

} // namespace

// The span views the static table, so it stays valid for the rest of the program.
std::span<const GallerySettingKey> GallerySettingKeys() {
    return Table();
}

const GallerySettingKey* FindGallerySettingKey(std::string_view section, std::string_view key) {
    // Blanks around both names are ignored. The section is then matched without letter case and
    // the key exactly: " gallery " with "Title1" finds the row, "title1" does not.
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    for (const GallerySettingKey& entry : Table())
        if (EqualsIgnoreCase(section, entry.Section) && key == entry.Key)
            return &entry;
    return nullptr;
}

std::optional<std::string> SettingValueProblem(std::string_view section, std::string_view key,
                                               std::string_view value) {
    const GallerySettingKey* entry = FindGallerySettingKey(section, key);
    // Trimming happens before the empty test, so a value of only blanks counts as empty and leaves
    // the default to apply.
    value = TrimBlanks(value);
    if (!entry || value.empty())
        return std::nullopt;
    // A row's own text check wins over its kind, so the site address never reaches the number
    // checks below.
    if (entry->TextProblem)
        return entry->TextProblem(value);
    if (entry->Kind == K::Choice) {
        if (entry->ChoiceIndex(value) >= 0)
            return std::nullopt;
        return std::string(entry->Key) + " is " + entry->ChoiceWords() + ", not \"" +
               std::string(value) + "\"";
    }
    // Text, Picture and Password rows take any value.
    if (entry->Kind != K::Number && entry->Kind != K::Flag && entry->Kind != K::Colour)
        return std::nullopt;
    std::int32_t number = 0;
    // The digits test matters only for Typed rows. It rejects a sign or inner blanks there, while
    // colours and plain numbers may still be negative.
    const bool digits = value.find_first_not_of("0123456789") == std::string_view::npos;
    // "Output quality" set to "101" has only digits and parses, but it is above 100, so the
    // message reads: Gallery "Output quality" takes a whole number from 1 to 100, not "101".
    if ((!entry->Typed || digits) && ParseInteger(value, number) && number >= entry->Lowest &&
        number <= entry->Highest)
        return std::nullopt;
    return std::string(entry->Section) + " \"" + entry->Key + "\" takes a whole number from " +
           std::to_string(entry->Lowest) + " to " + std::to_string(entry->Highest) + ", not \"" +
           std::string(value) + "\"";
}

std::vector<std::string> SettingProblems(const TMegaIni& settings) {
    std::vector<std::string> problems;
    // Each key is read with an empty default, so a key missing from the document counts as empty
    // and adds no problem.
    for (const GallerySettingKey& entry : Table())
        if (auto problem = SettingValueProblem(entry.Section, entry.Key,
                                               settings.ReadString(entry.Section, entry.Key, "")))
            problems.push_back(std::move(*problem));
    return problems;
}

} // namespace picturon
