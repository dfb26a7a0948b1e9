/*
 * Tests the help viewer. HelpCtrl reads an RTF manual and a topic outline (.ini) from a folder and
 * drives a HelpView: it lists files, shows topics and the document, and moves the selection.
 * RecordingHelpView stores each of these calls, so a test can check what the page would show. The
 * fixture writes small documents into a temporary folder before each load. Separate tests cover
 * outline parsing, heading rules, incremental find, manual choice, contents links and broken
 * files.
 */
#include "ContentsLinks.h"
#include "Errors.h"
#include "HelpCtrl.h"
#include "RtfFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// The help page as the rules drive it: the selection lives here, as in the text field.
struct RecordingHelpView : HelpView {
    std::vector<std::string> files;
    std::size_t file = 0;
    std::vector<Topic> topics;
    // Starts at 99 so that a topic index of 0 shows SelectTopic was really called.
    std::size_t topic = 99;
    std::u16string text;
    TextRange selection;
    bool scrolled = false;

    void ShowHelpFiles(const std::vector<std::string>& names) override { files = names; }
    void SelectHelpFile(std::size_t index) override { file = index; }
    void ShowTopics(const std::vector<Topic>& shown) override { topics = shown; }
    void SelectTopic(std::size_t index) override { topic = index; }
    // Each new document drops the old selection, just as a text field does when its text is
    // replaced.
    void ShowDocument(const StyledText& document) override {
        text = document.Text();
        selection = {};
    }
    TextRange Selection() const override { return selection; }
    // Stores both the range and the scroll request, so a test can check that a jump brings the
    // heading to the top.
    void Select(TextRange range, bool scrollToTop) override {
        selection = range;
        scrolled = scrollToTop;
    }
};

// Flattens an outline into title and parent pairs, so a whole tree can be compared in one
// expectation.
std::vector<std::pair<std::string, int>> TitlesAndParents(const TopicOutline& outline) {
    std::vector<std::pair<std::string, int>> shape;
    for (const Topic& topic : outline.Topics)
        shape.emplace_back(topic.Title, topic.Parent);
    return shape;
}

class HelpViewerTest : public testing::Test {
protected:
    // Each call overwrites Doc.rtf with the wrapped body and gives it a one-topic outline named
    // "Topic", then loads it.
    void Open(const std::string& body) {
        WriteFile(dir / "Doc.rtf", Rtf(body));
        WriteFile(dir / "Doc.ini", "Topic\r\n");
        help.LoadHelpFile("Doc");
    }

    TempDir dir;
    RecordingHelpView view;
    Translator texts;
    // Declared last because members are built in declaration order, and HelpCtrl is handed the
    // view, the texts and the folder's path.
    HelpCtrl help{view, texts, dir.Path()};
};

} // namespace

// A line's leading tabs or spaces give its level. Its parent is the nearest earlier line one level
// up, or -1 at the top. In the second case a lone "\r" also ends a line, trailing spaces stay in
// the title, and the final empty line becomes an entry titled "".
TEST(TopicOutlineTest, LevelsMakeChildrenSiblingsAndWalkUp) {
    using Shape = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(TitlesAndParents(ReadTopicOutline("A\r\n\tB\r\n\tC\r\nD\r\n")),
              (Shape{{"A", -1}, {"B", 0}, {"C", 0}, {"D", -1}}));
    EXPECT_EQ(TitlesAndParents(ReadTopicOutline("A\n B\n  C\n  D\n B2 \rE\n\n")),
              (Shape{{"A", -1}, {"B", 0}, {"C", 1}, {"D", 1}, {"B2 ", 0}, {"E", -1}, {"", -1}}));
    // An indented first line is still at the top.
    EXPECT_EQ(TitlesAndParents(ReadTopicOutline("\t\tFirst\nSecond")),
              (Shape{{"First", -1}, {"Second", -1}}));

    // Going from level 1 straight to level 3 is an error. Reading stops there, so A and B are kept
    // and C and D are dropped.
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
        // "Topic" first appears in plain text at 0. The search from position 1 therefore finds the
        // second occurrence, the one that is formatted.
        Open(std::string("Topic in the introduction.\\par {") + c.Format + " Topic}\\par Text");
        help.JumpToTopic("Topic");
        const std::size_t heading = view.text.find(u"Topic", 1);
        // When the formatting does not qualify, the jump falls back to an empty selection at the
        // last occurrence, which here is the same position.
        if (c.Heading)
            EXPECT_EQ(view.selection, (TextRange{heading, 5})) << c.Format;
        else // an empty selection at the last occurrence
            EXPECT_EQ(view.selection, (TextRange{heading, 0})) << c.Format;
        EXPECT_EQ(view.scrolled, true);
    }

    Open("{\\cf1\\b\\ul topic}\\par plain Topic");
    help.JumpToTopic("Topic");
    EXPECT_EQ(view.selection, (TextRange{view.text.find(u"Topic"), 0})); // the case counts
    // A topic that cannot be found collapses the current selection to its start, 3, rather than
    // moving it.
    view.selection = {3, 2};
    help.JumpToTopic("Absent");
    EXPECT_EQ(view.selection, (TextRange{3, 0}));
}

