#include "Errors.h"
#include "FakePrompter.h"
#include "HelpCtrl.h"
#include "RtfFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// The help page as the rules drive it: the selection lives here, as in the text field.
struct RecordingHelpView : HelpView {
    std::vector<std::string> files;
    std::vector<Topic> topics;
    std::u16string text;
    TextRange selection;
    bool scrolled = false;

    void ShowHelpFiles(const std::vector<std::string>& names) override { files = names; }
    void ShowTopics(const std::vector<Topic>& shown) override { topics = shown; }
    void ShowDocument(const StyledText& document) override {
        text = document.Text();
        selection = {};
    }
    TextRange Selection() const override { return selection; }
    void Select(TextRange range, bool scrollToTop) override {
        selection = range;
        scrolled = scrollToTop;
    }
};

std::vector<std::pair<std::string, int>> TitlesAndParents(const TopicOutline& outline) {
    std::vector<std::pair<std::string, int>> shape;
    for (const Topic& topic : outline.Topics)
        shape.emplace_back(topic.Title, topic.Parent);
    return shape;
}

class HelpViewerTest : public testing::Test {
protected:
    void Open(const std::string& body) {
        WriteFile(dir / "Doc.rtf", Rtf(body));
        WriteFile(dir / "Doc.ini", "Topic\r\n");
        help.LoadHelpFile("Doc");
    }

    TempDir dir;
    RecordingHelpView view;
    FakePrompter ask;
    Translator texts;
    HelpCtrl help{view, ask, texts, dir.Path()};
};

} // namespace

TEST(TopicOutlineTest, LevelsMakeChildrenSiblingsAndWalkUp) {
    using Shape = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(TitlesAndParents(ReadTopicOutline("A\r\n\tB\r\n\tC\r\nD\r\n")),
              (Shape{{"A", -1}, {"B", 0}, {"C", 0}, {"D", -1}}));
    EXPECT_EQ(TitlesAndParents(ReadTopicOutline("A\n B\n  C\n  D\n B2 \rE\n\n")),
              (Shape{{"A", -1}, {"B", 0}, {"C", 1}, {"D", 1}, {"B2 ", 0}, {"E", -1}, {"", -1}}));
    // An indented first line is still at the top.
    EXPECT_EQ(TitlesAndParents(ReadTopicOutline("\t\tFirst\nSecond")),
              (Shape{{"First", -1}, {"Second", -1}}));

    const TopicOutline jump = ReadTopicOutline("A\n\tB\n\t\t\tC\nD\n");
    EXPECT_EQ(jump.Error, "Invalid level (3) for item \"C\"");
    EXPECT_EQ(TitlesAndParents(jump), (Shape{{"A", -1}, {"B", 0}}));
}

TEST_F(HelpViewerTest, OnlyABlueBoldUnderlinedTitleInTheSameCaseIsAHeading) {
    const struct {
        const char* Format;
        bool Heading;
    } cases[] = {
        {"\\cf1\\b\\ul", true},
        {"\\cf1\\b\\ul\\i", false},      // italic
        {"\\cf1\\b\\ul\\strike", false}, // struck out
        {"\\cf2\\b\\ul", false},         // navy
        {"\\cf1\\b", false},             // not underlined
        {"\\cf1\\ul", false},            // not bold
    };
    for (const auto& c : cases) {
        Open(std::string("Topic in the introduction.\\par {") + c.Format + " Topic}\\par Text");
        help.JumpToTopic("Topic");
        const std::size_t heading = view.text.find(u"Topic", 1);
        if (c.Heading)
            EXPECT_EQ(view.selection, (TextRange{heading, 5})) << c.Format;
        else // an empty selection at the last occurrence
            EXPECT_EQ(view.selection, (TextRange{heading, 0})) << c.Format;
        EXPECT_EQ(view.scrolled, true);
    }

    Open("{\\cf1\\b\\ul topic}\\par plain Topic");
    help.JumpToTopic("Topic");
    EXPECT_EQ(view.selection, (TextRange{view.text.find(u"Topic"), 0})); // the case counts
    view.selection = {3, 2};
    help.JumpToTopic("Absent");
    EXPECT_EQ(view.selection, (TextRange{3, 0}));
}

