#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// A ZIP archive written entry by entry to a sink, none of it kept but each entry's name
// and place for the closing directory. Entries are stored as they are (photos gain
// nothing from compression), with UTF-8 names and one fixed time stamp, so the same
// entries always give the same bytes. Sizes and offsets past 4 GiB get ZIP64 records.
class ZipArchive {
public:
    using Sink = std::function<void(std::string_view bytes)>;
    // The largest value the classic 32-bit fields hold; larger ones need ZIP64 records.
    static constexpr std::uint64_t Classic32Limit = 0xFFFFFFFEu;

    // zip64From: values above it are written as ZIP64 (lowered by tests only).
    explicit ZipArchive(Sink sink, std::uint64_t zip64From = Classic32Limit);

    // name: "/" between folders, UTF-8.
    void Add(std::string_view name, std::string_view bytes);
    // Writes the closing directory; nothing may be added after.
    void Finish();
    std::uint64_t Written() const { return Written_; }

private:
    struct Entry {
        std::string Name;
        std::uint32_t Crc = 0;
        std::uint64_t Size = 0, Offset = 0;
    };
    void Put(std::string_view bytes);

    Sink Sink_;
    std::uint64_t Zip64From_;
    std::uint64_t Written_ = 0;
    std::vector<Entry> Entries_;
    bool Finished_ = false;
};

} // namespace picturon
