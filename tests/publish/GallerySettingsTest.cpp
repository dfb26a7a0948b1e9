/*
 * Tests reading and writing gallery settings through a TMegaIni. Defaults apply to absent keys,
 * and the key order written is fixed. A background picture is stored as JPEG, and the FTP password
 * is moved into a SessionPasswordStore keyed by a given string. Each test writes with
 * WriteGallerySettings and reads back with ReadGallerySettings, using the same store and key.
 */
#include "GallerySettings.h"

#include "Base64.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"

#include <gtest/gtest.h>

using namespace picturon;

// An empty TMegaIni must give every field its default. Sizes and quality are kept as strings.
TEST(GallerySettingsTest, AGalleryWithoutSettingsGetsTheDefaults) {
    SessionPasswordStore passwords;
    const GallerySettings s = ReadGallerySettings(TMegaIni(), passwords, "1.5");
    EXPECT_EQ(s.Title1, "");
    EXPECT_EQ(s.TopColor, clWindow);
    EXPECT_EQ(s.BackgroundColor, -16777211);
    EXPECT_EQ(s.Background, 0);
    EXPECT_TRUE(s.BackgroundPicture.Empty());
    EXPECT_TRUE(s.CenterAlign);
    EXPECT_FALSE(s.Maximized);
    EXPECT_FALSE(s.Autostart);
    EXPECT_EQ(s.PictureFrame, 0);
    EXPECT_EQ(s.UseLanguage, 0);
    EXPECT_EQ(s.OutputQuality, "80");
    EXPECT_EQ(s.MaxSmallWidth + "x" + s.MaxSmallHeight, "400x300");
    EXPECT_EQ(s.MaxBigWidth + "x" + s.MaxBigHeight, "800x600");
    EXPECT_EQ(s.LanguageIcon1, 0);
    EXPECT_EQ(s.Password, "");
    EXPECT_FALSE(s.Passive);
}