TEST_F(HelpViewerTest, FindIgnoresCaseGoesOnAfterTheLastFindAndWrapsAtTheEnd) {
    Open("Gallery one. {\\b g\\'c4llery} two. GALLERY three.");
    const std::u16string& text = view.text;
    help.FindInHelpText("gallery");
    EXPECT_EQ(view.selection, (TextRange{0, 7}));
    help.RepeatFind(); // F3
    EXPECT_EQ(view.selection, (TextRange{text.find(u"GALLERY"), 7}));
    EXPECT_TRUE(ask.asked.empty());
    help.FindInHelpText("gallery");
    EXPECT_EQ(view.selection, (TextRange{0, 7}));
    EXPECT_EQ(ask.asked,
              std::vector<std::string>{
                  "inform: The end of the text was reached. The search goes on from the top."});
    help.FindInHelpText("GÄLLERY"); // letters beyond ASCII fold too
    EXPECT_EQ(view.selection, (TextRange{text.find(u"gÄllery"), 7}));

    ask.asked.clear();
    help.FindInHelpText("nowhere");
    EXPECT_EQ(view.selection, (TextRange{text.find(u"gÄllery"), 7}));
    EXPECT_EQ(ask.asked, std::vector<std::string>{"inform: The text \"nowhere\" was not found."});

    ask.asked.clear();
    ask.inputAnswers = {"", "three"};
    help.FindButton(); // an empty answer does nothing
    EXPECT_EQ(view.selection, (TextRange{text.find(u"gÄllery"), 7}));
    help.FindButton();
    EXPECT_EQ(view.selection, (TextRange{text.find(u"three"), 5}));
    EXPECT_EQ(ask.asked,
              std::vector<std::string>(2, "input: Please enter text (F3 = repeat search):"));
}

TEST_F(HelpViewerTest, ListsDocumentsAndShowsABrokenOneAsFarAsItIsSound) {
    WriteFile(dir / "Intro.rtf", Rtf("{\\cf1\\b\\ul Start}\\par Text"));
    WriteFile(dir / "Intro.ini", "Start\r\n\tDetail\r\n\t\t\tToo deep\r\nNever read\r\n");
    WriteFile(dir / "notes.txt", "not a document");
    std::filesystem::create_directory(dir / "folder.rtf");
    EXPECT_EQ(HelpCtrl::ListHelpFiles(dir.Path()), std::vector<std::string>{"Intro.rtf"});
    EXPECT_TRUE(HelpCtrl::ListHelpFiles(dir / "missing").empty());
    help.FillHelpList();
    EXPECT_EQ(view.files, std::vector<std::string>{"Intro"});

    try {
        help.LoadHelpFile("Intro");
        ADD_FAILURE() << "the level error was not raised";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Invalid level (3) for item \"Too deep\"");
    }
    ASSERT_EQ(view.topics.size(), 2u);
    EXPECT_EQ(view.topics[1].Title, "Detail");
    EXPECT_EQ(view.text.substr(0, 5), u"Start"); // the text shows all the same

    WriteFile(dir / "Broken.rtf", "{\\rtf1 cut off");
    try {
        help.LoadHelpFile("Broken");
        ADD_FAILURE() << "no error for a document without outline and text";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Cannot open file"), std::string::npos) << message;
        EXPECT_NE(message.find("Broken.ini"), std::string::npos) << message;
        EXPECT_NE(message.find("Broken.rtf\": The rich text ends inside a group"),
                  std::string::npos)
            << message;
    }
    EXPECT_TRUE(view.topics.empty());
    EXPECT_TRUE(view.text.empty());
}