TEST_F(HelpViewerTest, FindGrowsAsTypedStepsBothWaysIgnoringCaseAndGoesRound) {
    using Step = HelpCtrl::FindStep;
    Open("Gallery one. {\\b g\\'c4llery} two. GALLERY three.");
    const std::u16string& text = view.text;
    // The second match is the bold one, whose byte \'c4 is read as U+00C4.
    const std::size_t second = text.find(u"g\u00C4llery"), third = text.find(u"GALLERY");

    // Typing: "ga" and then "gal" stay on the first place; the letters beyond ASCII fold.
    EXPECT_TRUE(help.Find("ga", Step::Typing));
    EXPECT_EQ(view.selection, (TextRange{0, 2}));
    EXPECT_TRUE(help.Find("gal", Step::Typing));
    EXPECT_EQ(view.selection, (TextRange{0, 3}));
    EXPECT_TRUE(help.Find("G\u00E4l", Step::Typing));
    EXPECT_EQ(view.selection, (TextRange{second, 3}));

    // Next and Previous go round the end of the text both ways.
    EXPECT_TRUE(help.Find("gallery", Step::Next));
    EXPECT_EQ(view.selection, (TextRange{third, 7}));
    EXPECT_TRUE(help.Find("gallery", Step::Next));
    EXPECT_EQ(view.selection, (TextRange{0, 7}));
    EXPECT_TRUE(help.Find("gallery", Step::Previous));
    EXPECT_EQ(view.selection, (TextRange{third, 7}));
    EXPECT_TRUE(help.Find("gallery", Step::Previous));
    EXPECT_EQ(view.selection, (TextRange{0, 7}));

    // A text that is nowhere fails and leaves the selection; an empty one does nothing.
    EXPECT_FALSE(help.Find("galleryx", Step::Typing));
    EXPECT_FALSE(help.Find("nowhere", Step::Next));
    EXPECT_EQ(view.selection, (TextRange{0, 7}));
    EXPECT_TRUE(help.Find("", Step::Typing));
    EXPECT_EQ(view.selection, (TextRange{0, 7}));
}

TEST_F(HelpViewerTest, OpensTheManualTheScriptNamesAtItsFirstTopic) {
    WriteFile(dir / "Deutsch.rtf", Rtf("Einleitung\\par {\\cf1\\b\\ul Anfang}\\par Text"));
    WriteFile(dir / "Deutsch.ini", "Anfang\r\n");
    WriteFile(dir / "English.rtf", Rtf("Intro\\par {\\cf1\\b\\ul Start}\\par Text"));
    WriteFile(dir / "English.ini", "Start\r\n");
    help.FillHelpList();
    // The position of a file in the listed names, or the list's size if it is absent.
    const auto at = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(view.files.begin(), view.files.end(), name) -
                                        view.files.begin());
    };
    ASSERT_EQ(view.files.size(), 2u);

    // For each language the script names that manual. FillHelpList and then OpenManual select its
    // file and topic 0, and select its first heading.
    for (const std::string language : {"Deutsch", "English"}) {
        WriteFile(dir / "Script.lng", "[Help]\r\nManual=" + language + "\r\n");
        texts.SetActiveLanguageFile(dir / "Script.lng");
        help.FillHelpList();
        help.OpenManual();
        EXPECT_EQ(view.file, at(language));
        EXPECT_EQ(view.topic, 0u);
        const std::u16string first = language == "Deutsch" ? u"Anfang" : u"Start";
        EXPECT_EQ(view.selection, (TextRange{view.text.find(first), first.size()})) << language;
    }

    // Once a document is open, showing the page again keeps it.
    help.LoadHelpFile("Deutsch");
    help.OpenManual();
    EXPECT_EQ(view.text.substr(0, 10), u"Einleitung");

    // A script that names no listed manual, or none at all, opens the first one.
    WriteFile(dir / "Script.lng", "[Help]\r\nManual=Klingon\r\n");
    EXPECT_EQ(help.ManualName(), view.files.front());
    texts.SetActiveLanguageFile({});
    EXPECT_EQ(help.ManualName(), view.files.front());
}

