#include "CurlUploadClient.h"

#include "Base64.h"
#include "CurlLibrary.h"
#include "Errors.h"
#include "Fingerprint.h"
#include "TransferReason.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace picturon {

namespace {

// What the server showed of itself while connecting, and whether it passed.
struct IdentityCheck {
    std::string Pinned;
    std::string Digest; // SHA-256 of the certificate or host key seen
    bool Rejected = false, HostKeyChanged = false;
};

} // namespace

struct CurlUploadClient::Handle {
    CURL* Curl = nullptr;
    curl_slist* Commands = nullptr;
    char Error[CURL_ERROR_SIZE] = {};
    IdentityCheck Identity;
    int LastResult = CURLE_OK;
    std::vector<curl_socket_t> Sockets; // the control and data connections open now
    // A request was cancelled or lost its connection: the server may never answer again.
    bool Broken = false;
    ~Handle() {
        // Closing says QUIT and waits for the answer, for the whole response time; on a
        // broken connection the wait is cut short by shutting the sockets first.
        if (Broken)
            for (const curl_socket_t socket : Sockets)
                shutdown(socket, SHUT_RDWR);
        curl_slist_free_all(Commands);
        if (Curl)
            curl_easy_cleanup(Curl);
    }
};

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A local file on its way to the server. In a text transfer libcurl turns every LF into
// CR LF, so each CR LF pair is passed on as LF: the server then receives every line
// once, ended by the network's CR LF, and stores it in its own convention.
struct UploadSource {
    std::FILE* File;
    bool Text;
};

std::size_t ReadFromFile(char* buffer, std::size_t size, std::size_t count, void* data) {
    const auto& source = *static_cast<UploadSource*>(data);
    const std::size_t room = size * count;
    if (!source.Text)
        return std::fread(buffer, 1, room, source.File);
    std::size_t out = 0;
    while (out < room) {
        int c = std::getc(source.File);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::getc(source.File);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, source.File); // a CR of its own is content
        }
        buffer[out++] = static_cast<char>(c);
    }
    return out;
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// Called about once a second while a request is under way, also while nothing moves.
int CheckCancel(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& cancelled = *static_cast<std::function<bool()>*>(data);
    return cancelled && cancelled() ? 1 : 0;
}

int CheckIdentityIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Sees every certificate of the chain: the server's own is remembered for the message,
// and with a pinned fingerprint it alone decides, before a password is sent.
int VerifyCertificate(int preverified, X509_STORE_CTX* store) {
    auto* ssl =
        static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* check = ssl ? static_cast<IdentityCheck*>(
                            SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), CheckIdentityIndex()))
                      : nullptr;
    X509* certificate = X509_STORE_CTX_get0_cert(store);
    if (!check || !certificate)
        return preverified;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (X509_digest(certificate, EVP_sha256(), digest, &size) == 1)
        check->Digest.assign(reinterpret_cast<const char*>(digest), size);
    if (check->Pinned.empty())
        return preverified;
    const bool matches = FingerprintMatches(check->Pinned, check->Digest);
    check->Rejected = !matches;
    return matches ? 1 : 0;
}

CURLcode SetUpTls(CURL*, void* context, void* data) {
    auto* ctx = static_cast<SSL_CTX*>(context);
    SSL_CTX_set_ex_data(ctx, CheckIdentityIndex(), data);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, VerifyCertificate);
    return CURLE_OK;
}

int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match,
                 void* data) {
    auto& check = *static_cast<IdentityCheck*>(data);
    const std::string key = found->len > 0 ? std::string(found->key, found->len)
                                           : Base64Decode(found->key ? found->key : "");
    check.Digest = Sha256(key);
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    // A key other than the one known_hosts or the gallery holds is refused for good.
    check.HostKeyChanged = match == CURLKHMATCH_MISMATCH || !check.Pinned.empty();
    if (match == CURLKHMATCH_MISSING && FingerprintMatches(check.Pinned, check.Digest)) {
        check.HostKeyChanged = false;
        return CURLKHSTAT_FINE;
    }
    check.Rejected = true;
    return CURLKHSTAT_REJECT;
}

