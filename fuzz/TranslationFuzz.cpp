// libFuzzer target for translation scripts: reading one, translating a window and the
// program's messages by its patterns must never crash, hang or leak.
#include "FormTranslation.h"
#include "MessageTranslation.h"
#include "TranslationScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace picturon;

namespace {

// A control with every part a control can have.
class Control : public TranslatableControl {
public:
    // Items_ serves as both item count and column count; zero makes the control a group box
    // instead.
    explicit Control(std::string name, int items) : Name_(std::move(name)), Items_(items) {}
    std::string Name() const override { return Name_; }
    bool HasCaption() const override { return true; }
    bool IsGroupBox() const override { return Items_ == 0; }
    // Captions, hints, lines, items and column captions all append to the one Texts list, in the
    // order the translation sets them.
    void SetCaption(const std::string& caption) override { Texts.push_back(caption); }
    bool HasHint() const override { return true; }
    void SetHint(const std::string& hint) override { Texts.push_back(hint); }
    int ItemCount() const override { return Items_; }
    void SetItemTexts(const std::vector<std::string>& items) override {
        Texts.insert(Texts.end(), items.begin(), items.end());
    }
    bool HasLines() const override { return true; }
    void SetText(const std::string& text) override { Texts.push_back(text); }
    int ColumnCount() const override { return Items_; }
    void SetColumnCaptions(const std::vector<std::string>& captions) override {
        Texts.insert(Texts.end(), captions.begin(), captions.end());
    }
    std::vector<std::string> Texts;

private:
    std::string Name_;
    int Items_;
};

class Window : public TranslatableWindow {
public:
    std::string Name() const override { return "frmMain"; }
    std::string Title() const override { return Title_; }
    void SetTitle(const std::string& title) override { Title_ = title; }
    // The pointers are to members, so they stay valid as long as the window does.
    std::vector<TranslatableControl*> Controls() override { return {&Box_, &List_, &Radio_}; }

private:
    std::string Title_ = "Picturon";
    // The three controls cover a group box with no items, a list with three columns and a choice
    // of two items.
    Control Box_{"gbxImport", 0}, List_{"lvwProjects", 3}, Radio_{"rbxMenuPos", 2};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzed bytes are the whole script; lookups in sections it may lack must still return.
    const TranslationScript script(std::string_view(reinterpret_cast<const char*>(data), size));
    script.Value("Captions", "OK");
    script.Value("Messages", "Are you sure?");
    Window window;
    // The callback gets a text but does nothing with it.
    TranslateForm(window, script, [](const std::string&) {});
    // Every value in the window's section is also split as a list, whatever its key.
    for (const auto& [key, value] : script.Entries("frmMain"))
        SplitScriptList(value);

    // Messages of the program's own shapes, and each pattern filled with itself.
    TranslateMessage(script, "Cannot open file \"/home/me/Trip.gdf\": No such file or directory");
    // An empty message is matched against every pattern too.
    TranslateMessage(script, "");
    // Each pattern and its translation are given as messages, so a pattern meets text of its own
    // shape.
    for (const auto& [pattern, translation] : script.Entries("Errors")) {
        TranslateMessage(script, pattern);
        TranslateMessage(script, translation);
    }
    return 0;
}
