/*
 * Builds the one-line summary of a publish from translated count phrases, and wraps a progress
 * gauge so the create run and the upload each fill half of it.
 */
#include "PublishSummary.h"

#include "MessageFormat.h"

namespace picturon {

namespace {

// "1 page" or "3 pages", each form a message of its own so a language may word both.
std::string Counted(int count, std::string_view one, std::string_view many,
                    const Translator& texts) {
    if (count == 1)
        return texts.LangText("Messages", one);
    return FormatText(texts.LangText("Messages", many), {std::to_string(count)});
}

} // namespace

std::string PublishSummary(const CreateRun::Made& made, int filesSent, const Translator& texts) {
    return FormatText(texts.LangText("Messages", "%s and %s made, %s sent"),
                      {Counted(made.Pages, "1 page", "%d pages", texts),
                       Counted(made.Pictures, "1 picture", "%d pictures", texts),
                       Counted(filesSent, "1 file", "%d files", texts)});
}

std::function<void(int percent)> PublishGauge(std::function<void(int percent)> gauge,
                                              bool uploading) {
    // No gauge gives an empty function, so callers can still test whether to report.
    if (!gauge)
        return {};
    return [gauge = std::move(gauge), uploading](int percent) {
        // Percent is halved and offset: 60% of the create run shows 30, and 60% of the upload
        // shows 80.
        gauge((uploading ? 50 : 0) + percent / 2);
    };
}

} // namespace picturon
