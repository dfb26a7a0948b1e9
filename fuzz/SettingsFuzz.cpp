// libFuzzer target for the settings document: any stored text must read without a crash,
// store back to the same lines, and lose nothing of itself but its line breaks.
#include "FakeFormWindow.h"
#include "MegaIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace picturon;

namespace {

// The text without its line breaks, which is all a document can keep of it.
std::string WithoutLineBreaks(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != '\r' && c != '\n')
            kept += c;
    return kept;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines)
        joined += line;
    return joined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TMegaIni document;
    document.LoadFromStream(bytes);
    if (Joined(document.Lines()) != WithoutLineBreaks(bytes))
        std::abort();
    TMegaIni stored;
    stored.LoadFromStream(document.SaveToString());
    if (stored.Lines() != document.Lines())
        std::abort();

    for (const char* section : {"Gallery", "FTP", "Pic1", "Window", "General"}) {
        document.ReadString(section, "Title1", "default");
        document.ReadInteger(section, "LastPage", 1);
        document.ReadBool(section, "Maximized", false);
        document.ReadStrings(section, "Description1");
    }
    FakeWindow window;
    document.LoadFormState("Window", window);
    const std::string picture = TMegaIni::DecodeBinaryText(document.ReadString("Pic1", "Pic", ""));
    if (TMegaIni::DecodeBinaryText(TMegaIni::EncodeBinaryText(picture)) != picture)
        std::abort();

    document.WriteString("Gallery", "Title1", "new title");
    document.WriteStrings("Pic1", "Description1", {"one line", "two, \"quoted\""});
    document.DeleteKey("Pic1", "Pic");
    document.EraseSection("FTP");
    document.SaveFormState("Window", window);
    return 0;
}
