/*
 * Gives the current wall-clock time through a virtual interface; SystemClock answers from
 * std::chrono::system_clock.
 */
#pragma once

#include <chrono>

namespace picturon {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
};

} // namespace picturon
