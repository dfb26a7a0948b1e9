/*
 * Holds the one table of upload protocols and answers lookups on it: the whole table, its first
 * row as the default, a row's index or address by name, and the names joined into one phrase for
 * messages. Every function reads the same constant table, so a row's position is the protocol
 * number that settings store and that other code uses to index the table.
 */
#include "UploadProtocols.h"

#include "AsciiText.h"
#include "MessageFormat.h"

namespace picturon {

namespace {

// Row order matters: DefaultUploadProtocol is row 0, and a gallery's protocol number is an index
// into this array, so reordering rows changes which protocol stored settings select.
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

// A linear scan that returns the first row whose name matches with letter case ignored, so "sftp"
// gives 2.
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

// Only FTPS differs from its description, so only it gains the bracketed text; for "FTP" and
// "SFTP" the strings compare equal and nothing is appended.
std::string UploadProtocolChoice(bool described) {
    std::vector<std::string> names;
    for (const UploadProtocol& protocol : Table) {
        names.push_back(protocol.Name);
        if (described && std::string_view(protocol.Description) != protocol.Name)
            names.back() += std::string(" (") + protocol.Description + ")";
    }
    return ChoiceOf(names);
}

} // namespace picturon
