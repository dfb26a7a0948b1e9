/*
 * Checks how TranslateForm applies a script to a window through the TranslatableWindow and
 * TranslatableControl interfaces. The fakes here record every value they are given. The script
 * section is found from the window's name, and keys are found from control names. Too few list
 * entries end the run with one message to the callback. Two layout helpers are checked as well:
 * gradient colour rows and the boxes of the text and list dialogs.
 */
#include "DialogLayout.h"
#include "FormTranslation.h"
#include "Gradient.h"

#include <gtest/gtest.h>
#include <map>

using namespace picturon;

namespace {

// A control with every part a control can have, recording what it was given.
struct FakeControl : TranslatableControl {
    explicit FakeControl(std::string controlName, std::vector<std::string> itemTexts = {},
                         std::vector<std::string> columnCaptions = {}, bool groupBox = false,
                         bool lines = false)
        : name(std::move(controlName)), group(groupBox), items(std::move(itemTexts)),
          columns(std::move(columnCaptions)), hasLines(lines) {}

    std::string name, caption = "old", hint = "old hint", text = "old text";
    bool group = false;
    std::vector<std::string> items, columns;
    bool hasLines = false;

    std::string Name() const override { return name; }
    bool HasCaption() const override { return true; }
    bool IsGroupBox() const override { return group; }
    void SetCaption(const std::string& value) override { caption = value; }
    bool HasHint() const override { return true; }
    void SetHint(const std::string& value) override { hint = value; }
    // An empty item list reports -1 rather than 0. A non-empty list reports its size, which bounds
    // how many script entries are used.
    int ItemCount() const override { return items.empty() ? -1 : static_cast<int>(items.size()); }
    void SetItemTexts(const std::vector<std::string>& value) override { items = value; }
    bool HasLines() const override { return hasLines; }
    void SetText(const std::string& value) override { text = value; }
    int ColumnCount() const override {
        return columns.empty() ? -1 : static_cast<int>(columns.size());
    }
    void SetColumnCaptions(const std::vector<std::string>& value) override { columns = value; }
};

struct FakeWindow : TranslatableWindow {
    std::string title = "Picturon";
    std::vector<FakeControl> controls;
    std::string Name() const override { return "frmMain"; }
    std::string Title() const override { return title; }
    void SetTitle(const std::string& value) override { title = value; }
    // Returns pointers into the controls vector, so they stay valid only while that vector is not
    // resized. TranslateForm writes through them into the fakes that the test then reads.
    std::vector<TranslatableControl*> Controls() override {
        std::vector<TranslatableControl*> list;
        for (auto& control : controls)
            list.push_back(&control);
        return list;
    }
};

} // namespace

TEST(FormTranslationTest, ScriptValuesReplaceTitleCaptionsHintsItemsLinesAndColumns) {
    FakeWindow window;
    window.controls = {FakeControl("gbxLanguage", {}, {}, true),
                       FakeControl("btnHelp"),
                       FakeControl("rbxMenuPos", {"Left", "Right"}),
                       FakeControl("lvwProjects", {}, {"Name", "ID"}),
                       FakeControl("DankMemo", {}, {}, false, true),
                       FakeControl("lblURL")};
    // FRMMAIN and gbxlanguage.caption differ in case from the window and control names, and still
    // match.
    const TranslationScript script("[FRMMAIN]\r\nCaption=\r\n"
                                   "gbxlanguage.caption=Sprache\r\n"
                                   "btnHelp.Caption=Hilfe\r\nbtnHelp.Hint=Hilfe zeigen\r\n"
                                   "rbxMenuPos.Items=Links, Rechts,Mitte\r\n"
                                   "lvwProjects.Columns.Captions=Name,Kennung\r\n"
                                   "DankMemo.Lines=* eins,,* drei\r\n"
                                   "lblURL.Caption=\r\n");
    std::vector<std::string> errors;
    TranslateForm(window, script, [&](const std::string& e) { errors.push_back(e); });

    EXPECT_EQ(window.title, ""); // a present empty title empties it
    // A group box gets one space on each side of its caption.
    EXPECT_EQ(window.controls[0].caption, " Sprache ");
    EXPECT_EQ(window.controls[1].caption, "Hilfe");
    EXPECT_EQ(window.controls[1].hint, "Hilfe zeigen");
    // Only as many entries as the control had items are used, and the blank before Rechts stays.
    EXPECT_EQ(window.controls[2].items, (std::vector<std::string>{"Links", " Rechts"}));
    EXPECT_EQ(window.controls[3].columns, (std::vector<std::string>{"Name", "Kennung"}));
    // Lines split on every comma, and each empty entry becomes an empty line.
    EXPECT_EQ(window.controls[4].text, "* eins\n\n* drei");
    EXPECT_EQ(window.controls[5].caption, "old"); // an empty caption changes nothing
    EXPECT_TRUE(errors.empty());
}

