#pragma once

#include "BackgroundJob.h"
#include "CellPreviews.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

// The stored picture (JPEG bytes) fitted into pixels x pixels, never enlarged, decoded
// at the smallest scale that still covers it.
Bitmap PreviewOf(const std::string& jpeg, int pixels);

// Makes the cells' previews off the window's thread: reads each picture through a
// connection of its own that only reads the database file, and decodes it at the
// preview's size. A picture whose thumbnail no longer matches the marker asked for
// changed meanwhile and gives no preview.
class CellPreviewJob : public BackgroundJob {
public:
    struct Result {
        PreviewKey Key;
        std::optional<Bitmap> Preview; // none when it could not be made
    };

    explicit CellPreviewJob(std::vector<PreviewRequest> requests)
        : Requests_(std::move(requests)) {}

    // Reports the count of previews done after each one.
    void Run(const std::function<void(int done)>& progress) override;
    // The results made since last asked; from any thread.
    std::vector<Result> TakeResults();

private:
    std::optional<Bitmap> Make(const PreviewRequest& request);

    std::vector<PreviewRequest> Requests_;
    std::mutex Mutex_;
    std::vector<Result> Results_;
};

} // namespace picturon