TEST(GallerySettingsTest, WritingKeepsTheOrderAndReadsBackEverything) {
    SessionPasswordStore passwords;
    GallerySettings s;
    s.Title1 = "Urlaub";
    s.Title2 = "Holiday";
    s.TopColor = 255;
    s.Background = 1;
    s.BackgroundPicture.LoadFromBytes(EncodeJpeg(fixtures::Pattern(20, 10), 75));
    s.TargetDirectory = "/srv/www/trip";
    s.Maximized = true;
    s.LanguageIcon2 = 17;
    s.UseLanguage = 2;
    s.PictureFrame = 1;
    s.FrameName = "Gold";
    // An emptied number field is written as it is, but read back as its default.
    s.OutputQuality = "";
    s.Server = "ftp.example.org:2121";
    s.User = "me";
    s.Password = "sec=ret";
    s.RemoteDirectory = "/www/";
    TMegaIni ini;
    WriteGallerySettings(ini, s, passwords, "1.5");

    // Collects each key name from the lines holding "=", in file order.
    std::vector<std::string> keys;
    for (const auto& line : ini.Lines())
        if (const auto equals = line.find('='); equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
    const std::vector<std::string> expected{"Title1",
                                            "Title2",
                                            "Top color",
                                            "Left color",
                                            "Center color",
                                            "Bottom color",
                                            "Background",
                                            "Background color",
                                            "Background picture",
                                            "Target directory",
                                            "CenterAlign",
                                            "Maximized",
                                            "Copyright1",
                                            "Copyright2",
                                            "Language 1",
                                            "Language 2",
                                            "Language Icon No. 1",
                                            "Language Icon No. 2",
                                            "Language word 1",
                                            "Language word 2",
                                            "Page word 1",
                                            "Page word 2",
                                            "Close word 1",
                                            "Close word 2",
                                            "Use language",
                                            "Autostart",
                                            "Picture frame",
                                            "Frame name",
                                            "Max small width",
                                            "Max small height",
                                            "Max big width",
                                            "Max big height",
                                            "Output quality",
                                            "Server",
                                            "Password",
                                            "Remote Directory",
                                            "User",
                                            "Passive"};
    EXPECT_EQ(keys, expected);
    // The FTP password is written empty; "none" comes back only because the key reads as empty
    // text and ReadString's default does not apply to that. The real password goes to the store
    // under "1.5" and appears nowhere in the saved text.
    EXPECT_EQ(ini.ReadString("FTP", "Password", "none"), "none"); // written empty
    EXPECT_EQ(passwords.Read("1.5"), "sec=ret");
    EXPECT_EQ(ini.SaveToString().find("sec=ret"), std::string::npos);

    const GallerySettings back = ReadGallerySettings(ini, passwords, "1.5");
    EXPECT_EQ(back.Title2, "Holiday");
    EXPECT_EQ(back.TopColor, 255);
    // A colour never set reads back as clWindow.
    EXPECT_EQ(back.LeftColor, clWindow);
    // The stored picture is compared byte for byte, so the JPEG written is the one that was
    // loaded.
    EXPECT_EQ(back.BackgroundPicture.SaveToBytes(), s.BackgroundPicture.SaveToBytes());
    EXPECT_TRUE(back.Maximized);
    EXPECT_EQ(back.LanguageIcon2, 17);
    EXPECT_EQ(back.FrameName, "Gold");
    EXPECT_EQ(back.OutputQuality, "80"); // an emptied number field reads as its default
    EXPECT_EQ(back.Server, "ftp.example.org:2121");
    EXPECT_EQ(back.Password, "sec=ret");
    EXPECT_EQ(back.RemoteDirectory, "/www/");
}

// A picture assigned from a bitmap has no JPEG bytes yet, so writing encodes it at quality 100.
TEST(GallerySettingsTest, APictureFromABitmapIsStoredAsJpegOfQuality100) {
    SessionPasswordStore passwords;
    GallerySettings s;
    s.Background = 1;
    s.BackgroundPicture.Assign(fixtures::Pattern(30, 20));
    TMegaIni ini;
    WriteGallerySettings(ini, s, passwords, "1.5");
    const GallerySettings back = ReadGallerySettings(ini, passwords, "1.5");
    EXPECT_EQ(back.BackgroundPicture.Width(), 30);
    EXPECT_EQ(back.BackgroundPicture.SaveToBytes(), EncodeJpeg(fixtures::Pattern(30, 20), 100));

    // Switching back to a colour keeps the stored picture for later.
    s.Background = 0;
    WriteGallerySettings(ini, s, passwords, "1.5");
    EXPECT_FALSE(ini.ReadString("Gallery", "Background picture", "").empty());
    // PictureFrame is 0 here, and "Frame name" is not written at all, so the default comes back.
    EXPECT_EQ(ini.ReadString("Gallery", "Frame name", "none"), "none");
}

// An older settings text may hold the password Base64-encoded under FTP. Reading decodes it, and
// the next write moves it into the store and empties the key.
TEST(GallerySettingsTest, APasswordInTheSettingsTextIsUsedAndMovesToTheStore) {
    SessionPasswordStore passwords;
    TMegaIni ini;
    ini.WriteString("FTP", "Password", Base64Encode("from a gdf file"));
    GallerySettings s = ReadGallerySettings(ini, passwords, "2.5");
    EXPECT_EQ(s.Password, "from a gdf file");
    WriteGallerySettings(ini, s, passwords, "2.5");
    EXPECT_EQ(passwords.Read("2.5"), "from a gdf file");
    EXPECT_EQ(ini.ReadString("FTP", "Password", ""), "");

    // Once the store is cleared and the text key is empty, no password remains anywhere.
    passwords.Write("2.5", "");
    EXPECT_EQ(ReadGallerySettings(ini, passwords, "2.5").Password, "");
}