// A list shorter than the control's items ends the run at that control. Earlier captions and the
// control's own caption stay changed, its items stay as they were, the next control keeps its old
// caption, and one message is reported.
TEST(FormTranslationTest, TooFewEntriesStopTheTranslationWithOneMessage) {
    FakeWindow window;
    window.controls = {FakeControl("btnHelp"), FakeControl("rbxMenuPos", {"Left", "Right"}),
                       FakeControl("btnAbout")};
    const TranslationScript script("[frmMain]\r\nbtnHelp.Caption=Hilfe\r\n"
                                   "rbxMenuPos.Caption=Menü\r\nrbxMenuPos.Items=Links\r\n"
                                   "btnAbout.Caption=Über\r\n");
    std::vector<std::string> errors;
    TranslateForm(window, script, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(errors, std::vector<std::string>{"Error in Translation script!"});
    EXPECT_EQ(window.title, "Picturon");
    EXPECT_EQ(window.controls[0].caption, "Hilfe");
    EXPECT_EQ(window.controls[1].caption, "Menü"); // done before its items failed
    EXPECT_EQ(window.controls[1].items, (std::vector<std::string>{"Left", "Right"}));
    EXPECT_EQ(window.controls[2].caption, "old");

    FakeWindow untouched; // no script at all
    untouched.controls = {FakeControl("btnHelp")};
    // An empty std::function is passed, and calling it would throw. So this also shows that a
    // missing script reports nothing.
    TranslateForm(untouched, TranslationScript(""), {});
    EXPECT_EQ(untouched.title, "Picturon");
    EXPECT_EQ(untouched.controls[0].caption, "old");
}

// The expected rows fit start + (end − start) × i / count, so the end colour itself is never
// reached. Row 99 of 100 is 255 × 99 / 100 = 252.45, which becomes 252, or FC.
TEST(GradientTest, RowsRunFromTheStartColourOneStepShortOfTheEnd) {
    const auto rows = GradientRows(0x000000, 0xFFFFFF, 100);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], 0x000000);
    EXPECT_EQ(rows[50], 0x808080); // 127.5 rounds to the even 128
    EXPECT_EQ(rows[99], 0xFCFCFC);
    // Red in the low byte; system colours stand for yellow and fuchsia.
    const auto defaults = GradientRows(-16777201, -16777211, 2);
    EXPECT_EQ(defaults[0], 0x00FFFF);
    EXPECT_EQ(defaults[1], 0x8080FF); // half way: red 255, green and blue 127.5 → 128
    // Zero rows give an empty list.
    EXPECT_TRUE(GradientRows(0, 0, 0).empty());
}

// Ok sits 10 pixels left of the window's centre and Cancel 10 pixels right of it. For width 300
// that is 150 − 75 − 10 = 65 and 160. The wider label widens the window to 422, which gives 126
// and 221.
TEST(DialogLayoutTest, TheTextDialogGrowsWithAWideLabel) {
    const auto narrow = LayOutInputDialog({10, 8, 200, 15}, 21, 75, 25, 75, 25);
    EXPECT_EQ(narrow.WindowWidth, 300);
    EXPECT_EQ(narrow.Edit, (Box{10, 43, 270, 21}));
    EXPECT_EQ(narrow.Ok, (Box{65, 84, 75, 25}));
    EXPECT_EQ(narrow.Cancel, (Box{160, 84, 75, 25}));
    EXPECT_EQ(narrow.WindowHeight, 143);

    const auto wide = LayOutInputDialog({10, 8, 400, 15}, 21, 75, 25, 80, 25);
    EXPECT_EQ(wide.WindowWidth, 422);
    EXPECT_EQ(wide.Edit.Width, 397);
    EXPECT_EQ(wide.Ok.Left, 211 - 75 - 10);
    EXPECT_EQ(wide.Cancel.Left, 221);
}

// Unlike the text dialog, the window stays 300 wide, and the 400-wide label is narrowed to 270.
// The single Ok button's left edge is 150 − 37 − 5: half the window, less half its width, less 5.
TEST(DialogLayoutTest, TheListDialogWrapsAWideLabel) {
    const auto d = LayOutListDialog({10, 8, 400, 30}, 75, 25);
    EXPECT_EQ(d.WindowWidth, 300);
    EXPECT_EQ(d.Label, (Box{10, 8, 270, 30}));
    EXPECT_EQ(d.List, (Box{10, 58, 270, 80}));
    EXPECT_EQ(d.Ok, (Box{150 - 37 - 5, 158, 75, 25}));
    EXPECT_EQ(d.WindowHeight, 218);
}
