/*
 * Tests CheckVersion against a local HTTP server. It compares the served version text byte for
 * byte, confirms before opening the download address beside it, and informs the user when the file
 * is missing or nothing answers.
 */
#include "VersionCheck.h"

#include "Errors.h"
#include "FakePrompter.h"
#include "HttpServer.h"
#include "ImageFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;

TEST(VersionCheckTest, TheBodyIsComparedByteForByte) {
    TempDir dir;
    HttpServer server(dir / "www", dir / "requests.log");
    std::filesystem::create_directories(dir / "www" / "Progs");
    Translator texts;
    std::vector<std::string> opened;
    // Each call serves a new body and answers the single confirmation with agree. It returns what
    // the prompter was asked, and records every address opened.
    const auto check = [&](const std::string& body, bool agree) {
        fixtures::WriteBytes(dir / "www" / "Progs" / "version.txt", body);
        FakePrompter prompter;
        prompter.confirmAnswers = {agree};
        CheckVersion(server.Url("/Progs/version.txt"), prompter, texts,
                     [&](const std::string& url) { opened.push_back(url); });
        return prompter.asked;
    };
    EXPECT_EQ(check("1.5c", true),
              (std::vector<std::string>{"inform: You got the latest version."}));
    EXPECT_TRUE(opened.empty());
    // Declining the offer opens nothing.
    EXPECT_EQ(check("1.6", false),
              (std::vector<std::string>{
                  "confirm: A newer version is available (1.6). Do you want to download it now?"}));
    EXPECT_TRUE(opened.empty());
    // Only the exact body "1.5c" counts as the latest. A line end, a capital letter or even a
    // lower number all lead to the offer.
    for (const char* body : {"1.5c\r\n", "1.5C", "1.4"})
        EXPECT_EQ(check(body, true).at(0).rfind("confirm: A newer version", 0), 0u) << body;
    // All three accepted offers open the same download address, which is found next to the version
    // file.
    EXPECT_EQ(opened, std::vector<std::string>(3, server.Url("/Progs/picturon.tar.gz")));
    const std::string requests = fixtures::ReadBytes(dir / "requests.log");
    EXPECT_EQ(requests.substr(0, requests.find('\n')),
              "/Progs/version.txt\tMozilla/4.0 (compatible; MSIE 6.0; Windows 98)\ttext/html, */*");

    FakePrompter prompter;
    // A missing file and a port with no server both end in the same message, and a null opener is
    // passed because nothing is meant to open.
    CheckVersion(server.Url("/missing.txt"), prompter, texts, {});
    CheckVersion("http://127.0.0.1:" + std::to_string(FreePort()) + "/version.txt", prompter, texts,
                 {});
    EXPECT_EQ(prompter.asked,
              std::vector<std::string>(2, "inform: Could not connect to the internet."));
}
