/*
 * Writes a ZIP archive straight to the sink. Add puts out a local header followed by the stored
 * bytes and keeps only each entry's name, CRC-32, size and offset. Finish writes the central
 * directory from the kept entries, then the end records. Written_ counts every byte passed through
 * Put, which gives each entry's offset and the directory's place. Any value above Zip64From_ is
 * written as ZIP64, and Finish adds the ZIP64 end record and its locator when any entry, the
 * directory's size or offset, or the entry count needs them. All fields are little-endian.
 */
#include "ZipArchive.h"

#include "Errors.h"

#include <zlib.h>

namespace picturon {

namespace {

// General-purpose flag bit 11: the names are UTF-8.
constexpr std::uint16_t Utf8Names = 1 << 11;
constexpr std::uint16_t Stored = 0;
// 1.0 is the version a reader needs for a stored entry; 4.5 is the version it needs for ZIP64
// fields.
constexpr std::uint16_t Version10 = 10, Version45 = 45; // 4.5: ZIP64
// High byte of "version made by": 3 means Unix, so the external attributes carry Unix mode bits.
constexpr std::uint16_t MadeOnUnix = 3 << 8;
constexpr std::uint32_t ReadableFile = 0100644u << 16; // -rw-r--r--
// 1980-01-01 00:00, the earliest time a ZIP can hold: the same for every run.
constexpr std::uint16_t FixedTime = 0, FixedDate = (0 << 9) | (1 << 5) | 1;
// The all-ones value of a 32-bit field, which sends the reader to the ZIP64 extra field.
constexpr std::uint32_t Marked = 0xFFFFFFFFu; // "see the ZIP64 record"

// value in bytes bytes, least significant first: 0x04034b50 over 4 bytes gives 50 4B 03 04.
void Le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// crc32_z takes a size_t length, so even an entry past 4 GiB is summed in one call.
std::uint32_t Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

} // namespace

ZipArchive::ZipArchive(Sink sink, std::uint64_t zip64From)
    : Sink_(std::move(sink)), Zip64From_(zip64From) {}

void ZipArchive::Put(std::string_view bytes) {
    Sink_(bytes);
    Written_ += bytes.size();
}

// Throws after Finish, or for an empty name or one too long for the 16-bit name-length field. The
// offset is Written_ before the header, which is where the central directory must point. An entry
// is large when its size is above Zip64From_: with zip64From 10, an 11-byte entry is large.
void ZipArchive::Add(std::string_view name, std::string_view bytes) {
    if (Finished_)
        throw Error("The ZIP archive is closed: \"" + std::string(name) + "\" cannot be added.");
    if (name.empty() || name.size() > 0xFFFF)
        throw Error("\"" + std::string(name) + "\" cannot be a name in a ZIP archive.");
    Entry entry{std::string(name), Crc32(bytes), bytes.size(), Written_};
    const bool large = entry.Size > Zip64From_;
    std::string header;
    Le(header, 0x04034b50, 4);
    Le(header, large ? Version45 : Version10, 2);
    Le(header, Utf8Names, 2);
    Le(header, Stored, 2);
    Le(header, FixedTime, 2);
    Le(header, FixedDate, 2);
    Le(header, entry.Crc, 4);
    Le(header, large ? Marked : entry.Size, 4); // compressed
    Le(header, large ? Marked : entry.Size, 4); // uncompressed
    Le(header, name.size(), 2);
    // 20 extra bytes: the 2-byte id and 2-byte length of the ZIP64 field, plus its 16 bytes of two
    // sizes.
    Le(header, large ? 20 : 0, 2);
    header += name;
    if (large) { // both sizes, as a local header must give them
        Le(header, 0x0001, 2);
        Le(header, 16, 2);
        Le(header, entry.Size, 8);
        Le(header, entry.Size, 8);
    }
    Put(header);
    Put(bytes);
    Entries_.push_back(std::move(entry));
}

// A second call writes nothing more. Each directory entry gets a ZIP64 extra field holding, in
// this order, both sizes when the size is large and the offset when the offset is large, so the
// field's data is 16, 8 or 24 bytes. An entry's offset can need ZIP64 even when its size does not.
void ZipArchive::Finish() {
    if (Finished_)
        return;
    Finished_ = true;
    const std::uint64_t directoryOffset = Written_;
    bool anyLarge = false;
    for (const Entry& entry : Entries_) {
        const bool largeSize = entry.Size > Zip64From_;
        const bool largeOffset = entry.Offset > Zip64From_;
        std::string extra;
        if (largeSize || largeOffset) {
            std::string fields;
            if (largeSize) {
                Le(fields, entry.Size, 8); // uncompressed
                Le(fields, entry.Size, 8); // compressed
            }
            if (largeOffset)
                Le(fields, entry.Offset, 8);
            Le(extra, 0x0001, 2);
            Le(extra, fields.size(), 2);
            extra += fields;
            anyLarge = true;
        }
        // Version 4.5 is declared as needed only for an entry that carries a ZIP64 field.
        const std::uint16_t needed = extra.empty() ? Version10 : Version45;
        std::string header;
        Le(header, 0x02014b50, 4);
        Le(header, MadeOnUnix | Version45, 2);
        Le(header, needed, 2);
        Le(header, Utf8Names, 2);
        Le(header, Stored, 2);
        Le(header, FixedTime, 2);
        Le(header, FixedDate, 2);
        Le(header, entry.Crc, 4);
        Le(header, largeSize ? Marked : entry.Size, 4);
        Le(header, largeSize ? Marked : entry.Size, 4);
        Le(header, entry.Name.size(), 2);
        Le(header, extra.size(), 2);
        Le(header, 0, 2); // comment
        Le(header, 0, 2); // disk
        Le(header, 0, 2); // internal attributes
        Le(header, ReadableFile, 4);
        Le(header, largeOffset ? Marked : entry.Offset, 4);
        header += entry.Name;
        header += extra;
        Put(header);
    }
    const std::uint64_t directorySize = Written_ - directoryOffset;
    const std::uint64_t count = Entries_.size();
    // Besides large entries or directory values, 0xFFFF or more entries overflow the 16-bit counts
    // of the classic end record.
    const bool zip64 =
        anyLarge || directoryOffset > Zip64From_ || directorySize > Zip64From_ || count >= 0xFFFF;
    std::string end;
    if (zip64) {
        // Where the ZIP64 end record starts, which the locator that follows it must give.
        const std::uint64_t recordOffset = Written_;
        Le(end, 0x06064b50, 4);
        // The ZIP64 end record is 56 bytes, and this field leaves out its 4-byte signature and the
        // 8 bytes of the field itself, giving 44.
        Le(end, 44, 8); // the size of the rest of this record
        Le(end, MadeOnUnix | Version45, 2);
        Le(end, Version45, 2);
        Le(end, 0, 4); // this disk
        Le(end, 0, 4); // the directory's disk
        Le(end, count, 8);
        Le(end, count, 8);
        Le(end, directorySize, 8);
        Le(end, directoryOffset, 8);
        Le(end, 0x07064b50, 4); // where that record is
        Le(end, 0, 4);
        Le(end, recordOffset, 8);
        Le(end, 1, 4); // disks
    }
    Le(end, 0x06054b50, 4);
    Le(end, 0, 2);
    Le(end, 0, 2);
    // In the classic record, only the fields that overflow are marked: a ZIP64 archive of 3
    // entries still writes 3 here.
    Le(end, zip64 && count >= 0xFFFF ? 0xFFFF : count, 2);
    Le(end, zip64 && count >= 0xFFFF ? 0xFFFF : count, 2);
    Le(end, zip64 && directorySize > Zip64From_ ? Marked : directorySize, 4);
    Le(end, zip64 && directoryOffset > Zip64From_ ? Marked : directoryOffset, 4);
    Le(end, 0, 2); // comment
    Put(end);
}

} // namespace picturon
