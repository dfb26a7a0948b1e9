#pragma once

#include "Prompter.h"
#include "PublishJob.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace picturon {

// "Publish" as the settings dialog and the editor page start it: the job off the interface
// thread, then one message with what it did ("2 pages and 1 picture made, 3 files sent")
// or what stopped it. A server that cannot prove who it is is asked about as the upload
// asks, and once accepted the upload goes on without making the gallery again; so does a
// server without TLS once the user agrees to plain FTP.
class Publisher {
public:
    struct Services {
        JobRunner& Jobs;
        Prompter& Ask;
        const Translator& Texts;
        std::function<void(int percent)> Progress;
        // Told when a publish starts and once it has ended, for the buttons.
        std::function<void()> Changed;
        // The user accepted the server's fingerprint: the gallery keeps it.
        std::function<void(const ServerTrust& pins)> Accepted;
        // The user chose plain FTP for a server without TLS: the gallery keeps it.
        std::function<void()> PlainFtp;
        std::function<void(const std::filesystem::path&)> OpenFile;
    };

    explicit Publisher(Services services) : S_(std::move(services)) {}

    void Start(CreateJob::Inputs create, UploadRequest upload);
    void Cancel() {
        if (Job_)
            Job_->Cancel();
    }
    bool Running() const { return Job_ != nullptr; }

private:
    void Run(std::shared_ptr<PublishJob> job);
    void Finished();

    Services S_;
    std::shared_ptr<PublishJob> Job_;
};

} // namespace picturon
