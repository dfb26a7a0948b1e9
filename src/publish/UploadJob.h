#pragma once

#include "BackgroundJob.h"
#include "CurlFtpClient.h"
#include "FtpTransfer.h"

namespace picturon {

// The upload off the interface thread, on a connection of its own.
class UploadJob : public BackgroundJob {
public:
    UploadJob(FtpTransferRequest request, Translator texts)
        : Request_(std::move(request)), Texts_(std::move(texts)) {}

    void Run(const std::function<void(int percent)>& progress) override {
        CurlFtpClient client;
        Result_ = RunFtpTransfer(Request_, client, Texts_,
                                 {progress, [this] { return CancelRequested(); }});
    }

    const FtpTransferRequest& Request() const { return Request_; }
    // What came of the transfer, once it has ended.
    const FtpTransferResult& Result() const { return Result_; }

private:
    FtpTransferRequest Request_;
    Translator Texts_;
    FtpTransferResult Result_;
};

} // namespace picturon