std::size_t AppendCapped(char* buffer, std::size_t size, std::size_t count, void* data) {
    auto& [text, cap] = *static_cast<std::pair<std::string, std::size_t>*>(data);
    if (text.size() + size * count > cap)
        return 0;
    text.append(buffer, size * count);
    return size * count;
}

// A path in a command of libcurl's SFTP: quoted, so blanks and quotes stay in the name.
std::string Quoted(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string HostOf(const std::string& server) {
    if (!server.empty() && server.front() == '[')
        return server.substr(0, server.find(']') + 1);
    return server.substr(0, server.find(':'));
}

// "host:port", the protocol's port where the server names none.
std::string WithPort(const std::string& server, int defaultPort) {
    const std::string host = HostOf(server);
    return server.size() > host.size() ? server : host + ":" + std::to_string(defaultPort);
}

int RememberSocket(void* handle, curl_socket_t socket, curlsocktype) {
    static_cast<std::vector<curl_socket_t>*>(handle)->push_back(socket);
    return CURL_SOCKOPT_OK;
}

int CloseSocket(void* handle, curl_socket_t socket) {
    auto& sockets = *static_cast<std::vector<curl_socket_t>*>(handle);
    sockets.erase(std::remove(sockets.begin(), sockets.end(), socket), sockets.end());
    return close(socket);
}

// Failures after which the next request would meet the same dead or stalled connection.
bool LosesConnection(CURLcode result) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_LOGIN_DENIED:
        return true;
    default:
        return false;
    }
}

} // namespace

CurlUploadClient::CurlUploadClient(Limits limits, Authorities authorities)
    : Limits_(limits), Authorities_(std::move(authorities)), Handle_(std::make_unique<Handle>()) {
    if (!CurlStarted())
        throw Error("The FTP client could not be started.");
}

CurlUploadClient::~CurlUploadClient() {
    Disconnect();
}

std::string CurlUploadClient::Url(const std::string& remotePath) const {
    // Each name is escaped; a leading "/" is kept as an absolute path ("%2F" in FTP, where
    // the path is otherwise below the login folder).
    std::string url = Base_;
    std::string path = remotePath;
    if (!path.empty() && path.front() == '/') {
        if (!HostKeyProof())
            url += "%2F";
        path.erase(0, 1);
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        char* escaped =
            curl_easy_escape(Handle_->Curl, name.c_str(), static_cast<int>(name.size()));
        url += escaped ? escaped : "";
        curl_free(escaped);
        if (slash == std::string::npos)
            break;
        url += '/';
        start = slash + 1;
    }
    return url;
}

int CurlUploadClient::Perform(const std::string& what, std::initializer_list<int> tolerated) {
    Handle_->Error[0] = '\0';
    const CURLcode result = curl_easy_perform(Handle_->Curl);
    Handle_->LastResult = result;
    if (result == CURLE_OK ||
        std::find(tolerated.begin(), tolerated.end(), result) != tolerated.end())
        return result;
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        Handle_->Broken = true;
        throw ETransferCancelled(what + ": cancelled");
    }
    const std::string reason =
        TransferReason(result, Handle_->Error[0] ? Handle_->Error : curl_easy_strerror(result));
    if (result == CURLE_USE_SSL_FAILED)
        throw ENoTls(what, reason);
    if (LosesConnection(result)) {
        Handle_->Broken = true;
        throw EConnectionLost(what, reason);
    }
    throw ETransferFailed(what, reason);
}

