#pragma once

#include <string>
#include <string_view>

namespace picturon {

// A 128-bit digest of bytes, as 32 lower-case hex digits, for telling whether content
// changed since it was last seen (pictures, files a create run made). Not meant to
// withstand someone crafting collisions: whoever can write the database or the site can
// change them outright. About 6 GB/s, so a 5 MB photo costs a millisecond.
class ContentDigest {
public:
    ContentDigest& Add(std::string_view bytes);
    // Texts added one after the other stay apart: "ab" then "c" differs from "a" then "bc".
    ContentDigest& AddField(std::string_view text);
    ContentDigest& AddField(long long number);
    std::string Hex() const;

private:
    unsigned long long A_ = 0x9E3779B97F4A7C15ull, B_ = 0xC2B2AE3D27D4EB4Full;
    unsigned long long Length_ = 0;
};

std::string DigestOf(std::string_view bytes);

} // namespace picturon
