// The site address: the absolute addresses it gives the pages and the sitemap, and
// nothing at all without it.
#include "SiteAddress.h"

#include "CreateRun.h"
#include "GallerySettingKeys.h"
#include "OutputManifest.h"
#include "PublishHarness.h"

#include <gtest/gtest.h>
#include <map>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// Test fixture for a gallery in two languages with two pictures. Each Publish call builds into its
// own subfolder, so two runs can be compared file by file.
class SiteAddressTest : public testing::Test, public PublishHarness {
protected:
    // Both language names are set so that pages are made in both languages. The sitemap test
    // relies on this, expecting index2.html and pageB2.html beside index.html and pageA2.html.
    SiteAddressTest() {
        settings.Language1 = "English";
        settings.Language2 = "Deutsch";
        AddPicture(1, 64, 48);
        AddPicture(13, 64, 48);
        texts.WriteString("Pic1", "Title1", "Harbour");
    }

    // Every file the run wrote, by its path in the target folder.
    std::map<std::string, std::string> Publish(const std::string& folder) {
        settings.TargetDirectory = (dir / folder).string();
        // Run returns the problems it found, and empty means success. This uses EXPECT rather than
        // ASSERT because gtest allows ASSERT only in functions that return void.
        EXPECT_TRUE(CreateRun({Inputs(2), {}, {}, dir / "home"}).Run().empty());
        std::map<std::string, std::string> files;
        // Keys are relative generic paths with forward slashes, such as "page1/Image1_org.jpg", so
        // lookups like at("index.html") work the same on every platform.
        for (const auto& entry : fs::recursive_directory_iterator(dir / folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), dir / folder).generic_string()] =
                    fixtures::ReadBytes(entry.path());
        return files;
    }

    // Each search starts again from the front, so an occurrence formed by an earlier erase is
    // removed too. For example, "aabb" without "ab" becomes "ab" and then "".
    static std::string Without(std::string text, const std::string& part) {
        for (std::size_t at; (at = text.find(part)) != std::string::npos;)
            text.erase(at, part.size());
        return text;
    }
    static bool Holds(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

} // namespace

// Only http and https addresses are taken. The empty string, meaning no address, is taken too, as
// are surrounding spaces and mixed case. A missing host, whitespace, quotes, angle brackets, a
// backslash, a query or a fragment is refused.
TEST(SiteAddressRules, OnlyAnHttpAddressThatCannotLeaveAnAttributeIsTaken) {
    for (const char* good :
         {"https://example.org", "http://example.org/trip/", "HTTPS://Example.org/a&b/",
          "https://例え.jp/旅", "  https://example.org/  ", ""})
        EXPECT_EQ(SettingValueProblem("Gallery", "Site address", good), std::nullopt) << good;
    for (const char* bad :
         {"example.org", "ftp://example.org/", "javascript:alert(1)", "https://", "https:///trip",
          "https://exa mple.org", "https://example.org/\"><script>", "https://example.org/'",
          "https://example.org/<b>", "https://example.org/a\\b", "https://example.org/?page=1",
          "https://example.org/#top", "https://example.org/a\tb"}) {
        // Every refusal names the section and the key, in the form the check below relies on.
        const auto problem = SettingValueProblem("Gallery", "Site address", bad);
        ASSERT_TRUE(problem) << bad;
        EXPECT_TRUE(problem->starts_with("Gallery \"Site address\" takes")) << *problem;
    }
    // A create refuses it too, whichever way it came in.
    GallerySettings s;
    // FirstSettingProblem checks the whole settings struct, so a bad address is caught there too
    // and not only by the per-key check.
    s.SiteAddress = "example.org";
    EXPECT_TRUE(FirstSettingProblem(s));

    // SiteFileAddress joins the address and the file with exactly one slash, whether or not the
    // address already ends in one.
    EXPECT_EQ(SiteFileAddress("https://example.org", "index.html"),
              "https://example.org/index.html");
    EXPECT_EQ(SiteFileAddress("https://example.org/trip/", "page1/Image1_org.jpg"),
              "https://example.org/trip/page1/Image1_org.jpg");
}

// The same ini is written twice. The first write, with default settings, must leave the key absent
// rather than empty; the second must round-trip the address.
TEST(SiteAddressRules, WrittenOnlyOnceGiven) {
    TMegaIni ini;
    SessionPasswordStore passwords;
    GallerySettings s;
    WriteGallerySettings(ini, s, passwords, "");
    EXPECT_EQ(ini.ReadString("Gallery", "Site address", "absent"), "absent");
    s.SiteAddress = "https://example.org/";
    WriteGallerySettings(ini, s, passwords, "");
    EXPECT_EQ(ReadGallerySettings(ini, passwords, "").SiteAddress, "https://example.org/");
}

