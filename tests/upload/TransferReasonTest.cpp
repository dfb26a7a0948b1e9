#include "TransferReason.h"

#include "MessageTranslation.h"
#include "TranslationScript.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace picturon;

// Whatever libcurl reports, the user reads a sentence in the window's language, and the
// action around it ("Sending …") is translated with it.
TEST(TransferReasonTest, EveryFailureReadsAsASentenceInGermanToo) {
    const auto german =
        TranslationScript::FromFile(PICTURON_SOURCE_DIR "/resources/LScripts/German.lng");
    for (int code = 1; code < CURL_LAST; ++code) {
        const std::string english = TransferReason(code, "libcurl's words");
        EXPECT_TRUE(english.ends_with(" (libcurl's words).")) << english;
        const std::string translated = TranslateMessage(german, english);
        EXPECT_NE(translated, english) << code;
        EXPECT_TRUE(translated.ends_with(" (libcurl's words).")) << translated;
        EXPECT_NE(TranslateMessage(german, "Sending /www/index.html: " + english)
                      .find("Senden von /www/index.html: " + translated),
                  std::string::npos)
            << code;
    }
    EXPECT_EQ(TransferReason(CURLE_REMOTE_DISK_FULL, ""), "the server's disk is full.");
}
