// libFuzzer target for the rich text reader of the help and About pages. Any input must
// give a document or an Error: never a crash, a hang or a leak.
#include "Errors.h"
#include "RtfReader.h"
#include "TextSearch.h"
#include "WebAddresses.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace picturon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        StyledText document = ReadRtf(bytes);
        MarkWebAddresses(document);
        FindTopicHeading(document, u"Galleries");
    } catch (const Error&) {
    }
    return 0;
}
