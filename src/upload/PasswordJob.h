#pragma once

#include "BackgroundJob.h"
#include "PasswordStore.h"

#include <optional>
#include <string>

namespace picturon {

// One call to the keyring, made off the interface thread: it may wait for as long as the
// keyring asks the user for its own password. Cancelling it abandons the store, which is
// meant for a program that is closing.
class PasswordJob : public BackgroundJob {
public:
    enum class Action { Read, Write, Delete };

    PasswordJob(PasswordStore& store, Action action, std::string galleryId,
                std::string password = {})
        : Store_(store), Action_(action), GalleryId_(std::move(galleryId)),
          Password_(std::move(password)) {}

    void Run(const std::function<void(int percent)>& progress) override;

    Action What() const { return Action_; }
    const std::string& GalleryId() const { return GalleryId_; }
    // Once it has run: the password read, and why the call failed (empty when it did not).
    const std::optional<std::string>& Found() const { return Found_; }
    const std::string& Problem() const { return Problem_; }

protected:
    void Interrupt() override { Store_.Abandon(); }

private:
    PasswordStore& Store_;
    const Action Action_;
    const std::string GalleryId_, Password_;
    std::optional<std::string> Found_;
    std::string Problem_;
};

} // namespace picturon
