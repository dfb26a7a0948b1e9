#pragma once

// Makes a private session bus with GNOME Keyring this process's Secret Service, for the
// windows that keep FTP passwords; true once it answers. Apart from the window tests,
// because GLib's headers clash with Qt's keywords.
bool UseTestKeyring();
