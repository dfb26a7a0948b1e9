/*
 * Merges three versions of a settings text by replaying the changes from base to mine onto a
 * TMegaIni loaded from theirs. ReadSections parses base and mine into sections, keeping only the
 * first section of each name (letter case ignored) and the first value of each key. FindSection
 * looks a section up by name in such a list. MergeSettingsText then erases, writes and deletes in
 * theirs whatever mine changed.
 */
#include "SettingsMerge.h"

#include "AsciiText.h"
#include "MegaIni.h"

#include <map>
#include <optional>
#include <vector>

namespace picturon {

namespace {

// What a settings text says: for each section that can be found by name (the first
// of its name, letter case ignored), the first value of each key.
struct Section {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys; // in order, first of each key
    const std::string* Find(const std::string& key) const {
        for (const auto& [k, v] : Keys)
            if (k == key)
                return &v;
        return nullptr;
    }
};

std::vector<Section> ReadSections(std::string_view text) {
    std::vector<Section> sections;
    // Keyed by the lowercase name, so "[View]" after "[view]" counts as a repeat.
    std::map<std::string, bool> seen;
    Section* current = nullptr;
    for (const std::string& line : SplitStoredLines(text)) {
        if (IsSectionLine(line)) {
            // Cleared before the checks so that keys under a skipped or repeated header are
            // dropped rather than added to the section above.
            current = nullptr;
            // Only a header without blanks around it is ever found by name.
            if (line.front() != '[' || line.back() != ']')
                continue;
            const std::string name = line.substr(1, line.size() - 2);
            if (seen[ToLowerAscii(name)])
                continue;
            seen[ToLowerAscii(name)] = true;
            current = &sections.emplace_back(Section{name, {}});
            continue;
        }
        const std::string key = KeyOfLine(line);
        // Lines before the first header, lines with an empty key and repeats of a key are dropped,
        // so the first value stays.
        if (!current || key.empty() || current->Find(key))
            continue;
        current->Keys.emplace_back(key, ValueOfLine(line));
    }
    return sections;
}

const Section* FindSection(const std::vector<Section>& sections, const std::string& name) {
    for (const auto& section : sections)
        if (EqualsIgnoreCase(section.Name, name))
            return &section;
    return nullptr;
}

} // namespace

std::string MergeSettingsText(std::string_view base, std::string_view mine,
                              std::string_view theirs) {
    // Nobody else changed the text, so mine already is the merge.
    if (theirs == base)
        return std::string(mine);
    const auto before = ReadSections(base);
    const auto after = ReadSections(mine);
    TMegaIni merged;
    merged.LoadFromStream(theirs);
    for (const Section& old : before)
        if (!FindSection(after, old.Name))
            merged.EraseSection(old.Name);
    for (const Section& now : after) {
        const Section* old = FindSection(before, now.Name);
        for (const auto& [key, value] : now.Keys) {
            const std::string* was = old ? old->Find(key) : nullptr;
            // Only keys that mine added or changed are written, so a key mine left alone keeps
            // theirs' value: with base a=1, mine a=1 and theirs a=2 the result keeps a=2, while
            // with mine a=3 it becomes a=3.
            if (!was || *was != value)
                merged.WriteString(now.Name, key, value);
        }
        if (old)
            for (const auto& [key, value] : old->Keys)
                if (!now.Find(key))
                    merged.DeleteKey(now.Name, key);
    }
    return merged.SaveToString();
}

} // namespace picturon
