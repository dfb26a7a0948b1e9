#pragma once

#include "BackgroundJob.h"
#include "PasswordJob.h"
#include "PasswordStore.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

// The FTP passwords of the desktop program. They go to the keyring through calls that run
// off the interface thread one after the other, so a keyring that asks the user for its
// own password never stops the window. What this run wrote or read is known at once.
// After the keyring's first failure (refused, cancelled, absent) the passwords live in
// memory until the program ends, and the user is told once. A password is never put
// anywhere else. Every member is called on the interface thread.
class PasswordKeeper : public PasswordStore {
public:
    using Answer = std::function<void(const std::optional<std::string>& password)>;

    PasswordKeeper(PasswordStore& keyring, JobRunner& jobs, Prompter& ask, const Translator& texts)
        : Keyring_(keyring), Jobs_(jobs), Ask_(ask), Texts_(texts) {}

    // Calls answer with the gallery's password: at once when this run knows it, else once
    // the keyring has answered (with none when it failed).
    void Fetch(const std::string& galleryId, Answer answer);
    // Without waiting: what this run knows of the gallery's password.
    std::optional<std::string> Read(const std::string& galleryId) override;
    // Known at once; in the keyring when its turn comes. An empty password removes it.
    void Write(const std::string& galleryId, const std::string& password) override;
    void Delete(const std::string& galleryId) override;
    // The program closes without waiting any longer: calls not begun are dropped, and the
    // one under way gives up.
    void Abandon() override;

    // Keyring calls wait or run.
    bool Pending() const { return Running_ || !Waiting_.empty(); }
    bool Remembers() const { return !Failed_; }
    // Told when the last waiting call has ended.
    std::function<void()> Idle;

private:
    struct Call {
        PasswordJob::Action What;
        std::string GalleryId, Password;
        std::vector<Answer> Answers;
    };
    void Queue(Call call);
    void StartNext();
    void Finished();
    // The first failure: the calls still waiting are answered from memory and dropped.
    void GiveUpKeyring(const std::string& problem);

    PasswordStore& Keyring_;
    JobRunner& Jobs_;
    Prompter& Ask_;
    const Translator& Texts_;
    std::map<std::string, std::optional<std::string>> Known_;
    std::deque<Call> Waiting_;
    std::shared_ptr<PasswordJob> Running_;
    std::vector<Answer> RunningAnswers_;
    bool Failed_ = false, Abandoned_ = false;
};

} // namespace picturon
