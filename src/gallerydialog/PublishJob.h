#pragma once

#include "BackgroundJob.h"
#include "CreateJob.h"
#include "UploadJob.h"

#include <memory>

namespace picturon {

// The create run and then the upload of what it changed, off the interface thread, on one
// gauge: the run fills its first half, the upload its second. A run that fails or is
// cancelled sends nothing; Cancel stops whichever part is under way.
class PublishJob : public BackgroundJob {
public:
    PublishJob(CreateJob::Inputs create, UploadRequest upload, Translator texts)
        : Create_(std::make_shared<CreateJob>(std::move(create))),
          Upload_(std::make_shared<UploadJob>(std::move(upload), std::move(texts))) {}
    // The upload once more, after the user accepted the server's fingerprint; what the
    // earlier job's run made stays its part of the summary.
    PublishJob(const PublishJob& earlier, UploadRequest upload, Translator texts)
        : Create_(earlier.Create_),
          Upload_(std::make_shared<UploadJob>(std::move(upload), std::move(texts))) {}

    void Run(const std::function<void(int percent)>& progress) override;

    const CreateJob& Create() const { return *Create_; }
    const UploadJob& Upload() const { return *Upload_; }
    // The upload took place (well or not): the run ended well and Cancel came not before.
    bool Uploaded() const { return Uploaded_; }

protected:
    void Interrupt() override {
        Create_->Cancel();
        Upload_->Cancel();
    }

private:
    std::shared_ptr<CreateJob> Create_;
    std::shared_ptr<UploadJob> Upload_;
    bool Uploaded_ = false;
};

} // namespace picturon
