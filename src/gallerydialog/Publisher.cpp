/*
 * Drives a publish from start to its one closing message: Start builds a PublishJob for the job
 * runner, and Finished reads its outcome. After the user agrees to plain FTP or accepts the
 * fingerprint, Finished starts a follow-up job that reuses the finished create run, so Job_ is set
 * again through Run.
 */
#include "Publisher.h"

#include "FingerprintQuestion.h"
#include "PlainFtpQuestion.h"
#include "PublishSummary.h"

namespace picturon {

void Publisher::Start(CreateJob::Inputs create, UploadRequest upload) {
    if (Running())
        return;
    Run(std::make_shared<PublishJob>(std::move(create), std::move(upload), S_.Texts));
}

void Publisher::Run(std::shared_ptr<PublishJob> job) {
    // Job_ is set before Changed fires, so Running() already answers true there; the callbacks
    // capture this, so the publisher must outlive the job.
    Job_ = job;
    if (S_.Progress)
        S_.Progress(0);
    if (S_.Changed)
        S_.Changed();
    S_.Jobs.StartJob(
        std::move(job),
        [this](int percent) {
            if (S_.Progress)
                S_.Progress(percent);
        },
        [this] { Finished(); });
}

void Publisher::Finished() {
    // Moving Job_ out makes Running() false before Changed fires and leaves it free for a
    // follow-up Run.
    const std::shared_ptr<PublishJob> job = std::move(Job_);
    if (S_.Changed)
        S_.Changed();
    const auto message = [this](std::string_view key) {
        return S_.Texts.LangText("Messages", key);
    };
    const CreateJob& create = job->Create();
    if (create.Result() == CreateJob::Outcome::Failed) {
        S_.Ask.Inform(message("The gallery could not be created.") + "\n\n" +
                          S_.Texts.TranslateMessage(create.Problem()),
                      S_.Texts.LangText("Captions", "Error"));
        return;
    }
    // Anything short of an upload, such as a cancel during or after the run, ends here.
    if (!job->Uploaded()) {
        S_.Ask.Inform(message("Publishing was cancelled before anything was sent."), "");
        return;
    }
    const UploadResult& result = job->Upload().Result();
    if (result.NoTls) {
        if (!AgreesToPlainFtp(result.Problem, S_.Ask, S_.Texts))
            return;
        UploadRequest request = job->Upload().Request();
        request.Trust.Protocol = FindUploadProtocol("FTP");
        if (S_.PlainFtp)
            S_.PlainFtp();
        Run(std::make_shared<PublishJob>(*job, std::move(request), S_.Texts));
        return;
    }
    if (AcceptShownFingerprint(result, S_.Ask, S_.Texts)) {
        UploadRequest request = job->Upload().Request();
        AcceptFingerprint(request.Trust, result.UntrustedFingerprint);
        if (S_.Accepted)
            S_.Accepted(request.Trust);
        Run(std::make_shared<PublishJob>(*job, std::move(request), S_.Texts));
        return;
    }
    // When ReportUpload returns false, no summary is shown.
    if (!ReportUpload(result, job->Upload().Request(), S_.Ask, S_.Texts, S_.OpenFile))
        return;
    // A cancelled upload keeps its last progress value and adds its own summary line below the
    // counts.
    if (S_.Progress && !result.Report.Cancelled)
        S_.Progress(100);
    std::string text = PublishSummary(create.Counts(), result.Report.Sent, S_.Texts);
    if (result.Report.Cancelled)
        text += "\n" + result.Report.Summary;
    for (const auto& note : create.Notes(S_.Texts))
        text += "\n\n" + note;
    S_.Ask.Inform(text, "");
}

} // namespace picturon
