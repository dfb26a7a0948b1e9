/*
 * Checks the range rule each gallery setting key has. SettingValueProblem returns a message for
 * one value that does not fit, or nothing when the value fits. SettingProblems collects those
 * messages for a whole loaded settings text.
 */
#include "GallerySettingKeys.h"

#include <gtest/gtest.h>

using namespace picturon;

// Each case gives section, key and value, plus the expected message; an empty string means the
// value fits.
TEST(GallerySettingKeysTest, AValueFitsItsKeysRangeAsTheSettingsReaderReadsIt) {
    const struct {
        const char *Section, *Key, *Value;
        const char* Problem; // empty when the value fits
    } cases[] = {
        {"Gallery", "Max small width", "400", ""},
        {"Gallery", "Max small width", " 400 ", ""}, // read trimmed
        {"Gallery", "Max small width", "", ""},      // the default applies
        {"Gallery", "Max small width", "0",
         "Gallery \"Max small width\" takes a whole number from 1 to 65500, not \"0\""},
        {"gallery", "Max big height ", "2000000000",
         "Gallery \"Max big height\" takes a whole number from 1 to 65500, not \"2000000000\""},
        {"Gallery", "Max big width", "+800",
         "Gallery \"Max big width\" takes a whole number from 1 to 65500, not \"+800\""},
        {"Gallery", "Output quality", "101",
         "Gallery \"Output quality\" takes a whole number from 1 to 100, not \"101\""},
        {"Gallery", "Top color", "-16777211", ""}, // a system colour
        {"Gallery", "Top color", "$FF", ""},
        {"Gallery", "Top color", "99999999999",
         "Gallery \"Top color\" takes a whole number from -2147483648 to 2147483647, not "
         "\"99999999999\""},
        {"Gallery", "Use language", "3",
         "Gallery \"Use language\" takes a whole number from 0 to 2, not \"3\""},
        {"Gallery", "Language Icon No. 2", "104",
         "Gallery \"Language Icon No. 2\" takes a whole number from 0 to 103, not \"104\""},
        {"FTP", "Passive", "yes", "FTP \"Passive\" takes a whole number from 0 to 1, not \"yes\""},
        {"Gallery", "Title1", "0", ""}, // no number
        {"Pic1", "Max small width", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + " " + c.Key + " " + c.Value);
        EXPECT_EQ(SettingValueProblem(c.Section, c.Key, c.Value).value_or(""), c.Problem);
    }

    TMegaIni settings;
    settings.LoadFromStream("[Gallery]\r\nMax small width=0\r\nOutput quality=80\r\n"
                            "Picture frame=7\r\n");
    // Only out-of-range keys are reported: "Output quality=80" gives nothing. "Picture frame" is
    // reported before "Max small width", although the text lists them the other way round.
    EXPECT_EQ(SettingProblems(settings),
              (std::vector<std::string>{
                  "Gallery \"Picture frame\" takes a whole number from 0 to 2, not \"7\"",
                  "Gallery \"Max small width\" takes a whole number from 1 to 65500, not \"0\""}));
}
