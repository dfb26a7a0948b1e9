#pragma once

#include "Colors.h"
#include "JpegImage.h"
#include "MegaIni.h"
#include "PasswordStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace picturon {

// The publishing settings of a gallery: sections "Gallery" and "FTP" of its settings
// document. Sizes and the quality are kept as typed ("number text").
struct GallerySettings {
    std::string Title1, Title2;
    std::int32_t TopColor = clWindow, LeftColor = clWindow, CenterColor = clWindow,
                 BottomColor = clWindow;
    int Background = 0; // 0 colour, 1 picture
    std::int32_t BackgroundColor = clWindow;
    TJPEGImage BackgroundPicture; // empty when none
    std::string TargetDirectory;
    bool CenterAlign = true;
    bool Maximized = false;
    std::string Copyright1, Copyright2;
    std::string Language1, Language2;
    int LanguageIcon1 = 0, LanguageIcon2 = 0;
    std::string LanguageWord1, LanguageWord2;
    std::string PageWord1, PageWord2;
    std::string CloseWord1, CloseWord2;
    int UseLanguage = 0; // 0 both, 1 language 1 only, 2 language 2 only
    bool Autostart = false;
    int PictureFrame = 0; // 0 none, 1 graphic frame, 2 HTML frame
    std::string FrameName;
    std::string OutputQuality = "80";
    std::string MaxSmallWidth = "400", MaxSmallHeight = "300";
    std::string MaxBigWidth = "800", MaxBigHeight = "600";
    int PageStyle = 0;              // "Page style": 0 classic, 1 modern (responsive, WebP)
    bool PhotoDetails = false;      // modern pages show the camera's details of each photo
    bool OriginalsDownload = false; // the stored photos as one ZIP, linked from every page
    // Where the gallery is published ("https://example.org/trip/"); when given, the pages'
    // sharing tags and language links and a sitemap use absolute addresses.
    std::string SiteAddress;

    std::string Server, User, Password, RemoteDirectory;
    bool Passive = false;
    // "Protocol": its row in the table of upload protocols; -1 a name Picturon does not know.
    int Protocol = 0;
    // Accepted for this gallery though no authority vouches for it ("AB:CD:..."), and the
    // SFTP server's host key accepted though known_hosts lacks it ("SHA256:...").
    std::string CertificateFingerprint, HostKeyFingerprint;
};

// Keys of the "FTP" section that the upload writes itself when the user accepts a server.
inline constexpr const char* CertificateFingerprintKey = "Certificate fingerprint";
inline constexpr const char* HostKeyFingerprintKey = "Host key fingerprint";

// Reads every key, with its default, in the order the settings dialog reads them.
// The password comes from the store; a password still held in the settings text
// (Base64, as gallery data files carry it) is used where the store has none.
GallerySettings ReadGallerySettings(const TMegaIni& ini, PasswordStore& passwords,
                                    const std::string& galleryId);

// The first setting whose value is outside the range its key takes (the words name the
// key and the range); none when all fit. A gallery is made only from settings that fit.
std::optional<std::string> FirstSettingProblem(const GallerySettings& settings);

// Writes every key in the dialog's order; "Frame name" only when a frame is chosen,
// "Background picture" only with a picture background; "Page style", "Photo details" and
// "Originals download" once chosen, so a gallery that never used them keeps its settings text. The
// password goes to the store and the key "Password" is written empty.
void WriteGallerySettings(TMegaIni& ini, const GallerySettings& settings, PasswordStore& passwords,
                          const std::string& galleryId);

} // namespace picturon
