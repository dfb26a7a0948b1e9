#pragma once

#include "TranslationScript.h"

#include <string>

namespace picturon {

// The words a cell's name is made of, in the language of the window.
struct CellWords {
    explicit CellWords(const Translator& texts);
    std::string Picture;  // "Picture %d: %s"
    std::string Untitled; // "Picture %d"
    std::string Empty;    // "Empty cell %d"
};

// What a screen reader calls a thumbnail cell, numbered as the page shows it:
// "Picture 3: Harbour", "Picture 3" for a picture without a language-1 title, or
// "Empty cell 3".
std::string CellName(const CellWords& words, int cell, bool holdsPicture, const std::string& title);

} // namespace picturon
