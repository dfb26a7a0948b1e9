/*
 * Builds a thumbnail cell's accessible name from three translated patterns that CellWords reads
 * once, so many cells can be named without rereading the script.
 */
#include "CellName.h"

#include "MessageFormat.h"

namespace picturon {

CellWords::CellWords(const Translator& texts)
    : Picture(texts.LangText("Messages", "Picture %d: %s")),
      Untitled(texts.LangText("Messages", "Picture %d")),
      Empty(texts.LangText("Messages", "Empty cell %d")) {}

std::string CellName(const CellWords& words, int cell, bool holdsPicture,
                     const std::string& title) {
    const std::string number = std::to_string(cell);
    // An empty cell's name ignores the title.
    if (!holdsPicture)
        return FormatText(words.Empty, {number});
    if (title.empty())
        return FormatText(words.Untitled, {number});
    return FormatText(words.Picture, {number, title});
}

} // namespace picturon