void CurlUploadClient::CheckIdentity(const std::string& host) const {
    const IdentityCheck& check = Handle_->Identity;
    if (check.Digest.empty())
        return;
    const std::string reason = Handle_->Error[0] ? Handle_->Error : "";
    const std::string fingerprint =
        HostKeyProof() ? HostKeyFingerprint(check.Digest) : CertificateFingerprint(check.Digest);
    std::string message;
    if (HostKeyProof() && check.Rejected)
        message = check.HostKeyChanged
                      ? "The host key of " + host +
                            " has changed: it is not the key known for this server (its SHA-256 "
                            "fingerprint is now " +
                            fingerprint + "). The upload was refused; nothing was sent."
                      : "The host key of " + host + " is not known. Its SHA-256 fingerprint is " +
                            fingerprint + ".";
    else if (!HostKeyProof() && check.Rejected)
        message = "The certificate of " + host +
                  " is not the one accepted for this gallery. Its SHA-256 fingerprint is now " +
                  fingerprint + ".";
    else if (!HostKeyProof() && check.Pinned.empty() &&
             Handle_->LastResult == CURLE_PEER_FAILED_VERIFICATION)
        message = "The certificate of " + host + " cannot be trusted (" + reason +
                  "). Its SHA-256 fingerprint is " + fingerprint + ".";
    else
        return;
    throw EUntrustedServer(message, fingerprint, HostKeyProof() && check.HostKeyChanged);
}

void CurlUploadClient::Connect(const std::string& server, const std::string& user,
                               const std::string& password, bool passive,
                               const ServerTrust& trust) {
    Disconnect();
    Account_ = {server, user, password, passive, trust};
    Handle_ = std::make_unique<Handle>();
    Handle_->Curl = curl_easy_init();
    if (!Handle_->Curl)
        throw Error("The FTP client could not be started.");
    Base_ = std::string(trust.Protocol->Scheme) + "://" +
            WithPort(server, trust.Protocol->DefaultPort) + "/";
    CURL* curl = Handle_->Curl;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, Handle_->Error);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, Limits_.ConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, Limits_.ResponseSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, Limits_.StallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &Cancelled_);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, RememberSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &Handle_->Sockets);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &Handle_->Sockets);
    IdentityCheck& identity = Handle_->Identity;
    if (trust.Protocol->ExplicitTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (trust.Protocol->Proof == ServerProof::Certificate) {
        identity.Pinned = trust.CertificateFingerprint;
        if (curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, SetUpTls) != CURLE_OK)
            throw Error("This computer's libcurl cannot check certificates.");
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &identity);
        if (!Authorities_.CaFile.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, Authorities_.CaFile.c_str());
        if (!identity.Pinned.empty()) {
            // The pinned fingerprint is checked by VerifyCertificate instead.
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        }
    }
    if (trust.Protocol->Proof == ServerProof::HostKey) {
        identity.Pinned = trust.HostKeyFingerprint;
        std::filesystem::path knownHosts = Authorities_.KnownHosts;
        if (knownHosts.empty()) {
            // Without a file libcurl would not check the key at all.
            const char* home = std::getenv("HOME");
            knownHosts = home && *home ? std::filesystem::path(home) / ".ssh/known_hosts"
                                       : std::filesystem::path("/dev/null");
        }
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES,
                         static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.c_str());
        curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, CheckHostKey);
        curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, &identity);
    }
    // Debian 12's libcurl leaves active data connections of FTP over TLS unencrypted,
    // which servers refuse; and firewalls cannot follow an encrypted PORT command anyway.
    if (!passive && !trust.Protocol->ExplicitTls && !SftpCommands())
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // Logging in on the login folder tells at once whether server, user and password work.
    curl_easy_setopt(curl, CURLOPT_URL, Base_.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    try {
        Perform("Connecting to " + server);
    } catch (const Error&) {
        CheckIdentity(HostOf(server));
        throw;
    }
    const char* entry = nullptr;
    curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    LoginFolder_ = entry && entry[0] == '/' ? entry : "/";
}

void CurlUploadClient::Reconnect() {
    const Account account = Account_;
    Connect(account.Server, account.User, account.Password, account.Passive, account.Trust);
}

void CurlUploadClient::Command(const std::vector<std::string>& commands, const std::string& what) {
    curl_slist_free_all(Handle_->Commands);
    Handle_->Commands = nullptr;
    for (const auto& command : commands)
        Handle_->Commands = curl_slist_append(Handle_->Commands, command.c_str());
    CURL* curl = Handle_->Curl;
    // The paths are absolute: the folder the connection was left in by the last file sent
    // does not matter.
    curl_easy_setopt(curl, CURLOPT_URL, Base_.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, Handle_->Commands);
    try {
        Perform(what);
    } catch (...) {
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        throw;
    }
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
}

