#pragma once

// Running a program as the benchmarks time it: its output thrown away, its time, its
// processor time and its peak memory measured.
#include "BenchFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

struct Finished {
    double Seconds;
    long PeakKilobytes;
    double CpuSeconds; // user and system time: what a busy machine changes least
};

// The best times of the runs so far, with run taken in.
inline void KeepBest(Finished& best, const Finished& run) {
    best.Seconds = std::min(best.Seconds, run.Seconds);
    best.CpuSeconds = std::min(best.CpuSeconds, run.CpuSeconds);
}

inline Finished RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command;
        for (const auto& arg : args)
            (command += arg) += ' ';
        throw std::runtime_error(command + "failed");
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {Seconds(start), usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

} // namespace bench
