#pragma once

#include "ServerProcess.h"
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <string>

// A private D-Bus session bus with GNOME Keyring's Secret Service on it, its keyring
// unlocked with a known password and kept in a temp folder. The first use makes it
// this process's session bus; it lives until the process ends, because GLib keeps one
// session bus connection per process.
class SecretServiceSession {
public:
    static SecretServiceSession& Shared() {
        static SecretServiceSession session;
        return session;
    }

    // Whether name is owned on the bus now.
    bool Owned(const char* name) const {
        GVariant* reply = g_dbus_connection_call_sync(
            Bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
        if (!reply)
            return false;
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        return owned;
    }

    const std::filesystem::path& Folder() const { return Dir_.Path(); }

private:
    SecretServiceSession()
        : Address_("unix:path=" + (Dir_ / "bus").string()),
          Daemon_(
              {"dbus-daemon", "--nofork", "--config-file=" + BusConfig(Dir_, Address_).string()},
              [this] { return std::filesystem::exists(Dir_ / "bus"); }),
          Bus_(Connect(Address_)),
          // Without a password the login keyring is never made, and with it the default
          // collection that items go to.
          Keyring_({"/bin/sh", "-c",
                    "printf test | exec gnome-keyring-daemon --foreground --unlock "
                    "--components=secrets"},
                   [this] { return Owned("org.freedesktop.secrets"); },
                   {"DBUS_SESSION_BUS_ADDRESS=" + Address_, "HOME=" + Dir_.Path().string(),
                    "XDG_DATA_HOME=" + (Dir_ / "data").string(),
                    "XDG_RUNTIME_DIR=" + RuntimeFolder(Dir_).string(), "PATH=/usr/bin:/bin"}) {}
    ~SecretServiceSession() { g_object_unref(Bus_); }

    // A session bus that starts no service by itself: a Secret Service that is not up yet
    // must not be replaced by one the bus starts with the user's own keyrings, which would
    // outlive the test.
    static std::filesystem::path BusConfig(const TempDir& dir, const std::string& address) {
        const auto file = dir / "bus.conf";
        std::ofstream(file) << "<busconfig><type>session</type><listen>" << address
                            << "</listen><auth>EXTERNAL</auth>"
                               "<policy context=\"default\"><allow send_destination=\"*\" "
                               "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                               "<allow own=\"*\"/></policy></busconfig>\n";
        return file;
    }

    static std::filesystem::path RuntimeFolder(const TempDir& dir) {
        const auto folder = dir / "run";
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        return folder;
    }

    static GDBusConnection* Connect(const std::string& address) {
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!bus)
            throw std::runtime_error("the test's session bus cannot be reached");
        // Stopping the bus at exit must not end this process with SIGTERM.
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        return bus;
    }

    TempDir Dir_;
    std::string Address_;
    ServerProcess Daemon_;
    GDBusConnection* Bus_;
    ServerProcess Keyring_;
};
