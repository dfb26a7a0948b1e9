// The line that ends a publish, in both shipped languages.
#include "PublishSummary.h"

#include <gtest/gtest.h>

using namespace picturon;

TEST(PublishSummaryTest, CountsTakeTheirSingularAtOneInEitherLanguage) {
    Translator english;
    Translator german;
    german.SetActiveLanguageFile(PICTURON_SOURCE_DIR "/resources/LScripts/German.lng");
    const struct {
        CreateRun::Made Made;
        int Sent;
        const char *English, *German;
    } cases[] = {
        {{0, 0},
         0,
         "0 pages and 0 pictures made, 0 files sent",
         "0 Seiten und 0 Bilder erstellt, 0 Dateien gesendet"},
        {{1, 1},
         1,
         "1 page and 1 picture made, 1 file sent",
         "1 Seite und 1 Bild erstellt, 1 Datei gesendet"},
        {{12, 2},
         31,
         "12 pages and 2 pictures made, 31 files sent",
         "12 Seiten und 2 Bilder erstellt, 31 Dateien gesendet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PublishSummary(c.Made, c.Sent, english), c.English);
        EXPECT_EQ(PublishSummary(c.Made, c.Sent, german), c.German);
    }
}