TEST_F(SiteAddressTest, ModernPagesLinkAbsolutelyAndOtherwiseStayAsTheyWere) {
    settings.PageStyle = 1;
    const auto relative = Publish("plain");
    for (const auto& [file, bytes] : relative) {
        EXPECT_FALSE(Holds(bytes, "og:url")) << file;
        EXPECT_FALSE(Holds(bytes, "canonical")) << file;
        // Search engines reject relative language alternates: none without the address.
        EXPECT_FALSE(Holds(bytes, "rel=\"alternate\"")) << file;
    }
    EXPECT_FALSE(relative.count(SitemapFileName));

    // The "&" in the address checks attribute escaping: every published use must read "&amp;", as
    // the site string below expects.
    settings.SiteAddress = "https://example.org/trip&more/";
    const auto absolute = Publish("addressed");
    const std::string& index = absolute.at("index.html");
    const std::string site = "https://example.org/trip&amp;more/";
    EXPECT_TRUE(Holds(index, "<meta property=\"og:url\" content=\"" + site + "index.html\">"));
    EXPECT_TRUE(Holds(index, "<link rel=\"canonical\" href=\"" + site + "index.html\">"));
    EXPECT_TRUE(
        Holds(index, "<meta property=\"og:image\" content=\"" + site + "page1/Image1_org.jpg\">"));
    EXPECT_TRUE(
        Holds(index, "<meta name=\"twitter:image\" content=\"" + site + "page1/Image1_org.jpg\">"));
    // The second language's page links to the first language's page as its "en" alternate.
    EXPECT_TRUE(Holds(absolute.at("pageB2.html"),
                      "<link rel=\"alternate\" hreflang=\"en\" href=\"" + site + "pageA2.html\">"));
    // Links within the site stay relative, so it still opens from disk.
    EXPECT_TRUE(Holds(index, "href=\"gallery.css\""));

    // Apart from the address and the lines only it brings, every file is the same.
    EXPECT_EQ(absolute.size(), relative.size() + 1);
    for (const auto& [file, bytes] : relative) {
        ASSERT_TRUE(absolute.count(file)) << file;
        std::string shown = absolute.at(file);
        for (const char* added :
             {"<meta property=\"og:url\" content=\"", "<link rel=\"canonical\" href=\"",
              "<link rel=\"alternate\" hreflang="}) {
            // Each added tag is cut through the end of its line, newline included, so each must
            // stand on a line of its own. og:image and twitter:image are not cut. With the address
            // removed they must equal the plain run, so there they carry the relative path.
            for (std::size_t at; (at = shown.find(added)) != std::string::npos;)
                shown.erase(at, shown.find('\n', at) + 1 - at);
        }
        // The manifest gains one line naming the sitemap. That line is the one extra file counted
        // above.
        if (file == OutputManifestName) // it lists the sitemap too
            shown = Without(shown, std::string(SitemapFileName) + "\n");
        // The address is removed in its escaped form, since that form is how it appears in the
        // pages.
        EXPECT_EQ(Without(shown, site), bytes) << file;
    }
}

// The address has no trailing slash here, yet every loc gets one before the file name. Each page
// of each language is listed once, with both languages as alternates.
TEST_F(SiteAddressTest, TheSitemapListsEveryPublishedPageWithItsLanguages) {
    settings.SiteAddress = "https://example.org/trip";
    auto files = Publish("site");
    EXPECT_EQ(files.at(SitemapFileName),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
              "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">\n"
              "<url><loc>https://example.org/trip/index.html</loc>"
              "<xhtml:link rel=\"alternate\" hreflang=\"en\" "
              "href=\"https://example.org/trip/index.html\"/>"
              "<xhtml:link rel=\"alternate\" hreflang=\"de\" "
              "href=\"https://example.org/trip/index2.html\"/></url>\n"
              "<url><loc>https://example.org/trip/index2.html</loc>"
              "<xhtml:link rel=\"alternate\" hreflang=\"en\" "
              "href=\"https://example.org/trip/index.html\"/>"
              "<xhtml:link rel=\"alternate\" hreflang=\"de\" "
              "href=\"https://example.org/trip/index2.html\"/></url>\n"
              "<url><loc>https://example.org/trip/pageA2.html</loc>"
              "<xhtml:link rel=\"alternate\" hreflang=\"en\" "
              "href=\"https://example.org/trip/pageA2.html\"/>"
              "<xhtml:link rel=\"alternate\" hreflang=\"de\" "
              "href=\"https://example.org/trip/pageB2.html\"/></url>\n"
              "<url><loc>https://example.org/trip/pageB2.html</loc>"
              "<xhtml:link rel=\"alternate\" hreflang=\"en\" "
              "href=\"https://example.org/trip/pageA2.html\"/>"
              "<xhtml:link rel=\"alternate\" hreflang=\"de\" "
              "href=\"https://example.org/trip/pageB2.html\"/></url>\n"
              "</urlset>\n");
    // Classic pages have no sharing tags: they stay as they were, the sitemap comes beside.
    EXPECT_FALSE(Holds(files.at("index.html"), "example.org"));

    // One language published: its pages alone, without alternates. Dropping the address
    // takes the sitemap away again.
    settings.UseLanguage = 1;
    // This publishes into the same folder again, so the sitemap read here is the one this run
    // wrote.
    files = Publish("site");
    EXPECT_EQ(files.at(SitemapFileName),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
              "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">\n"
              "<url><loc>https://example.org/trip/index.html</loc></url>\n"
              "<url><loc>https://example.org/trip/pageA2.html</loc></url>\n"
              "</urlset>\n");
    // The folder still holds the earlier sitemap, so this passes only if a run without an address
    // removes it rather than merely not writing it.
    settings.SiteAddress.clear();
    EXPECT_FALSE(Publish("site").count(SitemapFileName));
}
