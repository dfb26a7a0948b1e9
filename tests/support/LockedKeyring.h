#pragma once

#include "SecretServiceSession.h"

#define GCR_API_SUBJECT_TO_CHANGE
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gcr/gcr-base.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A second GNOME Keyring on the tests' private session bus, one that has to ask the user
// before it keeps anything: it starts without a login keyring ("Choose password for new
// keyring"), and after Restart its keyring is locked ("Unlock keyring"). Its questions go
// to gcr's mock prompter in this process, which answers each as the test said, after the
// test's delay. While the object lives, this process's Secret Service clients (and the
// programs it starts) use this keyring. One at a time.
class LockedKeyring {
public:
    static constexpr const char* Name = "org.picturon.test.LockedKeyring";

    LockedKeyring() {
        Start();
        setenv("SECRET_SERVICE_BUS_NAME", Name, 1);
    }
    ~LockedKeyring() {
        unsetenv("SECRET_SERVICE_BUS_NAME");
        Stop();
    }
    LockedKeyring(const LockedKeyring&) = delete;
    LockedKeyring& operator=(const LockedKeyring&) = delete;

    // The next question is answered after delay: with the keyring's password, or cancelled.
    static void WillAnswer(std::chrono::milliseconds delay, bool answered) {
        gcr_mock_prompter_set_delay_msec(static_cast<guint>(delay.count()));
        if (answered)
            gcr_mock_prompter_expect_password_ok("keyring password", nullptr);
        else
            gcr_mock_prompter_expect_password_cancel();
    }
    // A question is on the screen, waiting for its answer.
    static bool Asking() { return gcr_mock_prompter_is_prompting(); }
    // A question the test prepared was not asked.
    static bool AnswerLeft() { return gcr_mock_prompter_is_expecting(); }

    // As after a new login: the keyring made so far is kept, and locked; questions not
    // asked yet are forgotten.
    void Restart() {
        Stop();
        Start();
    }

private:
    // gcr's mock prompter, started before the keyring that asks it and stopped after it.
    struct Prompter {
        std::string Name;
        Prompter() : Name((SecretServiceSession::Shared(), gcr_mock_prompter_start())) {}
        ~Prompter() { gcr_mock_prompter_stop(); }
        Prompter(const Prompter&) = delete;
        Prompter& operator=(const Prompter&) = delete;
    };

    void Start() {
        Questions_.emplace();
        std::filesystem::create_directories(Dir_ / "run");
        std::filesystem::permissions(Dir_ / "run", std::filesystem::perms::owner_all);
        Daemon_.emplace(
            std::vector<std::string>{"gnome-keyring-daemon", "--foreground",
                                     "--components=secrets"},
            [] { return SecretServiceSession::Shared().Owned(Name); },
            std::vector<std::string>{
                "DBUS_SESSION_BUS_ADDRESS=" + std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")),
                "HOME=" + Dir_.Path().string(), "XDG_DATA_HOME=" + (Dir_ / "data").string(),
                "XDG_RUNTIME_DIR=" + (Dir_ / "run").string(), "PATH=/usr/bin:/bin",
                std::string("GNOME_KEYRING_TEST_SERVICE=") + Name,
                "GNOME_KEYRING_TEST_PROMPTER=" + Questions_->Name});
    }
    void Stop() {
        Daemon_.reset();
        Questions_.reset();
        // The name is free again before a next keyring claims it.
        for (int i = 0; i < 200 && SecretServiceSession::Shared().Owned(Name); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    TempDir Dir_;
    std::optional<Prompter> Questions_;
    std::optional<ServerProcess> Daemon_;
};
