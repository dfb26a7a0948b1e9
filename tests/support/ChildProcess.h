#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A program run as a process of its own, its output in files, which a test may stop
// at any moment with SIGKILL; optionally with a limit on the size of the files it writes
// (and SIGXFSZ ignored, so a write past it fails as on a full disk).
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> Args;
        std::filesystem::path Out = "/dev/null", Err = "/dev/null";
        std::optional<rlim_t> FileSizeLimit;
        // "NAME=value" entries that replace or add to this process's environment.
        std::vector<std::string> Environment = {};
        std::filesystem::path In = "/dev/null";
    };

    explicit ChildProcess(Options options) {
        std::vector<char*> argv;
        for (auto& arg : options.Args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = options.Environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const auto name = text.substr(0, text.find('=') + 1);
            bool replaced = false;
            for (const auto& own : options.Environment)
                replaced = replaced || own.rfind(name, 0) == 0;
            if (!replaced)
                environment.push_back(text);
        }
        std::vector<char*> envp;
        for (auto& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        Pid_ = fork();
        if (Pid_ < 0)
            throw std::runtime_error("fork failed");
        if (Pid_ == 0) {
            const int in = open(options.In.c_str(), O_RDONLY);
            const int out = open(options.Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(options.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
                dup2(err, 2) < 0)
                _exit(126);
            if (options.FileSizeLimit) {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{*options.FileSizeLimit, *options.FileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    ~ChildProcess() {
        if (Pid_ > 0 && !Status_) {
            kill(Pid_, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Kill() { kill(Pid_, SIGKILL); }

    // The exit status, or 128 + the signal that ended it.
    int Wait() {
        if (!Status_) {
            int status = 0;
            waitpid(Pid_, &status, 0);
            Status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return *Status_;
    }

private:
    pid_t Pid_ = -1;
    std::optional<int> Status_;
};
