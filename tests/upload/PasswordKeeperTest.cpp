// The desktop program's passwords: the keyring is called by jobs that the test runs when
// it chooses, as the worker thread would, against the tests' real keyring.
#include "PasswordKeeper.h"

#include "FakePrompter.h"
#include "QueuedJobs.h"
#include "SecretServicePasswordStore.h"
#include "SecretServiceSession.h"

#include <gtest/gtest.h>

using namespace picturon;
using Answers = std::vector<std::optional<std::string>>;

namespace {

class PasswordKeeperTest : public testing::Test {
protected:
    PasswordKeeperTest() { SecretServiceSession::Shared(); }

    PasswordKeeper::Answer Record() {
        return [this](const std::optional<std::string>& password) { answers.push_back(password); };
    }

    QueuedJobs jobs;
    FakePrompter ask;
    Translator texts;
    Answers answers;
};

// No Secret Service answers this process for a while.
struct NoKeyring {
    NoKeyring() { setenv("SECRET_SERVICE_BUS_NAME", "org.picturon.test.NoSuchService", 1); }
    ~NoKeyring() { unsetenv("SECRET_SERVICE_BUS_NAME"); }
};

} // namespace

TEST_F(PasswordKeeperTest, WhatThisRunWroteIsKnownAtOnceAndReachesTheKeyringInTurn) {
    SecretServicePasswordStore keyring;
    PasswordKeeper passwords(keyring, jobs, ask, texts);
    SecretServicePasswordStore().Write("1700000000021", "in the keyring");
    SecretServicePasswordStore().Write("1700000000022", "old");

    passwords.Write("1700000000020", "typed");
    passwords.Fetch("1700000000020", Record()); // at once
    passwords.Fetch("1700000000021", Record()); // once the keyring has answered
    passwords.Fetch("1700000000021", Record()); // the same read answers both
    passwords.Fetch("1700000000022", Record());
    passwords.Write("1700000000022", "new"); // typed before the keyring answered: it wins
    EXPECT_EQ(answers, Answers{"typed"});
    EXPECT_TRUE(passwords.Pending());
    EXPECT_EQ(SecretServicePasswordStore().Read("1700000000020"), std::nullopt);

    jobs.RunAll();
    EXPECT_EQ(answers, (Answers{"typed", "in the keyring", "in the keyring", "new"}));
    EXPECT_FALSE(passwords.Pending());
    EXPECT_EQ(SecretServicePasswordStore().Read("1700000000020"), "typed");
    EXPECT_EQ(SecretServicePasswordStore().Read("1700000000022"), "new");

    // Known now: asked again, nothing waits for the keyring.
    passwords.Fetch("1700000000021", Record());
    EXPECT_EQ(answers.back(), "in the keyring");
    EXPECT_FALSE(passwords.Pending());

    passwords.Delete("1700000000020");
    passwords.Write("1700000000022", ""); // an empty password is none
    EXPECT_EQ(passwords.Read("1700000000020"), std::nullopt);
    jobs.RunAll();
    EXPECT_EQ(SecretServicePasswordStore().Read("1700000000020"), std::nullopt);
    EXPECT_EQ(SecretServicePasswordStore().Read("1700000000022"), std::nullopt);
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_TRUE(passwords.Remembers());
}

TEST_F(PasswordKeeperTest, AfterTheKeyringFailsPasswordsLiveInMemoryAndTheUserIsToldOnce) {
    const NoKeyring noKeyring;
    SecretServicePasswordStore absent;
    PasswordKeeper passwords(absent, jobs, ask, texts);

    // A password that could not be removed was not lost: nothing to tell.
    passwords.Delete("1700000000030");
    jobs.RunAll();
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_TRUE(passwords.Remembers());

    passwords.Fetch("1700000000031", Record());
    passwords.Write("1700000000032", "for now");
    passwords.Fetch("1700000000033", Record());
    jobs.RunNext(); // the read fails; what waited behind it is not sent any more
    EXPECT_FALSE(passwords.Pending());
    EXPECT_TRUE(jobs.Waiting.empty());
    EXPECT_EQ(answers, (Answers{std::nullopt, std::nullopt}));
    EXPECT_EQ(passwords.Read("1700000000032"), "for now");
    EXPECT_FALSE(passwords.Remembers());

    passwords.Write("1700000000034", "kept too");
    passwords.Fetch("1700000000034", Record());
    EXPECT_EQ(answers.back(), "kept too");
    EXPECT_FALSE(passwords.Pending());
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_EQ(ask.asked[0], "inform: FTP passwords cannot be remembered on this computer. A "
                            "password you enter is kept until Picturon is closed.\n\nNo keyring "
                            "answers on this computer.");
}
