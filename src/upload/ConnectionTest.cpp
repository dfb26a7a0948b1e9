/*
 * Tests upload settings against a server without sending anything of the gallery. It connects and
 * logs in through the given UploadClient, and turns each kind of failure into an outcome with one
 * translated line. It then makes any missing folders on the way to the remote folder, sends and
 * deletes an empty probe file, and removes the folders it made. A scope guard stops watching for
 * cancel and disconnects on every way out. When the folder is writable and listUpload is set, a
 * dry-run upload fills the plan.
 */
#include "ConnectionTest.h"

#include "Fingerprint.h"
#include "GalleryUpload.h"

#include <initializer_list>
#include <random>

namespace picturon {

namespace {

// Each "%s" takes the next value in order, and the search resumes after the inserted value, so a
// "%s" inside a value stays as it is. For example, "Connected to %s with %s" with {"h", "SFTP"}
// gives "Connected to h with SFTP". Spare values are ignored and spare "%s" are kept.
std::string Filled(std::string text, std::initializer_list<std::string> values) {
    std::size_t from = 0;
    for (const auto& value : values) {
        const auto at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

// A server that echoes the password in its answer gets it masked.
std::string Masked(std::string what, const std::string& password) {
    if (password.empty())
        return what;
    // The search resumes right after the inserted "***", so the mask itself is never searched
    // again.
    for (auto at = what.find(password); at != std::string::npos; at = what.find(password, at + 3))
        what.replace(at, password.size(), "***");
    return what;
}

// A name no file of a gallery has and no two tests share.
std::string ProbeName() {
    // The name is eight bytes from std::random_device put through HexOf, behind a leading dot.
    std::random_device random;
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>(random() & 0xFF);
    return ".picturon-test-" + HexOf(bytes);
}

// A fingerprint pinned for the gallery changes the phrase. ServerProof::None leaves the switch and
// gets the unencrypted phrase.
std::string TrustPhrase(const ServerTrust& trust, const Translator& texts) {
    const auto text = [&](std::string_view key) { return texts.LangText("Messages", key); };
    switch (trust.Protocol->Proof) {
    case ServerProof::Certificate:
        return trust.CertificateFingerprint.empty()
                   ? text("the certificate is trusted")
                   : text("the certificate is the one accepted for this gallery");
    case ServerProof::HostKey:
        return trust.HostKeyFingerprint.empty()
                   ? text("the host key is known")
                   : text("the host key is the one accepted for this gallery");
    case ServerProof::None:
        break;
    }
    return text("nothing is encrypted: the password travels readable");
}

} // namespace

ConnectionTestResult TestConnection(const UploadRequest& request, UploadClient& client,
                                    const Translator& texts, const std::function<bool()>& cancelled,
                                    bool listUpload) {
    using Outcome = ConnectionTestResult::Outcome;
    const auto text = [&](std::string_view key) { return texts.LangText("Messages", key); };
    ConnectionTestResult result;
    client.WatchCancel(cancelled);
    // The destructor runs on every return and on exceptions escaping later calls such as
    // UploadGallery. It clears the cancel watch before disconnecting.
    const struct Done {
        UploadClient& Client;
        ~Done() {
            Client.WatchCancel({});
            Client.Disconnect();
        }
    } done{client};
    const std::string& server = request.Server;
    try {
        client.Connect(server, request.User, request.Password, request.Passive, request.Trust);
    } catch (const ETransferCancelled&) {
        result.Found = Outcome::Cancelled;
        result.Line = text("The connection test was cancelled.");
        return result;
    } catch (const ENoTls&) {
        result.Found = Outcome::NoTls;
        result.Line = NoTlsMessage(server, texts);
        return result;
    } catch (const EUntrustedServer& e) {
        // The fingerprint and HostKeyChanged are passed on so the caller can offer to accept the
        // fingerprint.
        result.Found = Outcome::Untrusted;
        result.Line = texts.TranslateMessage(e.what());
        result.UntrustedFingerprint = e.Fingerprint;
        result.HostKeyChanged = e.HostKeyChanged;
        return result;
    } catch (const std::exception& e) {
        // The password is masked before translation, so a server that echoes it in its answer
        // never shows it.
        result.Found = Outcome::Failed;
        result.Line =
            Filled(text("Could not connect to %s and log in: %s"),
                   {server, texts.TranslateMessage(Masked(ReasonOf(e), request.Password))});
        return result;
    }

    // The folders missing on the way to the remote folder are made as the upload would,
    // and removed again afterwards, deepest first.
    const std::string target = RemoteFolder(client.LoginFolder(), request.RemoteDirectory);
    std::vector<std::string> made;
    std::string problem;
    bool stopped = false;
    try {
        if (target != client.LoginFolder()) {
            // Searching from index 1 skips the root slash. For "/a/b/c" the loop makes "/a",
            // "/a/b", then "/a/b/c", which is the whole target taken with npos. Only folders that
            // were actually made are recorded.
            for (auto slash = target.find('/', 1);; slash = target.find('/', slash + 1)) {
                const std::string folder = target.substr(0, slash);
                try {
                    client.MakeDirectory(folder);
                    made.push_back(folder);
                } catch (const ETransferCancelled&) {
                    throw;
                } catch (const EConnectionLost&) {
                    throw;
                } catch (const Error&) {
                    // There already, or not ours to make: the probe tells.
                }
                if (slash == std::string::npos)
                    break;
            }
        }
        // Whether the send or the delete fails, the probe reports the folder as not writable.
        const std::string probe = JoinRemotePath(target, ProbeName());
        client.SendBytes("", probe);
        client.Delete(probe);
    } catch (const ETransferCancelled&) {
        // Cancel does not return yet, so the folders made are still removed below.
        stopped = true;
    } catch (const std::exception& e) {
        // The server's reason, without the test file's name.
        problem = texts.TranslateMessage(Masked(ReasonOf(e), request.Password));
    }
    // Removal goes from the deepest folder up, because a parent cannot be removed while it holds a
    // child. Failures are ignored.
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
        try {
            client.RemoveDirectory(*folder);
        } catch (const Error&) {
        }
    }
    // A cancel asked for after the last request finished still counts.
    if (stopped || (cancelled && cancelled())) {
        result.Found = Outcome::Cancelled;
        result.Line = text("The connection test was cancelled.");
        return result;
    }
    const std::string connected =
        Filled(text("Connected to %s with %s"), {server, request.Trust.Protocol->Name}) + "; " +
        TrustPhrase(request.Trust, texts) + "; ";
    if (!problem.empty()) {
        result.Found = Outcome::NotWritable;
        result.Line = connected + Filled(text("%s cannot be written: %s"), {target, problem});
        return result;
    }
    result.Found = Outcome::Ready;
    // If the test had to make folders, the line says the upload makes the folder.
    result.Line = connected + Filled(text(made.empty() ? "%s can be written."
                                                       : "%s can be written (the upload makes "
                                                         "it)."),
                                     {target});
    if (listUpload) {
        // When UploadEntries yields nothing, Plan stays empty. The dry run reuses this connection
        // before the guard disconnects.
        if (const auto entries = UploadEntries(request.LocalFolder)) {
            UploadChoices choices;
            choices.DryRun = true;
            choices.SendEverything = request.SendEverything;
            choices.Site = SiteName(request);
            result.Plan = UploadGallery(client, request.LocalFolder, *entries,
                                        request.RemoteDirectory, texts, {{}, cancelled}, choices);
        }
    }
    return result;
}

} // namespace picturon
