/*
 * Remembers each gallery's password in memory at once and hands the matching keyring call to a
 * queue that runs one PasswordJob at a time. Queue starts a job only when none is running, and
 * Finished, called when that job ends, answers its waiting callers and starts the next call. Reads
 * of the same gallery share one call and its answers. The first failed read or write sets Failed_
 * and answers the queued calls from memory. After that, nothing more reaches the keyring, as is
 * also the case after Abandon.
 */
#include "PasswordKeeper.h"

#include "FallbackPasswordStore.h"

#include <algorithm>

namespace picturon {

using Action = PasswordJob::Action;

void PasswordKeeper::Fetch(const std::string& galleryId, Answer answer) {
    // A gallery stored as known with no password (after Delete or an empty Write) also answers at
    // once, with none, without asking the keyring.
    if (const auto known = Known_.find(galleryId); known != Known_.end()) {
        answer(known->second);
        return;
    }
    // With the keyring given up or abandoned, a gallery this run never saw simply has no password.
    if (Failed_ || Abandoned_) {
        answer(std::nullopt);
        return;
    }
    // A read of the same gallery already on its way answers this one too.
    if (Running_ && Running_->What() == Action::Read && Running_->GalleryId() == galleryId) {
        RunningAnswers_.push_back(std::move(answer));
        return;
    }
    const auto waiting = std::find_if(Waiting_.begin(), Waiting_.end(), [&](const Call& call) {
        return call.What == Action::Read && call.GalleryId == galleryId;
    });
    if (waiting != Waiting_.end()) {
        waiting->Answers.push_back(std::move(answer));
        return;
    }
    Queue({Action::Read, galleryId, {}, {std::move(answer)}});
}

std::optional<std::string> PasswordKeeper::Read(const std::string& galleryId) {
    const auto known = Known_.find(galleryId);
    return known == Known_.end() ? std::nullopt : known->second;
}

void PasswordKeeper::Write(const std::string& galleryId, const std::string& password) {
    // Memory is updated before the keyring call is queued, so Read and Fetch see the new value
    // while the call still waits its turn.
    Known_[galleryId] = password.empty() ? std::nullopt : std::optional(password);
    if (!Failed_ && !Abandoned_)
        Queue({Action::Write, galleryId, password, {}});
}

void PasswordKeeper::Delete(const std::string& galleryId) {
    // Kept as an entry holding none rather than erased, so a later Fetch answers at once instead
    // of reading the old password back from the keyring.
    Known_[galleryId] = std::nullopt;
    if (!Failed_ && !Abandoned_)
        Queue({Action::Delete, galleryId, {}, {}});
}

void PasswordKeeper::Abandon() {
    Abandoned_ = true;
    Waiting_.clear();
    // The running job is not dropped here; its Finished still runs and then only tells Idle.
    Keyring_.Abandon();
}

void PasswordKeeper::Queue(Call call) {
    Waiting_.push_back(std::move(call));
    // When a job is running, its Finished starts this call later.
    if (!Running_)
        StartNext();
}

void PasswordKeeper::StartNext() {
    if (Waiting_.empty()) {
        if (Idle)
            Idle();
        return;
    }
    Call call = std::move(Waiting_.front());
    Waiting_.pop_front();
    Running_ = std::make_shared<PasswordJob>(Keyring_, call.What, call.GalleryId, call.Password);
    RunningAnswers_ = std::move(call.Answers);
    // Progress reports are ignored; only the end matters.
    Jobs_.StartJob(
        Running_, [](int) {}, [this] { Finished(); });
}

void PasswordKeeper::Finished() {
    // Running state is cleared before any answer runs, so an answer that calls Fetch or Write
    // queues a call that can start at once.
    const std::shared_ptr<PasswordJob> job = std::move(Running_);
    std::vector<Answer> answers = std::move(RunningAnswers_);
    Running_.reset();
    RunningAnswers_.clear();
    // A job failed when its Problem text is not empty.
    const bool failed = !job->Problem().empty();
    if (job->What() == Action::Read) {
        // A password typed meanwhile is newer than what the keyring held.
        const auto known = failed ? Known_.find(job->GalleryId())
                                  : Known_.try_emplace(job->GalleryId(), job->Found()).first;
        const std::optional<std::string> password =
            known == Known_.end() ? std::nullopt : known->second;
        for (const Answer& answer : answers)
            answer(password);
    }
    // A password that could not be removed was not lost: nothing to tell.
    if (failed && !Abandoned_ && job->What() != Action::Delete && !Failed_)
        GiveUpKeyring(job->Problem());
    // Waiting calls were cleared by Abandon, so there is nothing further to start.
    if (Abandoned_) {
        if (Idle)
            Idle();
    } else if (!Running_) { // an answer may have queued and started a call already
        StartNext();
    }
}

void PasswordKeeper::GiveUpKeyring(const std::string& problem) {
    // Set before the answers run, so an answer that writes cannot queue another keyring call, and
    // the user is told only this once.
    Failed_ = true;
    std::deque<Call> dropped = std::move(Waiting_);
    Waiting_.clear();
    for (const Call& call : dropped)
        for (const Answer& answer : call.Answers)
            answer(Read(call.GalleryId));
    Ask_.Inform(PasswordsNotRemembered(Texts_, problem), "");
}

} // namespace picturon
