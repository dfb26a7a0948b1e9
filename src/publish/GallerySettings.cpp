#include "GallerySettings.h"

#include "AsciiText.h"
#include "Base64.h"
#include "SettingRanges.h"
#include "UploadProtocols.h"

#include <algorithm>
#include <iterator>

namespace picturon {

namespace {

constexpr const char* G = "Gallery";
constexpr const char* Ftp = "FTP";
constexpr const char* ProtocolKey = "Protocol";
constexpr const char* CertificateKey = CertificateFingerprintKey;
constexpr const char* HostKeyKey = HostKeyFingerprintKey;
constexpr const char* PageStyleKey = "Page style";
constexpr const char* PhotoDetailsKey = "Photo details";

} // namespace

GallerySettings ReadGallerySettings(const TMegaIni& ini, PasswordStore& passwords,
                                    const std::string& galleryId) {
    GallerySettings s;
    s.Title1 = ini.ReadString(G, "Title1", "");
    s.Title2 = ini.ReadString(G, "Title2", "");
    s.TopColor = ini.ReadInteger(G, "Top color", clWindow);
    s.LeftColor = ini.ReadInteger(G, "Left color", clWindow);
    s.CenterColor = ini.ReadInteger(G, "Center color", clWindow);
    s.BottomColor = ini.ReadInteger(G, "Bottom color", clWindow);
    s.Background = ini.ReadInteger(G, "Background", 0);
    s.BackgroundColor = ini.ReadInteger(G, "Background color", clWindow);
    s.BackgroundPicture.SetQuality(100);
    ini.ReadJPEG(G, "Background picture", s.BackgroundPicture);
    s.TargetDirectory = ini.ReadString(G, "Target directory", "");
    s.CenterAlign = ini.ReadBool(G, "CenterAlign", true);
    s.Maximized = ini.ReadBool(G, "Maximized", false);
    s.Copyright1 = ini.ReadString(G, "Copyright1", "");
    s.Copyright2 = ini.ReadString(G, "Copyright2", "");
    s.Language1 = ini.ReadString(G, "Language 1", "");
    s.Language2 = ini.ReadString(G, "Language 2", "");
    s.LanguageIcon1 = ini.ReadInteger(G, "Language Icon No. 1", 0);
    s.LanguageIcon2 = ini.ReadInteger(G, "Language Icon No. 2", 0);
    s.LanguageWord1 = ini.ReadString(G, "Language word 1", "");
    s.LanguageWord2 = ini.ReadString(G, "Language word 2", "");
    s.PageWord1 = ini.ReadString(G, "Page word 1", "");
    s.PageWord2 = ini.ReadString(G, "Page word 2", "");
    s.CloseWord1 = ini.ReadString(G, "Close word 1", "");
    s.CloseWord2 = ini.ReadString(G, "Close word 2", "");
    s.UseLanguage = ini.ReadInteger(G, "Use language", 0);
    s.Autostart = ini.ReadBool(G, "Autostart", false);
    s.PictureFrame = ini.ReadInteger(G, "Picture frame", 0);
    s.OutputQuality = ini.ReadString(G, "Output quality", "80");
    s.FrameName = ini.ReadString(G, "Frame name", "");
    s.MaxSmallWidth = ini.ReadString(G, "Max small width", "400");
    s.MaxSmallHeight = ini.ReadString(G, "Max small height", "300");
    s.MaxBigWidth = ini.ReadString(G, "Max big width", "800");
    s.MaxBigHeight = ini.ReadString(G, "Max big height", "600");
    s.PageStyle = EqualsIgnoreCase(ini.ReadString(G, PageStyleKey, "Classic"), "Modern") ? 1 : 0;
    s.PhotoDetails = ini.ReadBool(G, PhotoDetailsKey, false);
    s.Server = ini.ReadString(Ftp, "Server", "");
    s.User = ini.ReadString(Ftp, "User", "");
    const auto stored = galleryId.empty() ? std::nullopt : passwords.Read(galleryId);
    s.Password = stored ? *stored : Base64Decode(ini.ReadString(Ftp, "Password", ""));
    s.RemoteDirectory = ini.ReadString(Ftp, "Remote Directory", "");
    s.Passive = ini.ReadBool(Ftp, "Passive", false);
    s.Protocol = UploadProtocolIndex(ini.ReadString(Ftp, ProtocolKey, "FTP"));
    s.CertificateFingerprint = ini.ReadString(Ftp, CertificateKey, "");
    s.HostKeyFingerprint = ini.ReadString(Ftp, HostKeyKey, "");
    return s;
}

std::optional<std::string> FirstSettingProblem(const GallerySettings& s) {
    const auto number = [](int value) { return std::to_string(value); };
    const std::pair<const char*, std::string> values[] = {
        {"Background", number(s.Background)},
        {"Language Icon No. 1", number(s.LanguageIcon1)},
        {"Language Icon No. 2", number(s.LanguageIcon2)},
        {"Use language", number(s.UseLanguage)},
        {"Picture frame", number(s.PictureFrame)},
        {"Max small width", s.MaxSmallWidth},
        {"Max small height", s.MaxSmallHeight},
        {"Max big width", s.MaxBigWidth},
        {"Max big height", s.MaxBigHeight},
        {"Output quality", s.OutputQuality},
    };
    for (const auto& [key, value] : values)
        if (auto problem = SettingValueProblem(G, key, value))
            return problem;
    return std::nullopt;
}

void WriteGallerySettings(TMegaIni& ini, const GallerySettings& s, PasswordStore& passwords,
                          const std::string& galleryId) {
    ini.WriteString(G, "Title1", s.Title1);
    ini.WriteString(G, "Title2", s.Title2);
    ini.WriteInteger(G, "Top color", s.TopColor);
    ini.WriteInteger(G, "Left color", s.LeftColor);
    ini.WriteInteger(G, "Center color", s.CenterColor);
    ini.WriteInteger(G, "Bottom color", s.BottomColor);
    ini.WriteInteger(G, "Background", s.Background);
    ini.WriteInteger(G, "Background color", s.BackgroundColor);
    if (s.Background == 1 && !s.BackgroundPicture.Empty() && s.BackgroundPicture.Height() > 0)
        ini.WriteJPEG(G, "Background picture", s.BackgroundPicture.WithQuality(100));
    ini.WriteString(G, "Target directory", s.TargetDirectory);
    ini.WriteBool(G, "CenterAlign", s.CenterAlign);
    ini.WriteBool(G, "Maximized", s.Maximized);
    ini.WriteString(G, "Copyright1", s.Copyright1);
    ini.WriteString(G, "Copyright2", s.Copyright2);
    ini.WriteString(G, "Language 1", s.Language1);
    ini.WriteString(G, "Language 2", s.Language2);
    ini.WriteInteger(G, "Language Icon No. 1", s.LanguageIcon1);
    ini.WriteInteger(G, "Language Icon No. 2", s.LanguageIcon2);
    ini.WriteString(G, "Language word 1", s.LanguageWord1);
    ini.WriteString(G, "Language word 2", s.LanguageWord2);
    ini.WriteString(G, "Page word 1", s.PageWord1);
    ini.WriteString(G, "Page word 2", s.PageWord2);
    ini.WriteString(G, "Close word 1", s.CloseWord1);
    ini.WriteString(G, "Close word 2", s.CloseWord2);
    ini.WriteInteger(G, "Use language", s.UseLanguage);
    ini.WriteBool(G, "Autostart", s.Autostart);
    ini.WriteInteger(G, "Picture frame", s.PictureFrame);
    if (!s.FrameName.empty())
        ini.WriteString(G, "Frame name", s.FrameName);
    ini.WriteString(G, "Max small width", s.MaxSmallWidth);
    ini.WriteString(G, "Max small height", s.MaxSmallHeight);
    ini.WriteString(G, "Max big width", s.MaxBigWidth);
    ini.WriteString(G, "Max big height", s.MaxBigHeight);
    ini.WriteString(G, "Output quality", s.OutputQuality);
    if (s.PageStyle != 0 || !ini.ReadString(G, PageStyleKey, "").empty())
        ini.WriteString(G, PageStyleKey, s.PageStyle == 1 ? "Modern" : "Classic");
    if (s.PhotoDetails || !ini.ReadString(G, PhotoDetailsKey, "").empty())
        ini.WriteBool(G, PhotoDetailsKey, s.PhotoDetails);
    ini.WriteString(Ftp, "Server", s.Server);
    if (!galleryId.empty())
        passwords.Write(galleryId, s.Password);
    ini.WriteString(Ftp, "Password", "");
    ini.WriteString(Ftp, "Remote Directory", s.RemoteDirectory);
    ini.WriteString(Ftp, "User", s.User);
    ini.WriteBool(Ftp, "Passive", s.Passive);
    // Galleries that never chose keep their settings text as it was; an unknown name stays.
    if (s.Protocol > 0 || (s.Protocol == 0 && !ini.ReadString(Ftp, ProtocolKey, "").empty()))
        ini.WriteString(Ftp, ProtocolKey,
                        UploadProtocols()[static_cast<std::size_t>(s.Protocol)].Name);
    for (const auto& [key, value] : {std::pair{CertificateKey, &s.CertificateFingerprint},
                                     std::pair{HostKeyKey, &s.HostKeyFingerprint}})
        if (!value->empty() || !ini.ReadString(Ftp, key, "").empty())
            ini.WriteString(Ftp, key, *value);
}

} // namespace picturon