void CurlUploadClient::MakeDirectory(const std::string& remotePath) {
    Command({SftpCommands() ? "mkdir " + Quoted(remotePath) : "MKD " + remotePath},
            "Creating " + remotePath);
}

void CurlUploadClient::RemoveDirectory(const std::string& remotePath) {
    Command({SftpCommands() ? "rmdir " + Quoted(remotePath) : "RMD " + remotePath},
            "Removing " + remotePath);
}

void CurlUploadClient::Rename(const std::string& from, const std::string& to) {
    const std::vector<std::string> rename =
        SftpCommands() ? std::vector<std::string>{"rename " + Quoted(from) + " " + Quoted(to)}
                       : std::vector<std::string>{"RNFR " + from, "RNTO " + to};
    try {
        Command(rename, "Renaming " + from);
    } catch (const EConnectionLost&) {
        throw;
    } catch (const ETransferCancelled&) {
        throw;
    } catch (const Error&) {
        // Servers that keep an older SFTP refuse to rename onto an existing file.
        try {
            Delete(to);
        } catch (const Error&) {
        }
        Command(rename, "Renaming " + from);
    }
}

void CurlUploadClient::Delete(const std::string& remotePath) {
    Command({SftpCommands() ? "rm " + Quoted(remotePath) : "DELE " + remotePath},
            "Removing " + remotePath);
}

void CurlUploadClient::Send(std::FILE* file, bool text, const std::string& remotePath) {
    CURL* curl = Handle_->Curl;
    const std::string url = Url(remotePath);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFromFile);
    // SFTP has no text mode: pages arrive with the line ends they were written with.
    UploadSource source{file, text && !SftpCommands()};
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, source.Text ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, CURLFTP_CREATE_DIR_NONE);
    try {
        Perform("Sending " + remotePath);
    } catch (...) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        throw;
    }
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
}

void CurlUploadClient::SendFile(const std::filesystem::path& local, const std::string& remotePath,
                                bool text) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(local.c_str(), "rb"));
    if (!file)
        throw EInOutError("Cannot open file \"" + local.string() + "\"");
    Send(file.get(), text, remotePath);
}

void CurlUploadClient::SendBytes(const std::string& bytes, const std::string& remotePath) {
    std::string copy = bytes.empty() ? std::string(" ") : bytes;
    std::unique_ptr<std::FILE, FileCloser> file(fmemopen(copy.data(), bytes.size(), "rb"));
    if (!file)
        throw Error("Sending " + remotePath + ": out of memory");
    Send(file.get(), false, remotePath);
}

std::optional<std::string> CurlUploadClient::ReadFile(const std::string& remotePath,
                                                      std::size_t maxBytes) {
    CURL* curl = Handle_->Curl;
    const std::string url = Url(remotePath);
    std::pair<std::string, std::size_t> received{std::string(), maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendCapped);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    const auto restore = [&] {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    };
    int result = CURLE_OK;
    try {
        result = Perform("Reading " + remotePath,
                         {CURLE_REMOTE_FILE_NOT_FOUND, CURLE_FTP_COULDNT_RETR_FILE,
                          CURLE_REMOTE_ACCESS_DENIED, // its folder is not there
                          CURLE_WRITE_ERROR});        // larger than any file of ours
    } catch (...) {
        restore();
        throw;
    }
    restore();
    if (result != CURLE_OK)
        return std::nullopt;
    return std::move(received.first);
}

void CurlUploadClient::Disconnect() {
    // Closing says QUIT and waits for the answer: a stalled server would hold it for the
    // whole response time, and a live one answers at once.
    if (Handle_ && Handle_->Curl)
        curl_easy_setopt(Handle_->Curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
    if (Handle_)
        Handle_ = std::make_unique<Handle>();
}

} // namespace picturon
