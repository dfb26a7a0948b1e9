/*
 * Maps a flag's stored position to its picture code and to its English or German name, and maps a
 * code back to a position, all from one constant table whose order matches the flag pictures.
 * Searching folds the typed text and both names the same way, then tests whether a name contains
 * the text. FlagAfterSearch uses that test to keep the current choice while it still matches, or
 * else to move to the first match.
 */
#include "FlagNames.h"

#include "AsciiText.h"
#include "FileNames.h"
#include "FlagPictures.h"
#include "SearchFold.h"

#include <array>

namespace picturon {

namespace {

// One table row. All three fields are views of string literals, so the whole table can be
// constexpr.
struct FlagEntry {
    std::string_view Code, English, German;
};

// In the order of the pictures: a stored position must keep its flag.
constexpr std::array<FlagEntry, FlagCount> Flags{{
    {"blank", "No flag", "Keine Flagge"},
    {"gb", "United Kingdom", "Vereinigtes Königreich"},
    {"us", "United States", "Vereinigte Staaten"},
    {"de", "Germany", "Deutschland"},
    {"fr", "France", "Frankreich"},
    {"es", "Spain", "Spanien"},
    {"it", "Italy", "Italien"},
    {"nl", "Netherlands", "Niederlande"},
    {"be", "Belgium", "Belgien"},
    {"at", "Austria", "Österreich"},
    {"ch", "Switzerland", "Schweiz"},
    {"pt", "Portugal", "Portugal"},
    {"br", "Brazil", "Brasilien"},
    {"ca", "Canada", "Kanada"},
    {"au", "Australia", "Australien"},
    {"nz", "New Zealand", "Neuseeland"},
    {"ie", "Ireland", "Irland"},
    {"dk", "Denmark", "Dänemark"},
    {"se", "Sweden", "Schweden"},
    {"no", "Norway", "Norwegen"},
    {"fi", "Finland", "Finnland"},
    {"is", "Iceland", "Island"},
    {"ee", "Estonia", "Estland"},
    {"lv", "Latvia", "Lettland"},
    {"lt", "Lithuania", "Litauen"},
    {"pl", "Poland", "Polen"},
    {"cz", "Czechia", "Tschechien"},
    {"sk", "Slovakia", "Slowakei"},
    {"hu", "Hungary", "Ungarn"},
    {"si", "Slovenia", "Slowenien"},
    {"hr", "Croatia", "Kroatien"},
    {"ba", "Bosnia and Herzegovina", "Bosnien und Herzegowina"},
    {"rs", "Serbia", "Serbien"},
    {"me", "Montenegro", "Montenegro"},
    {"mk", "North Macedonia", "Nordmazedonien"},
    {"al", "Albania", "Albanien"},
    {"gr", "Greece", "Griechenland"},
    {"bg", "Bulgaria", "Bulgarien"},
    {"ro", "Romania", "Rumänien"},
    {"md", "Moldova", "Moldau"},
    {"ua", "Ukraine", "Ukraine"},
    {"ru", "Russia", "Russland"},
    {"tr", "Turkey", "Türkei"},
    {"cy", "Cyprus", "Zypern"},
    {"mt", "Malta", "Malta"},
    {"lu", "Luxembourg", "Luxemburg"},
    {"li", "Liechtenstein", "Liechtenstein"},
    {"ad", "Andorra", "Andorra"},
    {"mc", "Monaco", "Monaco"},
    {"il", "Israel", "Israel"},
    {"eg", "Egypt", "Ägypten"},
    {"ma", "Morocco", "Marokko"},
    {"tn", "Tunisia", "Tunesien"},
    {"dz", "Algeria", "Algerien"},
    {"sa", "Saudi Arabia", "Saudi-Arabien"},
    {"ae", "United Arab Emirates", "Vereinigte Arabische Emirate"},
    {"ir", "Iran", "Iran"},
    {"iq", "Iraq", "Irak"},
    {"sy", "Syria", "Syrien"},
    {"jo", "Jordan", "Jordanien"},
    {"lb", "Lebanon", "Libanon"},
    {"in", "India", "Indien"},
    {"pk", "Pakistan", "Pakistan"},
    {"bd", "Bangladesh", "Bangladesch"},
    {"lk", "Sri Lanka", "Sri Lanka"},
    {"np", "Nepal", "Nepal"},
    {"cn", "China", "China"},
    {"tw", "Taiwan", "Taiwan"},
    {"hk", "Hong Kong", "Hongkong"},
    {"jp", "Japan", "Japan"},
    {"kr", "South Korea", "Südkorea"},
    {"th", "Thailand", "Thailand"},
    {"vn", "Vietnam", "Vietnam"},
    {"id", "Indonesia", "Indonesien"},
    {"my", "Malaysia", "Malaysia"},
    {"sg", "Singapore", "Singapur"},
    {"ph", "Philippines", "Philippinen"},
    {"mx", "Mexico", "Mexiko"},
    {"ar", "Argentina", "Argentinien"},
    {"cl", "Chile", "Chile"},
    {"co", "Colombia", "Kolumbien"},
    {"pe", "Peru", "Peru"},
    {"ve", "Venezuela", "Venezuela"},
    {"cu", "Cuba", "Kuba"},
    {"uy", "Uruguay", "Uruguay"},
    {"bo", "Bolivia", "Bolivien"},
    {"ec", "Ecuador", "Ecuador"},
    {"za", "South Africa", "Südafrika"},
    {"ng", "Nigeria", "Nigeria"},
    {"ke", "Kenya", "Kenia"},
    {"et", "Ethiopia", "Äthiopien"},
    {"gh", "Ghana", "Ghana"},
    {"tz", "Tanzania", "Tansania"},
    {"ge", "Georgia", "Georgien"},
    {"am", "Armenia", "Armenien"},
    {"az", "Azerbaijan", "Aserbaidschan"},
    {"kz", "Kazakhstan", "Kasachstan"},
    {"uz", "Uzbekistan", "Usbekistan"},
    {"mn", "Mongolia", "Mongolei"},
    {"eu", "European Union", "Europäische Union"},
    {"gb-eng", "England", "England"},
    {"gb-sct", "Scotland", "Schottland"},
    {"gb-wls", "Wales", "Wales"},
    {"es-ct", "Catalonia", "Katalonien"},
}};

// Bounds check shared by every lookup. Any position outside 0 to FlagCount-1, such as -1 or
// FlagCount, gives null, and each caller turns that into an empty result or false.
const FlagEntry* EntryAt(int position) {
    return position >= 0 && position < FlagCount ? &Flags[static_cast<std::size_t>(position)]
                                                 : nullptr;
}

} // namespace

// The script's file name without its extension is compared with "German", letter case ignored. Any
// other name, an empty one included, gives English.
FlagNameLanguage FlagNameLanguageOfScript(std::string_view scriptFile) {
    return EqualsIgnoreCase(FileNameNoExt(scriptFile), "German") ? FlagNameLanguage::German
                                                                 : FlagNameLanguage::English;
}

std::string_view FlagCode(int position) {
    const FlagEntry* entry = EntryAt(position);
    // The view points into the static table, so it stays valid after the call. An out-of-range
    // position gives an empty view.
    return entry ? entry->Code : std::string_view();
}

std::string FlagName(int position, FlagNameLanguage language) {
    const FlagEntry* entry = EntryAt(position);
    if (!entry)
        return {};
    return std::string(language == FlagNameLanguage::German ? entry->German : entry->English);
}

// The scan starts at 1, so the blank entry is never matched by code and 0 can mean "not found".
// For example, "DE" gives 3 and "xx" gives 0.
int FlagPosition(std::string_view code) {
    for (int position = 1; position < FlagCount; ++position)
        if (EqualsIgnoreCase(Flags[static_cast<std::size_t>(position)].Code, TrimBlanks(code)))
            return position;
    return 0;
}

bool FlagMatches(int position, std::string_view typed) {
    const FlagEntry* entry = EntryAt(position);
    if (!entry)
        return false;
    // The typed text is trimmed and folded once, and each name is folded the same way, so the find
    // compares like with like. An empty folded text is found in any name, so it matches every
    // flag, the blank one included.
    const std::string wanted = FoldForSearch(TrimBlanks(typed));
    return FoldForSearch(entry->English).find(wanted) != std::string::npos ||
           FoldForSearch(entry->German).find(wanted) != std::string::npos;
}

// The chosen flag wins while it still matches, so typing more letters does not move the selection.
// For example, with chosen 3 and "land" typed, "Deutschland" contains it and 3 stays chosen.
int FlagAfterSearch(int chosen, std::string_view typed) {
    if (FlagMatches(chosen, typed))
        return chosen;
    // The scan starts at 0, so the blank entry can be the first match. When nothing matches,
    // chosen comes back unchanged.
    for (int position = 0; position < FlagCount; ++position)
        if (FlagMatches(position, typed))
            return position;
    return chosen;
}

} // namespace picturon
