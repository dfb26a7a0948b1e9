/*
 * Builds the page style a gallery chooses from one table of names and factory functions, whose row
 * order is the style setting's position. Lookups by position fall back to the first row, lookups
 * by name ignore letter case, and the names also feed the choice shown in messages.
 */
#include "PageStyles.h"

#include "AsciiText.h"
#include "ClassicPages.h"
#include "MessageFormat.h"
#include "ModernPages.h"

namespace picturon {

namespace {

template <class Style> std::unique_ptr<PageStyle> Make(PageStyle::Parts parts) {
    return std::make_unique<Style>(parts);
}

constexpr PageStyleEntry Table[] = {
    {"Classic", Make<ClassicPages>},
    {"Modern", Make<ModernPages>},
};

} // namespace

std::span<const PageStyleEntry> PageStyles() {
    return Table;
}

std::unique_ptr<PageStyle> MakePageStyle(int position, PageStyle::Parts parts) {
    // A position of -1 or 2 is outside the two rows, so it builds Classic rather than reading past
    // the table.
    const bool known = position >= 0 && position < static_cast<int>(std::size(Table));
    return Table[known ? position : 0].Make(parts);
}

int PageStyleIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(Table); ++i)
        if (EqualsIgnoreCase(name, Table[i].Name))
            return static_cast<int>(i);
    return -1;
}

std::string PageStyleChoice() {
    std::vector<std::string> names;
    for (const PageStyleEntry& style : Table)
        names.push_back(style.Name);
    return ChoiceOf(names);
}

} // namespace picturon
