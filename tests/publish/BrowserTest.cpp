// The generated pages in a real browser: headless Chromium runs their scripts, and the
// document it ends with shows the first picture with its title and description.
#include "CreateRun.h"
#include "PublishHarness.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// Uses the publish harness's folder, settings, texts and pictures, and adds a way to load a page
// in the headless browser.
class BrowserTest : public testing::Test, public PublishHarness {
protected:
    // The document after the page's scripts ran, as Chromium prints it.
    std::string RenderedDom(const fs::path& page) {
        const std::string command =
            "chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
            "--disable-background-networking --disable-component-update --disable-sync "
            "--user-data-dir=" +
            (dir / "profile").string() + " --dump-dom 'file://" + page.string() + "' 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string dom;
        std::array<char, 4096> buffer;
        std::size_t n;
        // Reads until fread gives 0. If popen failed, the pipe is null and the result is empty,
        // which the test checks first.
        while (pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
            dom.append(buffer.data(), n);
        return dom;
    }
};

} // namespace

TEST_F(BrowserTest, PagesShowTheirFirstPictureWithItsTexts) {
    AddPicture(2, 400, 300);
    AddPicture(14, 300, 400);
    texts.WriteString("Pic2", "Title1", "Tom's <best> \"shot\"");
    texts.WriteStrings("Pic2", "Description1", {"C:\\Fotos", "line two"});
    texts.WriteString("Pic14", "Title2", "Zweite </script> Seite");
    settings.Title1 = "Trip's \"end\"";
    settings.CloseWord1 = "Close 'it'";
    CreateRun({Inputs(2), {}, {}, dir / "home"}).Run();

    const std::string first = RenderedDom(Site() / "index.html");
    ASSERT_FALSE(first.empty()) << "chromium gave no document";
    EXPECT_NE(first.find("<img src=\"page1/Image2.jpg\""), std::string::npos) << first;
    // The title's angle brackets must come out escaped while its quotes stay. The two description
    // lines are joined by spaces, with one trailing space.
    EXPECT_NE(first.find("id=\"derText\">Tom's &lt;best&gt; \"shot\"</center>"), std::string::npos)
        << first;
    EXPECT_NE(first.find("id=\"derSubtext\">C:\\Fotos line two </center>"), std::string::npos)
        << first;

    const std::string second = RenderedDom(Site() / "pageB2.html");
    EXPECT_NE(second.find("<img src=\"page2/Image2.jpg\""), std::string::npos) << second;
    // A closing script tag in a title must reach the page as escaped text.
    EXPECT_NE(second.find(">Zweite &lt;/script&gt; Seite</center>"), std::string::npos) << second;
}