TEST_F(HelpViewerTest, ContentsLinesBeforeTheFirstHeadingLeadToTheirTopics) {
    // The contents part has "Start" indented with \li and "Detail" with a tab. "Start here"
    // matches no title exactly, and the later plain "Detail" comes after the first heading, so
    // neither of them becomes a link.
    WriteFile(
        dir / "Doc.rtf",
        Rtf("Contents\\par \\li360 Start\\par \\tab Detail\\par Start here\\par "
            "{\\cf1\\b\\ul Start}\\par Text\\par Detail\\par {\\cf1\\b\\ul Detail}\\par More"));
    WriteFile(dir / "Doc.ini", "Start\r\n\tDetail\r\n");
    help.LoadHelpFile("Doc");
    const StyledText& document = help.Document();
    std::vector<std::pair<std::u16string, std::string>> links;
    // Each linked run is paired with its target, which is narrowed one UTF-16 unit at a time; that
    // works for the ASCII targets made here.
    for (const StyledRun& run : document.Runs())
        if (run.Style.Link >= 0) {
            const std::u16string& target = document.Link(run.Style.Link);
            links.emplace_back(document.Text().substr(run.Start, run.Length),
                               std::string(target.begin(), target.end()));
        }
    // Not "Start here", nor the line "Detail" after the first heading.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].first, u"Start");
    EXPECT_EQ(links[1].first, u"Detail");

    // Following a topic link selects that topic in the tree and selects its heading, which is the
    // last "Detail" in the text.
    EXPECT_TRUE(help.FollowLink(links[1].second));
    EXPECT_EQ(view.topic, 1u);
    EXPECT_EQ(view.selection, (TextRange{view.text.rfind(u"Detail"), 6}));
    // A web address and an unknown topic target are both refused, so only the links made from the
    // contents lead anywhere.
    EXPECT_FALSE(help.FollowLink("http://www.morbel.de"));
    EXPECT_FALSE(help.FollowLink(links[1].second + "x"));
}

TEST_F(HelpViewerTest, ListsDocumentsAndShowsABrokenOneAsFarAsItIsSound) {
    WriteFile(dir / "Intro.rtf", Rtf("{\\cf1\\b\\ul Start}\\par Text"));
    WriteFile(dir / "Intro.ini", "Start\r\n\tDetail\r\n\t\t\tToo deep\r\nNever read\r\n");
    WriteFile(dir / "notes.txt", "not a document");
    // A directory named like an RTF file is not listed, so only files count. The page shows the
    // names without their extension.
    std::filesystem::create_directory(dir / "folder.rtf");
    EXPECT_EQ(HelpCtrl::ListHelpFiles(dir.Path()), std::vector<std::string>{"Intro.rtf"});
    EXPECT_TRUE(HelpCtrl::ListHelpFiles(dir / "missing").empty());
    help.FillHelpList();
    EXPECT_EQ(view.files, std::vector<std::string>{"Intro"});

    // The outline's level error is thrown, but only after the topics before it and the document
    // itself have been shown.
    try {
        help.LoadHelpFile("Intro");
        ADD_FAILURE() << "the level error was not raised";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Invalid level (3) for item \"Too deep\"");
    }
    ASSERT_EQ(view.topics.size(), 2u);
    EXPECT_EQ(view.topics[1].Title, "Detail");
    EXPECT_EQ(view.text.substr(0, 5), u"Start"); // the text shows all the same

    // Broken.rtf stops inside a group and Broken.ini does not exist, so one error must name both
    // failures.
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
