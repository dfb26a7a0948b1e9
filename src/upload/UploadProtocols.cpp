#include "UploadProtocols.h"

#include "AsciiText.h"

namespace picturon {

namespace {

constexpr UploadProtocol Table[] = {
    {"FTP", "FTP", "ftp", 21, false, ServerProof::None, UploadClientKind::Curl},
    {"FTPS", "FTP over TLS", "ftp", 21, true, ServerProof::Certificate, UploadClientKind::Curl},
    {"SFTP", "SFTP", "sftp", 22, false, ServerProof::HostKey, UploadClientKind::Curl},
};

} // namespace

std::span<const UploadProtocol> UploadProtocols() {
    return Table;
}

const UploadProtocol& DefaultUploadProtocol() {
    return Table[0];
}

int UploadProtocolIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(Table); ++i)
        if (EqualsIgnoreCase(name, Table[i].Name))
            return static_cast<int>(i);
    return -1;
}

const UploadProtocol* FindUploadProtocol(std::string_view name) {
    const int index = UploadProtocolIndex(name);
    return index < 0 ? nullptr : &Table[index];
}

std::string UploadProtocolChoice(bool described) {
    std::string choice;
    for (std::size_t i = 0; i < std::size(Table); ++i) {
        if (i > 0)
            choice += i + 1 == std::size(Table) ? " or " : ", ";
        choice += Table[i].Name;
        if (described && std::string_view(Table[i].Description) != Table[i].Name)
            choice += std::string(" (") + Table[i].Description + ")";
    }
    return choice;
}

} // namespace picturon
