#include "TestKeyring.h"

#include "SecretServiceSession.h"

bool UseTestKeyring() {
    return SecretServiceSession::Shared().Owned("org.freedesktop.secrets");
}
