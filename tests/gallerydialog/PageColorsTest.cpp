/*
 * Tests how page colours are checked for readable text. TextContrasts takes the five page colours
 * and a page style and returns one entry per text-bearing region: the text colour the style uses
 * there and its contrast ratio. ContrastWarning and ContrastFigure turn those entries into
 * sentences and figures through a Translator. The tests cover the shipped presets, single regions
 * at the readability threshold, and the English and German warnings.
 */
#include "PageColors.h"

#include "ColorContrast.h"
#include "Colors.h"
#include "PageStyles.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// Style indices are looked up by name once, when the file's statics are set up, and are shared by
// every test below.
const int Classic = PageStyleIndex("Classic");
const int Modern = PageStyleIndex("Modern");

// One colour for each of the five shapes, so a test changes only the region it is checking and
// every other region keeps this colour.
PageColors AllOf(std::int32_t color) {
    return {color, color, color, color, color};
}

// The same level goes into each of the three bytes, so Grey(0x75) is 0x757575, a neutral grey.
std::int32_t Grey(int level) {
    return level | level << 8 | level << 16;
}

} // namespace

TEST(PageColorsTest, EveryPresetKeepsItsTextReadableWhereItsTextColourAllows) {
    // Exactly three presets; the third must equal the colours a default GallerySettings gives.
    ASSERT_EQ(ColorPresets().size(), 3u);
    EXPECT_EQ(ColorPresets()[2].Colors, ColorsOf(GallerySettings{})); // a gallery's own
    for (const ColorPreset& preset : ColorPresets()) {
        // On Modern pages every preset must pass in every region that carries text.
        for (const TextContrast& text : TextContrasts(preset.Colors, Modern))
            EXPECT_TRUE(text.Readable()) << preset.Name << " " << ColorRole(text.Region);
        // Classic pages write black text: a dark preset cannot be read there, and says so.
        const bool dark = std::string(preset.Name) == "Dark";
        // On Classic pages the verdict flips with the preset: every region passes except in the
        // preset named "Dark", where every region fails.
        for (const TextContrast& text : TextContrasts(preset.Colors, Classic))
            EXPECT_EQ(text.Readable(), !dark) << preset.Name << " " << ColorRole(text.Region);
    }
}

TEST(PageColorsTest, TheTextOfEachRegionIsMeasuredAgainstItsOwnColour) {
    const struct {
        std::int32_t Color;
        int Style;
        Rgb Text;
        double Ratio;
        bool Readable;
    } cases[] = {
        {clWindow, Classic, {0, 0, 0}, 21.0, true}, // the window colour shows white
        {Grey(0), Classic, {0, 0, 0}, 1.0, false},  // black on black
        {Grey(0), Modern, {255, 255, 255}, 21.0, true},
        {Grey(0x75), Classic, {0, 0, 0}, 4.56, true},    // just readable
        {Grey(0x74), Classic, {0, 0, 0}, 4.49, false},   // just not
        {0x0000FF, Modern, {0, 0, 0}, 5.25, true},       // pure red: black reads better than white
        {0xFF0000, Modern, {255, 255, 255}, 8.59, true}, // pure blue: white
    };
    for (const auto& c : cases) {
        // All window colour first, so the top entry checked at the end must keep its ratio of 21.
        PageColors colors = AllOf(clWindow);
        colors[ShapeIndex(ColorShape::Center)] = c.Color;
        const auto contrasts = TextContrasts(colors, c.Style);
        ASSERT_EQ(contrasts.size(), 4u); // the background carries no text
        // Index 2 is the centre, because the entries follow the shape order Top, Left, Center,
        // Bottom.
        const TextContrast& center = contrasts[2];
        EXPECT_EQ(center.Region, ColorShape::Center);
        EXPECT_EQ(center.Text, c.Text) << c.Color;
        // The expected ratios have two decimals, so a tolerance of 0.005 checks them to that
        // precision.
        EXPECT_NEAR(center.Ratio, c.Ratio, 0.005) << c.Color;
        EXPECT_EQ(center.Readable(), c.Readable) << c.Color;
        EXPECT_EQ(contrasts[0].Ratio, 21.0); // the others stay white
    }
}

TEST(PageColorsTest, HardToReadTextsAreNamedWithTheirRegionsAndWhatToChange) {
    const Translator english;
    PageColors colors = AllOf(clWindow);
    // A 0x40 grey title bar under Classic's black text gives 2.0 : 1, well below the 4.5 the
    // warning names.
    colors[ShapeIndex(ColorShape::Top)] = Grey(0x40);
    auto contrasts = TextContrasts(colors, Classic);
    EXPECT_EQ(ContrastWarning(contrasts, english),
              "The black text is hard to read on: Title bar (2.0 : 1). It reads well from 4.5 : 1 "
              "on; choose lighter colors there.");
    // The figure rounds to one decimal and carries no verdict, so the readable title bar and the
    // unreadable one read the same way.
    EXPECT_EQ(ContrastFigure(contrasts[0], english), "Text 2.0 : 1");
    EXPECT_EQ(ContrastFigure(contrasts[1], english), "Text 21.0 : 1");
    // With no region below the threshold, the warning is an empty string rather than a sentence.
    EXPECT_EQ(ContrastWarning(TextContrasts(AllOf(clWindow), Classic), english), "");

    // Several regions in one sentence, in the order of the shapes; white text apart.
    colors[ShapeIndex(ColorShape::Center)] = Grey(0x74);
    contrasts = TextContrasts(colors, Classic);
    // A hand-made white-text entry is appended, so the warning has to group black and white texts
    // into separate sentences, each with its own advice.
    contrasts.push_back({ColorShape::Bottom, {255, 255, 255}, 1.2});
    EXPECT_EQ(ContrastWarning(contrasts, english),
              "The black text is hard to read on: Title bar (2.0 : 1), Picture area (4.4 : 1). It "
              "reads well from 4.5 : 1 on; choose lighter colors there.\n"
              "The white text is hard to read on: Bottom bar (1.2 : 1). It reads well from 4.5 : "
              "1 on; choose darker colors there.");

    Translator german;
    // The German script is read from the source tree, so this test depends on the shipped language
    // file.
    german.SetActiveLanguageFile(PICTURON_SOURCE_DIR "/resources/LScripts/German.lng");
    // Computed again, so the hand-made Bottom entry is gone and the German warning has only the
    // black-text sentence.
    contrasts = TextContrasts(colors, Classic);
    EXPECT_EQ(ContrastWarning(contrasts, german),
              "Der schwarze Text ist schwer zu lesen auf: Titelleiste (2.0 : 1), Bildbereich (4.4 "
              ": 1). Gut lesbar ist er ab 4.5 : 1; wählen Sie dort hellere Farben.");
    EXPECT_EQ(ContrastFigure(contrasts[0], german), "Text 2.0 : 1");
    // Each role name must have a German caption that differs from its English key, so no role
    // falls back untranslated.
    for (const ColorShape shape : {ColorShape::Top, ColorShape::Left, ColorShape::Center,
                                   ColorShape::Bottom, ColorShape::Background})
        EXPECT_NE(german.LangText("Captions", ColorRole(shape)), ColorRole(shape));
}
