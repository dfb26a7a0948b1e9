#include "CreateRun.h"
#include "FileTree.h"
#include "OrientationTag.h"
#include "OutputManifest.h"
#include "PublishHarness.h"
#include "ZipArchive.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// What a command printed, and whether it ended well.
std::pair<std::string, bool> Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {"", false};
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return {out, pclose(pipe) == 0};
}

std::string Quoted(const fs::path& path) {
    // Appended, not "'" + …: GCC 12 at -O3 warns falsely on that form.
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

// Info-ZIP's test of every entry's checksum, and the names it lists.
void ExpectWhole(const fs::path& zip) {
    const auto [tested, ok] = Run("unzip -t " + Quoted(zip));
    EXPECT_TRUE(ok) << tested;
    EXPECT_NE(tested.find("No errors detected"), std::string::npos) << tested;
}

std::string Entry(const fs::path& zip, const std::string& name) {
    return Run("unzip -p " + Quoted(zip) + " '" + name + "'").first;
}

std::vector<std::string> Names(const fs::path& zip) {
    std::vector<std::string> names;
    std::string listed = Run("unzip -Z1 " + Quoted(zip)).first;
    for (std::size_t start = 0, end; (end = listed.find('\n', start)) != std::string::npos;
         start = end + 1)
        names.push_back(listed.substr(start, end - start));
    return names;
}

} // namespace

TEST(ZipArchiveTest, EntriesComeOutAsAddedWithTheSameBytesEveryTimeAndWithZip64Records) {
    TempDir dir;
    const std::string photo = EncodeJpeg(fixtures::Pattern(64, 48), 90);
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"page1/Image1.jpg", photo}, {"page1/Straße.jpg", "ä\n"}, {"page2/Image12.jpg", ""}};
    // The 32-bit limit lowered so that every size and offset past a few bytes takes the
    // ZIP64 records that a gallery past 4 GiB needs.
    for (const std::uint64_t limit : {ZipArchive::Classic32Limit, std::uint64_t{2}}) {
        SCOPED_TRACE(limit);
        std::string bytes[2];
        for (std::string& written : bytes) {
            ZipArchive zip([&](std::string_view piece) { written += piece; }, limit);
            for (const auto& [name, content] : entries)
                zip.Add(name, content);
            zip.Finish();
            EXPECT_EQ(zip.Written(), written.size());
        }
        EXPECT_EQ(bytes[0], bytes[1]);
        EXPECT_EQ(bytes[0].find("PK\x06\x06") != std::string::npos,
                  limit != ZipArchive::Classic32Limit);
        const fs::path file = dir / ("photos" + std::to_string(limit) + ".zip");
        fixtures::WriteBytes(file, bytes[0]);
        ExpectWhole(file);
        EXPECT_EQ(Names(file), (std::vector<std::string>{"page1/Image1.jpg", "page1/Straße.jpg",
                                                         "page2/Image12.jpg"}));
        for (const auto& [name, content] : entries)
            EXPECT_EQ(Entry(file, name), content) << name;
    }
}

namespace {

// A two-page gallery offering its originals.
class OriginalsDownloadTest : public testing::Test, public PublishHarness {
public:
    OriginalsDownloadTest() {
        for (const int number : {1, 2, 13})
            AddPicture(number, 160 + number, 120, std::nullopt);
        settings.OriginalsDownload = true;
    }

    // Whether the run made the ZIP anew.
    bool Create(bool everything = false) {
        CreateRun::Inputs inputs{Inputs(2), {}, {}, dir / "home"};
        inputs.Everything = everything;
        CreateRun run(std::move(inputs));
        run.Run();
        return run.Counts().Originals;
    }
    fs::path Zip() const { return Site() / OriginalsArchiveName; }
    std::string Page(const std::string& name) { return fixtures::ReadBytes(Site() / name); }
};

} // namespace

TEST_F(OriginalsDownloadTest, TheZipHoldsEveryStoredPhotoAsStoredAndEveryPageLinksIt) {
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style);
        settings.PageStyle = style;
        Create();
        ExpectWhole(Zip());
        EXPECT_EQ(Names(Zip()), (std::vector<std::string>{"page1/Image1.jpg", "page1/Image2.jpg",
                                                          "page2/Image1.jpg"}));
        for (const auto& [number, name] :
             {std::pair{1, "page1/Image1.jpg"}, {2, "page1/Image2.jpg"}, {13, "page2/Image1.jpg"}})
            EXPECT_EQ(Entry(Zip(), name), store.SelectPicture(id, number)->Pic) << name;
        const auto listed = ReadOutputManifest(Site());
        ASSERT_TRUE(listed);
        EXPECT_NE(std::find(listed->begin(), listed->end(), OriginalsArchiveName), listed->end());
        // In the page's language, with the size as a visitor reads it.
        const std::string size = std::to_string((fs::file_size(Zip()) + 999) / 1000) + " KB";
        EXPECT_NE(Page("index.html").find("Download all photos (ZIP, " + size + ")"),
                  std::string::npos);
        EXPECT_NE(Page("index2.html").find("Alle Fotos herunterladen (ZIP, " + size + ")"),
                  std::string::npos);
        EXPECT_NE(Page("pageB2.html").find("href=\"originals.zip\" download"), std::string::npos);
    }

    // Turned off, the archive goes as a deleted picture's files go, and so do the links.
    settings.OriginalsDownload = false;
    Create();
    EXPECT_FALSE(fs::exists(Zip()));
    const auto listed = ReadOutputManifest(Site());
    EXPECT_EQ(std::find(listed->begin(), listed->end(), OriginalsArchiveName), listed->end());
    for (const char* page : {"index.html", "index2.html", "pageA2.html"})
        EXPECT_EQ(Page(page).find("originals.zip"), std::string::npos) << page;
}

TEST_F(OriginalsDownloadTest, TheZipIsMadeAgainOnlyWhenAPhotoOrItsPlaceChanged) {
    EXPECT_TRUE(Create());
    const auto stamp = [&] { return fs::last_write_time(Zip()); };
    const auto made = stamp();
    EXPECT_FALSE(Create()); // not even read
    EXPECT_EQ(stamp(), made);
    // Made anew when asked to, the same bytes leave the file as it was.
    EXPECT_TRUE(Create(true));
    EXPECT_EQ(stamp(), made);

    const std::string turned = JpegWithOrientation(*store.PictureForPage(id, 2), 6);
    db.Execute("UPDATE Pics SET Pic = ? WHERE ProjectId = ? AND Num = 2", {SqlBlob{turned}, id});
    EXPECT_TRUE(Create());
    EXPECT_EQ(Entry(Zip(), "page1/Image2.jpg"), turned);
    store.DeletePicture(id, 1);
    EXPECT_TRUE(Create());
    ExpectWhole(Zip());
    EXPECT_EQ(Names(Zip()), (std::vector<std::string>{"page1/Image2.jpg", "page2/Image1.jpg"}));
    // A file changed by hand is not vouched for.
    fixtures::WriteBytes(Zip(), "not an archive");
    EXPECT_TRUE(Create());
    ExpectWhole(Zip());
    // A gallery without photos offers no archive.
    store.DeletePicture(id, 2);
    store.DeletePicture(id, 13);
    EXPECT_FALSE(Create());
    EXPECT_FALSE(fs::exists(Zip()));
    EXPECT_EQ(Page("index.html").find("originals.zip"), std::string::npos);
}
