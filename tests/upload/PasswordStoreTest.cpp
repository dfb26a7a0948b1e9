/*
 * Tests the keyring-backed password store and its in-memory fallback against the tests' Secret
 * Service session. The tests cover round trips with replacement and deletion, gallery settings
 * that keep the password out of the ini data, what happens when no service answers, a probe
 * program run with no session bus, and a keyring that stays locked and asks the user. Each test
 * builds its own stores. The fixture holds the shared session, a FakePrompter that records what
 * the user would be told, and a Translator.
 */
#include "Base64.h"
#include "FakePrompter.h"
#include "FallbackPasswordStore.h"
#include "GallerySettings.h"
#include "LockedKeyring.h"
#include "SecretServicePasswordStore.h"
#include "SecretServiceSession.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <sstream>
#include <thread>

using namespace picturon;
using namespace std::chrono_literals;

namespace {

class PasswordStoreTest : public ::testing::Test {
protected:
    SecretServiceSession& session = SecretServiceSession::Shared();
    FakePrompter prompter;
    Translator texts;
};

// Points the Secret Service clients of this process at another bus name for a while.
struct ServiceNamed {
    // Overwrites any value already set; the destructor unsets the variable rather than putting an
    // earlier value back.
    explicit ServiceNamed(const char* name) { setenv("SECRET_SERVICE_BUS_NAME", name, 1); }
    ~ServiceNamed() { unsetenv("SECRET_SERVICE_BUS_NAME"); }
};

// What another Secret Service client finds under the attributes the items carry.
std::string LookUpByAttributes(const std::string& galleryId) {
    // SECRET_SCHEMA_DONT_MATCH_NAME makes the lookup match on the attributes alone, whatever
    // schema name the store writes under. The entry with a null name ends the attribute list.
    static const SecretSchema anySchema = {"org.example.Other",
                                           SECRET_SCHEMA_DONT_MATCH_NAME,
                                           {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"gallery-id", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                           0,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr};
    // The attribute name and value pairs end with nullptr. The call returns null when no item
    // matches, which becomes "(none)" below.
    gchar* found =
        secret_password_lookup_sync(&anySchema, nullptr, nullptr, "application", "picturon",
                                    "gallery-id", galleryId.c_str(), nullptr);
    std::string password = found ? found : "(none)";
    secret_password_free(found);
    return password;
}

} // namespace

TEST_F(PasswordStoreTest, TheKeyringKeepsOnePasswordPerGallery) {
    // Every later check goes against this service, so the test stops at once if the session does
    // not own the standard name.
    ASSERT_TRUE(session.Owned("org.freedesktop.secrets"));
    SecretServicePasswordStore store;
    EXPECT_EQ(store.Read("1700000000001"), std::nullopt);

    store.Write("1700000000001", "first");
    store.Write("1700000000002", "pässwörd €/@:\"");
    store.Write("1700000000001", "second"); // replaces, never adds
    {
        // A second store reads what the first wrote, as a later run of the program would.
        SecretServicePasswordStore nextRun;
        EXPECT_EQ(nextRun.Read("1700000000001"), "second");
        EXPECT_EQ(nextRun.Read("1700000000002"), "pässwörd €/@:\"");
    }
    EXPECT_EQ(LookUpByAttributes("1700000000001"), "second");

    store.Delete("1700000000001");
    // Deleting twice must not throw.
    store.Delete("1700000000001"); // nothing left to delete is no error
    EXPECT_EQ(store.Read("1700000000001"), std::nullopt);
    EXPECT_EQ(store.Read("1700000000002"), "pässwörd €/@:\"");

    // Writing an empty password removes the item instead of storing an empty secret.
    store.Write("1700000000002", ""); // an empty password leaves no item behind
    EXPECT_EQ(LookUpByAttributes("1700000000002"), "(none)");
    EXPECT_EQ(store.Read("1700000000002"), std::nullopt);
}

TEST_F(PasswordStoreTest, GallerySettingsKeepThePasswordInTheKeyringOnly) {
    SecretServicePasswordStore keyring;
    FallbackPasswordStore passwords(keyring, prompter, texts);
    TMegaIni ini;
    // The ini starts with a Base64-encoded password under FTP/Password, and reading the settings
    // must take it from there.
    ini.WriteString("FTP", "Password", Base64Encode("from a gallery data file"));
    GallerySettings settings = ReadGallerySettings(ini, passwords, "1700000000003");
    EXPECT_EQ(settings.Password, "from a gallery data file");

    WriteGallerySettings(ini, settings, passwords, "1700000000003");
    // After writing, the key reads back as the default "none", and the encoded password appears
    // nowhere in the saved text; only the keyring holds it.
    EXPECT_EQ(ini.ReadString("FTP", "Password", "none"), "none"); // written empty
    EXPECT_EQ(ini.SaveToString().find(Base64Encode("from a gallery data file")), std::string::npos);
    EXPECT_EQ(LookUpByAttributes("1700000000003"), "from a gallery data file");
    EXPECT_EQ(ReadGallerySettings(ini, passwords, "1700000000003").Password,
              "from a gallery data file");
    EXPECT_TRUE(passwords.Remembers());
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(PasswordStoreTest, WithoutASecretServiceThePasswordLastsTheSessionAndTheUserIsToldOnce) {
    const ServiceNamed noService("org.picturon.test.NoSuchService");
    SecretServicePasswordStore absent;
    // Building the store does not throw; the first call that reaches the absent service does.
    EXPECT_THROW(absent.Read("1"), EPasswordStoreError);

    FallbackPasswordStore passwords(absent, prompter, texts);
    passwords.Write("1700000000004", "for now");
    EXPECT_EQ(passwords.Read("1700000000004"), "for now");
    passwords.Write("1700000000005", "another");
    // Two writes give one message, and that message never contains the password itself.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].find("cannot be remembered"), std::string::npos);
    EXPECT_EQ(prompter.asked[0].find("for now"), std::string::npos);
    EXPECT_FALSE(passwords.Remembers());

    passwords.Delete("1700000000004");
    EXPECT_EQ(passwords.Read("1700000000004"), std::nullopt);
    FakePrompter quiet;
    // A fresh fallback store with its own prompter shows that a delete which cannot reach the
    // service tells the user nothing.
    FallbackPasswordStore nextRun(absent, quiet, texts);
    nextRun.Delete("1700000000005"); // nothing lost, nothing to tell
    EXPECT_TRUE(quiet.asked.empty());
    EXPECT_EQ(nextRun.Read("1700000000005"), std::nullopt);
}

TEST(PasswordStoreWithoutBusTest, AProgramWithoutSessionBusKeepsThePasswordForTheSession) {
    TempDir dir;
    // The first case points at a socket path in the temporary directory that nothing creates. The
    // second, with env -i, leaves neither a bus address nor a display.
    const std::string environments[] = {
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir / "gone").string(),
        "", // no bus address and no display to start one for
    };
    for (const std::string& bus : environments) {
        SCOPED_TRACE(bus);
        // PASSWORD_STORE_PROBE is pasted in as a string literal, joined to the neighbouring
        // literal. The probe's stdout and stderr both go to the out file.
        const std::string command = "env -i PATH=/usr/bin:/bin HOME=" + dir.Path().string() + " " +
                                    bus + " " PASSWORD_STORE_PROBE " > " + (dir / "out").string() +
                                    " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(dir / "out");
        std::stringstream out;
        out << in.rdbuf();
        const std::string text = out.str();
        // The notice must be the very first output, and searching from offset 1 checks that no
        // second "told:" follows it.
        EXPECT_EQ(text.find("told: FTP passwords cannot be remembered"), 0u) << text;
        EXPECT_NE(text.find("\nread: s3cret\nafter delete: (none)\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("told:", 1), std::string::npos) << text;
    }
}

namespace {

// The message of the EPasswordStoreError the action raised, else "(none)".
template <class Action> std::string Refusal(Action action) {
    // Only EPasswordStoreError is caught; any other exception leaves the test.
    try {
        action();
    } catch (const EPasswordStoreError& e) {
        return e.what();
    }
    return "(none)";
}

} // namespace

TEST_F(PasswordStoreTest, AKeyringThatAsksFirstKeepsThePasswordOnlyWhenTheUserAnswers) {
    LockedKeyring keyring;
    const std::string id = "1700000000040";
    // The new keyring's password is not chosen: said in words, without D-Bus object paths.
    keyring.WillAnswer(50ms, false);
    EXPECT_EQ(Refusal([&] { SecretServicePasswordStore().Write(id, "secret"); }),
              "The keyring did not take the password: it stayed locked, or its question was "
              "cancelled.");
    // With an accepting answer queued, the same write goes through.
    keyring.WillAnswer(50ms, true);
    SecretServicePasswordStore().Write(id, "secret");

    // Locked after a new login: a refused unlocking is no "no password".
    keyring.Restart();
    keyring.WillAnswer(50ms, false);
    EXPECT_EQ(Refusal([&] { SecretServicePasswordStore().Read(id); }),
              "The keyring did not give the password: it stayed locked, or its question was "
              "cancelled.");
    keyring.WillAnswer(50ms, true);
    EXPECT_EQ(SecretServicePasswordStore().Read(id), "secret");
    // Every queued answer has been used, so each call really did wait for one.
    EXPECT_FALSE(keyring.AnswerLeft());
}

TEST_F(PasswordStoreTest, ACallWaitingForTheUserGivesUpWhenAbandonedOrOutOfPatience) {
    LockedKeyring keyring;
    const std::string id = "1700000000041";
    keyring.WillAnswer(50ms, true);
    SecretServicePasswordStore().Write(id, "secret");
    const std::string closing = "The keyring was not waited for, as Picturon was closing.";
    // Locked; nobody answers its question while the test runs.
    keyring.Restart();
    keyring.WillAnswer(20s, true);
    // The queued answer comes after 20 seconds, far beyond this store's 300 ms patience, so Read
    // gives up instead.
    EXPECT_EQ(Refusal([&] { SecretServicePasswordStore(300ms).Read(id); }),
              "The keyring did not answer within 1 seconds. It may be asking for its password "
              "in a window of its own.");

    keyring.Restart();
    keyring.WillAnswer(20s, true);
    SecretServicePasswordStore store;
    // Polls every 10 ms until the keyring is asking, then calls Abandon from this thread while
    // Read is still blocked in the main thread.
    std::thread closer([&] {
        while (!keyring.Asking())
            std::this_thread::sleep_for(10ms);
        store.Abandon();
    });
    EXPECT_EQ(Refusal([&] { store.Read(id); }), closing);
    closer.join();
    // Once abandoned, the same store refuses later calls with the closing message and sends
    // nothing to the keyring.
    EXPECT_EQ(Refusal([&] { store.Write(id, "other"); }), closing); // nothing is asked any more
    // The question was left to the user: dismissing it would have ended GNOME Keyring.
    EXPECT_TRUE(keyring.Asking());
    // The keyring service is still on the bus after the abandoned call.
    EXPECT_TRUE(session.Owned(LockedKeyring::Name));
}
