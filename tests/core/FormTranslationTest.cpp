/*
 * Tests TranslateForm, which applies the script section named after the window to the window's
 * title and controls, and reports problems through a callback. The fakes record every value they
 * are given. In the shown cases, section and key names match regardless of case, and an empty
 * title is applied but an empty caption is not. A group box caption gets a space on each side, and
 * items, column captions and lines are split at commas. Too few items stop the translation with
 * one message, and changes already made stay.
 */
#include "FormTranslation.h"

#include <gtest/gtest.h>
#include <map>

using namespace picturon;

namespace {

// A control with every part a control can have, recording what it was given.
struct FakeControl : TranslatableControl {
    // Everything after the name is optional: item texts, column captions, whether it is a group
    // box, and whether it has lines.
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
    // -1 means the control has no item list; a list given at construction reports its size.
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
    // Returns pointers into controls, which stay valid only while that vector is not resized.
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
    // The section name is in upper case and one key in lower case, yet both must still match.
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
    // A group box caption is padded with one space on each side.
    EXPECT_EQ(window.controls[0].caption, " Sprache ");
    EXPECT_EQ(window.controls[1].caption, "Hilfe");
    EXPECT_EQ(window.controls[1].hint, "Hilfe zeigen");
    // Three items are given but the control holds two, so only the first two are used; the leading
    // space before Rechts is kept.
    EXPECT_EQ(window.controls[2].items, (std::vector<std::string>{"Links", " Rechts"}));
    EXPECT_EQ(window.controls[3].columns, (std::vector<std::string>{"Name", "Kennung"}));
    // Each comma becomes a line break, and the empty entry becomes an empty line.
    EXPECT_EQ(window.controls[4].text, "* eins\n\n* drei");
    EXPECT_EQ(window.controls[5].caption, "old"); // an empty caption changes nothing
    EXPECT_TRUE(errors.empty());
}

TEST(FormTranslationTest, TooFewEntriesStopTheTranslationWithOneMessage) {
    FakeWindow window;
    window.controls = {FakeControl("btnHelp"), FakeControl("rbxMenuPos", {"Left", "Right"}),
                       FakeControl("btnAbout")};
    // Gives one item for a control that has two, which is the failure being tested.
    const TranslationScript script("[frmMain]\r\nbtnHelp.Caption=Hilfe\r\n"
                                   "rbxMenuPos.Caption=Menü\r\nrbxMenuPos.Items=Links\r\n"
                                   "btnAbout.Caption=Über\r\n");
    std::vector<std::string> errors;
    TranslateForm(window, script, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(errors, std::vector<std::string>{"Error in Translation script!"});
    // The script has no Caption key, so the title keeps its value.
    EXPECT_EQ(window.title, "Picturon");
    EXPECT_EQ(window.controls[0].caption, "Hilfe");
    EXPECT_EQ(window.controls[1].caption, "Menü"); // done before its items failed
    // Items are left unchanged when there are too few entries.
    EXPECT_EQ(window.controls[1].items, (std::vector<std::string>{"Left", "Right"}));
    // The control after the failure is untouched, so the translation stopped there.
    EXPECT_EQ(window.controls[2].caption, "old");

    FakeWindow untouched; // no script at all
    untouched.controls = {FakeControl("btnHelp")};
    // An empty callback is passed, and the empty script must still leave everything as it was.
    TranslateForm(untouched, TranslationScript(""), {});
    EXPECT_EQ(untouched.title, "Picturon");
    EXPECT_EQ(untouched.controls[0].caption, "old");
}
