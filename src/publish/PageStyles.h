#pragma once

#include "PageStyle.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace picturon {

// The page styles a gallery can choose ("Page style" of its settings), by position: a new
// style is a class of its own and a row here.
struct PageStyleEntry {
    const char* Name;
    std::unique_ptr<PageStyle> (*Make)(PageStyle::Parts parts);
};

std::span<const PageStyleEntry> PageStyles();
// The style at a position; the first (classic) for a position outside the table.
std::unique_ptr<PageStyle> MakePageStyle(int position, PageStyle::Parts parts);
// The position of a name, letter case ignored; -1 for none.
int PageStyleIndex(std::string_view name);
// The names as a choice for messages: "Classic or Modern".
std::string PageStyleChoice();

} // namespace picturon
