#pragma once

#include "BackgroundJob.h"
#include "UploadTransfer.h"

namespace picturon {

// The upload off the interface thread, on a connection of its own.
class UploadJob : public BackgroundJob {
public:
    UploadJob(UploadRequest request, Translator texts)
        : Request_(std::move(request)), Texts_(std::move(texts)) {}

    void Run(const std::function<void(int percent)>& progress) override {
        const auto client = NewUploadClient(*Request_.Trust.Protocol);
        Result_ =
            RunUpload(Request_, *client, Texts_, {progress, [this] { return CancelRequested(); }});
    }

    const UploadRequest& Request() const { return Request_; }
    // What came of the transfer, once it has ended.
    const UploadResult& Result() const { return Result_; }

private:
    UploadRequest Request_;
    Translator Texts_;
    UploadResult Result_;
};

} // namespace picturon
