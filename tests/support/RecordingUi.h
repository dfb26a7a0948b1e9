#pragma once

#include "ProgressAndCursor.h"

#include <string>
#include <vector>

// Records the gauge positions and cursor changes, in order.
struct RecordingUi : picturon::ProgressAndCursor {
    std::vector<std::string> events;
    void SetProgress(int percent) override { events.push_back(std::to_string(percent)); }
    void SetBusy(bool busy) override { events.push_back(busy ? "busy" : "normal"); }
};
