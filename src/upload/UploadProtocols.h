#pragma once

#include <span>
#include <string>
#include <string_view>

namespace picturon {

// How a server proves who it is before the password is sent.
enum class ServerProof { None, Certificate, HostKey };

// The client that speaks a protocol: libcurl speaks all of today's.
enum class UploadClientKind { Curl };

// A protocol a gallery can be uploaded by. The one table of them is read by the settings,
// the settings dialog, picturon-cli and the upload: another protocol is a row here, and a
// client of its own beside CurlUploadClient when libcurl does not speak it.
struct UploadProtocol {
    const char* Name;        // as the settings text and the command line write it
    const char* Description; // what it is, where the name alone does not say
    const char* Scheme;      // of the client's addresses
    int DefaultPort;
    bool ExplicitTls; // TLS asked for on the control connection, for the login and every file
    ServerProof Proof;
    UploadClientKind Client;
};

std::span<const UploadProtocol> UploadProtocols();
// The first row: plain FTP, what a gallery that never chose uses.
const UploadProtocol& DefaultUploadProtocol();
// The row of that name, letter case ignored; -1 for a name the table lacks.
int UploadProtocolIndex(std::string_view name);
const UploadProtocol* FindUploadProtocol(std::string_view name);
// The names as a choice for messages: "FTP, FTPS or SFTP", with each description in
// brackets when asked ("FTP, FTPS (FTP over TLS) or SFTP").
std::string UploadProtocolChoice(bool described = false);

} // namespace picturon
