// Stores and reads back one FTP password the way the program does, printing what the
// user would be told, so that a test can run it where no session bus exists at all.
#include "FallbackPasswordStore.h"
#include "SecretServicePasswordStore.h"

#include <iostream>

namespace {

struct PrintingPrompter : picturon::Prompter {
    bool Confirm(const std::string&) override { return true; }
    void Inform(const std::string& text, const std::string&) override {
        std::cout << "told: " << text << "\n";
    }
    std::string InputText(const std::string&, const std::string&) override { return {}; }
    std::string ChooseFromList(const std::string&, const std::string&,
                               const std::vector<std::string>&) override {
        return {};
    }
};

} // namespace

int main() {
    PrintingPrompter ask;
    const picturon::Translator texts;
    picturon::SecretServicePasswordStore keyring;
    picturon::FallbackPasswordStore passwords(keyring, ask, texts);
    passwords.Write("1700000000000", "s3cret");
    std::cout << "read: " << passwords.Read("1700000000000").value_or("(none)") << "\n";
    passwords.Delete("1700000000000");
    std::cout << "after delete: " << passwords.Read("1700000000000").value_or("(none)") << "\n";
}
