#pragma once

#include "Bitmap.h"
#include "GalleryDialogView.h"
#include "TranslationScript.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace picturon {

// The five colours of the Colors page, indexed by their shape.
using PageColors = std::array<std::int32_t, 5>;

inline constexpr std::size_t ShapeIndex(ColorShape shape) {
    return static_cast<std::size_t>(shape);
}

PageColors ColorsOf(const GallerySettings& settings);

// A set of colours chosen at once from the Colors page.
struct ColorPreset {
    const char* Name; // the English caption of its button
    PageColors Colors;
};

// Light, Dark and Classic (the colours of a gallery that never chose any).
std::span<const ColorPreset> ColorPresets();

// What a shape's colour colours on the pages, as a key of the script's "Captions"
// section (English, so also the text where no script has it).
const char* ColorRole(ColorShape shape);

// The text written on one region of the pages, against the region's colour.
struct TextContrast {
    ColorShape Region;
    Rgb Text;     // black or white
    double Ratio; // 1 to 21
    bool Readable() const;
};

// The regions that carry text (all but the page background), in the order of the shapes.
// Classic pages write black text everywhere; modern pages black or white, whichever
// reads better on the region.
std::vector<TextContrast> TextContrasts(const PageColors& colors, int pageStyle);

// "Text 12.6 : 1", in the script's words.
std::string ContrastFigure(const TextContrast& contrast, const Translator& texts);

// Which texts are hard to read and what makes them readable, in plain words: a sentence
// for the black texts, one for the white; empty when every text reads well.
std::string ContrastWarning(const std::vector<TextContrast>& contrasts, const Translator& texts);

} // namespace picturon
