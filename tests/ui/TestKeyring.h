#pragma once

#include <memory>

// Makes a private session bus with GNOME Keyring this process's Secret Service, for the
// windows that keep FTP passwords; true once it answers. Apart from the window tests,
// because GLib's headers clash with Qt's keywords.
bool UseTestKeyring();

class LockedKeyring;

// While it lives, the windows' Secret Service is a keyring that asks before it keeps
// anything, its questions answered as the test says (see LockedKeyring.h).
class TestLockedKeyring {
public:
    TestLockedKeyring();
    ~TestLockedKeyring();
    TestLockedKeyring(const TestLockedKeyring&) = delete;
    TestLockedKeyring& operator=(const TestLockedKeyring&) = delete;

    // The next question is answered after that many milliseconds, or cancelled then.
    void WillAnswer(int milliseconds, bool answered);
    // A question waits for its answer.
    bool Asking() const;
    // As after a new login: what the keyring holds is kept, locked.
    void Restart();

private:
    std::unique_ptr<LockedKeyring> Keyring_;
};
