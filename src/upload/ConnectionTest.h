#pragma once

#include "TranslationScript.h"
#include "UploadClient.h"
#include "UploadTransfer.h"

#include <functional>
#include <string>

namespace picturon {

// What a test of the FTP settings found, without sending anything of the gallery.
struct ConnectionTestResult {
    enum class Outcome {
        Ready,       // connected, logged in, trusted, and the remote folder can be written
        NotWritable, // all but the last
        NoTls,       // FTPS was asked for and the server offers no TLS
        Untrusted,   // the server could not prove who it is
        Failed,      // no connection or no login
        Cancelled
    };
    Outcome Found = Outcome::Failed;
    // What was found, in one line of the user's language.
    std::string Line;
    // For Untrusted: the fingerprint the server showed, which the user may accept for the
    // gallery unless it is a changed host key.
    std::string UntrustedFingerprint;
    bool HostKeyChanged = false;
    // When the upload was to be listed and the server could be read: what it would send.
    UploadReport Plan;
};

// Connects and logs in as the upload would, checks the server's proof of identity and
// that the remote folder can be written (a file of a unique name is sent and removed, and
// folders the test had to make are removed again), then disconnects. With listUpload a
// Ready test also reads the server's manifest and lists what an upload would send and
// remove. cancelled is asked while a request is under way.
ConnectionTestResult TestConnection(const UploadRequest& request, UploadClient& client,
                                    const Translator& texts, const std::function<bool()>& cancelled,
                                    bool listUpload = false);

} // namespace picturon
