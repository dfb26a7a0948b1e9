#include "FileNames.h"
#include "HelpCtrl.h"
#include "RtfReader.h"
#include "TextEncoding.h"

#include <gtest/gtest.h>

using namespace picturon;

// Every topic of every shipped outline jumps to its heading, so no click in the topic
// tree leads nowhere.
TEST(ShippedHelpTest, EveryTopicOfTheShippedDocumentsFindsItsHeading) {
    const std::filesystem::path folder = PICTURON_SOURCE_DIR "/resources/Help";
    auto files = HelpCtrl::ListHelpFiles(folder);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Picturon-Deutsch.rtf", "Picturon.rtf"}));
    for (const std::string& file : files) {
        const std::string name = FileNameNoExt(file);
        const StyledText document = ReadRtfFile(folder / file);
        const TopicOutline outline = ReadTopicOutlineFile(folder / (name + ".ini"));
        EXPECT_EQ(outline.Error, "") << name;
        EXPECT_GE(outline.Topics.size(), 10u) << name;
        for (const Topic& topic : outline.Topics) {
            const auto place = FindTopicHeading(document, Utf8ToUtf16(topic.Title));
            EXPECT_TRUE(place && place->IsHeading) << name << ": " << topic.Title;
        }
    }
}
