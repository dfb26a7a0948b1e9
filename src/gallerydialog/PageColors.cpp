/*
 * Supplies the Colors page with its colours, presets and each shape's caption key, and measures
 * how well the pages' text reads on the four text regions. TextContrasts resolves each region's
 * colour and picks the text colour the page style writes; ContrastFigure and ContrastWarning put
 * those ratios into the script's words, both rounding down through Ratio.
 */
#include "PageColors.h"

#include "ColorContrast.h"
#include "Colors.h"
#include "MessageFormat.h"
#include "PageStyles.h"
#include "SystemColors.h"

#include <cmath>
#include <cstdio>

namespace picturon {

namespace {

// 0x00BBGGRR from "#rrggbb" parts.
constexpr std::int32_t Plain(int r, int g, int b) {
    // Red sits in the low byte: Plain(0xd7, 0xe3, 0xef) gives 0x00EFE3D7.
    return r | g << 8 | b << 16;
}

// In the order of the shapes: title bar, menu, picture area, bottom bar, page background.
constexpr ColorPreset Presets[] = {
    {"Light",
     {Plain(0xd7, 0xe3, 0xef), Plain(0xee, 0xf2, 0xf6), Plain(0xff, 0xff, 0xff),
      Plain(0xd7, 0xe3, 0xef), Plain(0xf5, 0xf6, 0xf8)}},
    {"Dark",
     {Plain(0x1f, 0x29, 0x33), Plain(0x32, 0x3f, 0x4b), Plain(0x18, 0x1e, 0x25),
      Plain(0x1f, 0x29, 0x33), Plain(0x10, 0x13, 0x17)}},
    {"Classic", {clWindow, clWindow, clWindow, clWindow, clWindow}},
};

// Rounded down, so a ratio just below the readable one never shows as that one.
std::string Ratio(double ratio) {
    char text[16];
    // Flooring to tenths: 4.49 becomes 44.9, floors to 44 and prints "4.4", not the "4.5" that
    // %.1f alone would round to.
    std::snprintf(text, sizeof text, "%.1f", std::floor(ratio * 10) / 10);
    return text;
}

} // namespace

PageColors ColorsOf(const GallerySettings& s) {
    return {s.TopColor, s.LeftColor, s.CenterColor, s.BottomColor, s.BackgroundColor};
}

std::span<const ColorPreset> ColorPresets() {
    return Presets;
}

const char* ColorRole(ColorShape shape) {
    switch (shape) {
    case ColorShape::Top:
        return "Title bar";
    case ColorShape::Left:
        return "Page links and small pictures";
    case ColorShape::Center:
        return "Picture area";
    case ColorShape::Bottom:
        return "Bottom bar";
    case ColorShape::Background:
        return "Page background";
    }
    // Reached only for a value outside the five enumerators.
    return "";
}

bool TextContrast::Readable() const {
    return Ratio >= ReadableContrast;
}

std::vector<TextContrast> TextContrasts(const PageColors& colors, int pageStyle) {
    // Any other style index counts as classic and gets black text.
    const bool modern = pageStyle == PageStyleIndex("Modern");
    std::vector<TextContrast> contrasts;
    for (const ColorShape region :
         {ColorShape::Top, ColorShape::Left, ColorShape::Center, ColorShape::Bottom}) {
        // ResolveColor turns the stored colour value into RGB before the ratio is taken.
        const Rgb background = ResolveColor(colors[ShapeIndex(region)]);
        const Rgb text = modern ? TextColorOn(background) : Rgb{0, 0, 0};
        contrasts.push_back({region, text, ContrastRatio(text, background)});
    }
    return contrasts;
}

std::string ContrastFigure(const TextContrast& contrast, const Translator& texts) {
    return FormatText(texts.LangText("Messages", "Text %s : 1"), {Ratio(contrast.Ratio)});
}

std::string ContrastWarning(const std::vector<TextContrast>& contrasts, const Translator& texts) {
    const struct {
        Rgb Text;
        const char* Pattern;
    } sentences[] = {
        {{0, 0, 0},
         "The black text is hard to read on: %s. It reads well from 4.5 : 1 on; choose lighter "
         "colors there."},
        {{255, 255, 255},
         "The white text is hard to read on: %s. It reads well from 4.5 : 1 on; choose darker "
         "colors there."},
    };
    std::string warning;
    // One pass per text colour, so black and white regions never share a sentence; a region is
    // listed only when its ratio is below the readable one and its text has the sentence's colour.
    for (const auto& sentence : sentences) {
        std::string regions;
        for (const TextContrast& contrast : contrasts) {
            if (contrast.Readable() || !(contrast.Text == sentence.Text))
                continue;
            if (!regions.empty())
                regions += ", ";
            regions += FormatText(
                texts.LangText("Messages", "%s (%s : 1)"),
                {texts.LangText("Captions", ColorRole(contrast.Region)), Ratio(contrast.Ratio)});
        }
        if (regions.empty())
            continue;
        // A newline goes in only when an earlier sentence was written; with black text unreadable
        // on two regions, only the first sentence appears, e.g. "Title bar (3.2 : 1), Picture area
        // (2.9 : 1)" in English.
        if (!warning.empty())
            warning += "\n";
        warning += FormatText(texts.LangText("Messages", sentence.Pattern), {regions});
    }
    return warning;
}

} // namespace picturon
