/*
 * Checks the help documents and language scripts shipped in the source tree. For each listed
 * manual it reads the RTF and its outline, requires a real heading for every topic, and requires
 * that linking the contents reaches every topic once and in order. A second test requires each
 * script to name the manual of its own language.
 */
#include "ContentsLinks.h"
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
    // Sorted, because the comparison should not depend on the order the folder is listed in.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Picturon-Deutsch.rtf", "Picturon.rtf"}));
    for (const std::string& file : files) {
        const std::string name = FileNameNoExt(file);
        const StyledText document = ReadRtfFile(folder / file);
        const TopicOutline outline = ReadTopicOutlineFile(folder / (name + ".ini"));
        EXPECT_EQ(outline.Error, "") << name;
        // At least ten topics, so an outline that was read as nearly empty cannot pass.
        EXPECT_GE(outline.Topics.size(), 10u) << name;
        for (const Topic& topic : outline.Topics) {
            const auto place = FindTopicHeading(document, Utf8ToUtf16(topic.Title));
            // A place alone is not enough: IsHeading separates a formatted heading from a plain
            // occurrence of the title.
            EXPECT_TRUE(place && place->IsHeading) << name << ": " << topic.Title;
        }

        // Each line of the contents leads to its topic.
        StyledText linked = document;
        // Links are added to a copy, so the document read from the file stays unlinked.
        LinkContentsEntries(linked, outline.Topics);
        std::vector<std::size_t> reached;
        // LinkedTopic maps a link target back to a topic index. The indices collected must read 0,
        // 1, 2, … with exactly one per topic.
        for (const StyledRun& run : linked.Runs())
            if (run.Style.Link >= 0)
                if (const auto topic = LinkedTopic(std::string(linked.Link(run.Style.Link).begin(),
                                                               linked.Link(run.Style.Link).end())))
                    reached.push_back(*topic);
        EXPECT_EQ(reached.size(), outline.Topics.size()) << name;
        for (std::size_t i = 0; i < reached.size(); ++i)
            EXPECT_EQ(reached[i], i) << name;
    }
}

// Each shipped script opens the manual in its own language.
TEST(ShippedHelpTest, EachScriptNamesTheManualOfItsLanguage) {
    const std::filesystem::path resources = PICTURON_SOURCE_DIR "/resources";
    for (const auto& [script, manual] :
         {std::pair{"English.lng", "Picturon"}, std::pair{"German.lng", "Picturon-Deutsch"}}) {
        Translator texts;
        texts.SetActiveLanguageFile(resources / "LScripts" / script);
        // An empty default, so a script without the entry fails the comparison instead of matching
        // by chance.
        EXPECT_EQ(texts.ReadText("Help", "Manual", ""), manual) << script;
    }
}
