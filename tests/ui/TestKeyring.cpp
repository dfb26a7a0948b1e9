/*
 * Forwards the test hooks to LockedKeyring: WillAnswer and Asking reach its static members, while
 * Restart reaches the instance this object owns for its lifetime.
 */
#include "TestKeyring.h"

#include "LockedKeyring.h"
#include "SecretServiceSession.h"

bool UseTestKeyring() {
    // Asks the shared session whether the Secret Service name is owned.
    return SecretServiceSession::Shared().Owned("org.freedesktop.secrets");
}

TestLockedKeyring::TestLockedKeyring() : Keyring_(std::make_unique<LockedKeyring>()) {}

TestLockedKeyring::~TestLockedKeyring() = default;

void TestLockedKeyring::WillAnswer(int milliseconds, bool answered) {
    LockedKeyring::WillAnswer(std::chrono::milliseconds(milliseconds), answered);
}

bool TestLockedKeyring::Asking() const {
    return LockedKeyring::Asking();
}

void TestLockedKeyring::Restart() {
    Keyring_->Restart();
}
