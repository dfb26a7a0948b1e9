/*
 * A job built from an earlier one finds the create already Done and goes straight to the upload; a
 * cancel between the parts leaves Uploaded_ false.
 */
#include "PublishJob.h"

#include "PublishSummary.h"

namespace picturon {

void PublishJob::Run(const std::function<void(int percent)>& progress) {
    if (Create_->Result() != CreateJob::Outcome::Done)
        Create_->Run(PublishGauge(progress, false));
    if (Create_->Result() != CreateJob::Outcome::Done || CancelRequested())
        return;
    Upload_->Run(PublishGauge(progress, true));
    Uploaded_ = true;
}

} // namespace picturon
