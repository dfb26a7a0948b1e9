#pragma once

#include "BackgroundJob.h"
#include "ConnectionTest.h"

namespace picturon {

// The FTP page's connection test off the interface thread, on a connection of its own.
class ConnectionTestJob : public BackgroundJob {
public:
    ConnectionTestJob(UploadRequest request, Translator texts)
        : Request_(std::move(request)), Texts_(std::move(texts)) {}

    void Run(const std::function<void(int percent)>&) override {
        const auto client = NewUploadClient(*Request_.Trust.Protocol);
        Result_ = TestConnection(Request_, *client, Texts_, [this] { return CancelRequested(); });
    }

    const UploadRequest& Request() const { return Request_; }
    // What the test found, once it has ended.
    const ConnectionTestResult& Result() const { return Result_; }

private:
    UploadRequest Request_;
    Translator Texts_;
    ConnectionTestResult Result_;
};

} // namespace picturon
