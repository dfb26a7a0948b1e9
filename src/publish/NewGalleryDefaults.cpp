#include "NewGalleryDefaults.h"

#include "AsciiText.h"
#include "PageStyles.h"
#include "TranslationScript.h"
#include "UploadProtocols.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <vector>

namespace picturon {

namespace fs = std::filesystem;

namespace {

// Big enough for a full-screen view on today's screens, small enough to upload quickly.
constexpr const char* BigWidth = "1600";
constexpr const char* BigHeight = "1200";
constexpr const char* SmallWidth = "400";
constexpr const char* SmallHeight = "300";
// A folder name of at most this many bytes fits every common file system.
constexpr std::size_t LongestFolderName = 255;

// Names Windows reserves for devices: a site copied there must still open.
bool ReservedName(std::string_view name) {
    const std::string lower = ToLowerAscii(name.substr(0, name.find('.')));
    static constexpr std::array<const char*, 4> devices = {"con", "prn", "aux", "nul"};
    if (std::find(devices.begin(), devices.end(), lower) != devices.end())
        return true;
    return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
           lower[3] >= '0' && lower[3] <= '9';
}

// The position of a flag's code in the list of flag pictures; 0 (none) when it lacks it.
int FlagPosition(const fs::path& flagList, std::string_view code) {
    if (code.empty())
        return 0;
    std::ifstream lines(flagList);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("#"))
            continue;
        std::istringstream words(line);
        int position = 0;
        std::string name;
        if (words >> position >> name && EqualsIgnoreCase(name, code))
            return position;
    }
    return 0;
}

struct Language {
    std::string Name, LanguageWord, PageWord, CloseWord;
    int Flag = 0;
};

Language LanguageOfScript(const fs::path& script, const fs::path& flagList) {
    const TranslationScript texts = TranslationScript::FromFile(script);
    const auto read = [&](const char* section, const char* key) {
        return texts.Value(section, key).value_or("");
    };
    // The words the Translations page shows beside the fields they fill.
    return {read("Language", "Name"), read("frmGallery", "lblLangWord1.Caption"),
            read("frmGallery", "lblPageWord1.Caption"), read("frmGallery", "lblCloseWord1.Caption"),
            FlagPosition(flagList, read("Language", "Flag"))};
}

// The shipped scripts other than the program's, by name.
std::vector<fs::path> OtherScripts(const fs::path& folder, const fs::path& programScript) {
    std::vector<fs::path> scripts;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (EqualsIgnoreCase(it->path().extension().string(), ".lng") &&
            !EqualsIgnoreCase(it->path().filename().string(), programScript.filename().string()))
            scripts.push_back(it->path());
    std::sort(scripts.begin(), scripts.end(), [](const fs::path& a, const fs::path& b) {
        return ToLowerAscii(a.filename().string()) < ToLowerAscii(b.filename().string());
    });
    return scripts;
}

} // namespace

std::string SafeFolderName(std::string_view name) {
    std::string safe;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        safe += c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f ? '-' : c;
    }
    const std::size_t first = safe.find_first_not_of(". ");
    safe.erase(0, first == std::string::npos ? safe.size() : first);
    // Windows drops trailing dots and blanks, so two names would meet there.
    const std::size_t last = safe.find_last_not_of(". ");
    safe.erase(last == std::string::npos ? 0 : last + 1);
    if (safe.size() > LongestFolderName) {
        std::size_t end = LongestFolderName;
        while (end > 0 && (static_cast<unsigned char>(safe[end]) & 0xC0) == 0x80)
            --end; // not inside a character
        safe.erase(end);
    }
    if (safe.empty())
        return "Gallery";
    return ReservedName(safe) ? safe + "_" : safe;
}

GallerySettings NewGallerySettings(const std::string& name, const fs::path& programLanguage,
                                   const NewGalleryPlaces& places) {
    const fs::path scripts = places.Resources / "LScripts";
    const fs::path flags = places.Resources / "Data" / "flags.txt";
    std::error_code error;
    fs::path first = scripts / programLanguage.filename();
    if (programLanguage.empty() || !fs::is_regular_file(first, error))
        first = scripts / "English.lng";
    const auto others = OtherScripts(scripts, first);
    const Language one = LanguageOfScript(first, flags);
    const Language two = others.empty() ? Language{} : LanguageOfScript(others.front(), flags);

    GallerySettings s;
    s.Title1 = s.Title2 = name;
    s.Language1 = one.Name;
    s.Language2 = two.Name;
    s.LanguageIcon1 = one.Flag;
    s.LanguageIcon2 = two.Flag;
    s.LanguageWord1 = one.LanguageWord;
    s.LanguageWord2 = two.LanguageWord;
    s.PageWord1 = one.PageWord;
    s.PageWord2 = two.PageWord;
    s.CloseWord1 = one.CloseWord;
    s.CloseWord2 = two.CloseWord;
    s.UseLanguage = others.empty() ? 1 : 0;
    s.PageStyle = PageStyleIndex("Modern");
    s.MaxBigWidth = BigWidth;
    s.MaxBigHeight = BigHeight;
    s.MaxSmallWidth = SmallWidth;
    s.MaxSmallHeight = SmallHeight;
    s.TargetDirectory = (places.HomeFolder / "Websites" / SafeFolderName(name)).string();
    s.Protocol = UploadProtocolIndex("FTPS");
    return s;
}

void WriteNewGallerySettings(TMegaIni& ini, const std::string& name,
                             const fs::path& programLanguage, const NewGalleryPlaces& places) {
    // No gallery Id: a new gallery has no password to store.
    SessionPasswordStore none;
    WriteGallerySettings(ini, NewGallerySettings(name, programLanguage, places), none, "");
}

} // namespace picturon
