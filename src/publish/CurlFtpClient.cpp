#include "CurlFtpClient.h"

#include "Errors.h"

#include <algorithm>
#include <cstdio>
#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace picturon {

struct CurlFtpClient::Handle {
    CURL* Curl = nullptr;
    curl_slist* Commands = nullptr;
    char Error[CURL_ERROR_SIZE] = {};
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

CurlFtpClient::CurlFtpClient(Limits limits) : Limits_(limits), Handle_(std::make_unique<Handle>()) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        throw Error("The FTP client could not be started.");
}

CurlFtpClient::~CurlFtpClient() {
    Disconnect();
}

std::string CurlFtpClient::Url(const std::string& remotePath) const {
    // Each name is escaped; a leading "/" is kept as an absolute path ("%2F").
    std::string url = Base_;
    std::string path = remotePath;
    if (!path.empty() && path.front() == '/') {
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

void CurlFtpClient::Perform(const std::string& what) {
    Handle_->Error[0] = '\0';
    const CURLcode result = curl_easy_perform(Handle_->Curl);
    if (result == CURLE_OK)
        return;
    const std::string message =
        what + ": " + (Handle_->Error[0] ? Handle_->Error : curl_easy_strerror(result));
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        Handle_->Broken = true;
        throw ETransferCancelled(what + ": cancelled");
    }
    if (LosesConnection(result)) {
        Handle_->Broken = true;
        throw EConnectionLost(message);
    }
    throw Error(message);
}

void CurlFtpClient::Connect(const std::string& server, const std::string& user,
                            const std::string& password, bool passive) {
    Disconnect();
    Handle_ = std::make_unique<Handle>();
    Handle_->Curl = curl_easy_init();
    if (!Handle_->Curl)
        throw Error("The FTP client could not be started.");
    Base_ = "ftp://" + server + "/";
    CURL* curl = Handle_->Curl;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, Handle_->Error);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, Limits_.ConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, Limits_.ResponseSeconds);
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
    if (!passive)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // Logging in on the login folder tells at once whether server, user and password work.
    curl_easy_setopt(curl, CURLOPT_URL, Base_.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    Perform("Connecting to " + server);
    const char* entry = nullptr;
    curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    LoginFolder_ = entry && entry[0] == '/' ? entry : "/";
}

void CurlFtpClient::MakeDirectory(const std::string& remotePath) {
    // The path is absolute: the folder the connection was left in by the last file sent
    // does not matter.
    curl_slist_free_all(Handle_->Commands);
    Handle_->Commands = curl_slist_append(nullptr, ("MKD " + remotePath).c_str());
    CURL* curl = Handle_->Curl;
    curl_easy_setopt(curl, CURLOPT_URL, Base_.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, Handle_->Commands);
    try {
        Perform("Creating " + remotePath);
    } catch (...) {
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        throw;
    }
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
}

void CurlFtpClient::SendFile(const std::filesystem::path& local, const std::string& remotePath,
                             bool text) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(local.c_str(), "rb"));
    if (!file)
        throw EInOutError("Cannot open file \"" + local.string() + "\"");
    CURL* curl = Handle_->Curl;
    const std::string url = Url(remotePath);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFromFile);
    UploadSource source{file.get(), text};
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, text ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, CURLFTP_CREATE_DIR_NONE);
    try {
        Perform("Sending " + remotePath);
    } catch (...) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        throw;
    }
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
}

void CurlFtpClient::Disconnect() {
    // Closing says QUIT and waits for the answer: a stalled server would hold it for the
    // whole response time, and a live one answers at once.
    if (Handle_ && Handle_->Curl)
        curl_easy_setopt(Handle_->Curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
    if (Handle_)
        Handle_ = std::make_unique<Handle>();
}

} // namespace picturon
