#include "OrientationTag.h"

#include "ExifBlock.h"
#include "ImageError.h"
#include "JpegCodec.h"

#include <cstdint>
#include <optional>

namespace picturon {

namespace {

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t EntrySize = 12;
constexpr std::size_t MaxSegmentPayload = 0xFFFF - 2;

// The block a turn adds to a photo without one: big-endian, one directory holding only
// the orientation. Its exact form is how it is known again.
std::string OwnBlock(int orientation) {
    std::string block("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\0\0\0\0\0\0\0",
                      32);
    block[25] = static_cast<char>(orientation);
    return block;
}

bool IsOwnBlock(std::string_view block) {
    const std::string own = OwnBlock(1);
    return block.size() == own.size() && block.substr(0, 25) == own.substr(0, 25) &&
           block.substr(26) == own.substr(26) && block[25] >= 1 && block[25] <= 8;
}

// The TIFF structure of an EXIF block (what follows "Exif\0\0"), in its byte order.
struct Tiff {
    std::string Data;
    bool Big = false;

    std::uint16_t U16(std::size_t at) const {
        const auto b = [&](std::size_t i) { return static_cast<unsigned>(Byte(at + i)); };
        return static_cast<std::uint16_t>(Big ? b(0) << 8 | b(1) : b(1) << 8 | b(0));
    }
    std::uint32_t U32(std::size_t at) const {
        const std::uint32_t first = U16(at), second = U16(at + 2);
        return Big ? first << 16 | second : second << 16 | first;
    }
    void Put16(std::size_t at, unsigned value) {
        Data[at + (Big ? 0 : 1)] = static_cast<char>(value >> 8 & 0xFF);
        Data[at + (Big ? 1 : 0)] = static_cast<char>(value & 0xFF);
    }
    void Put32(std::size_t at, std::uint32_t value) {
        Put16(at + (Big ? 0 : 2), value >> 16);
        Put16(at + (Big ? 2 : 0), value & 0xFFFF);
    }
    void Append16(unsigned value) {
        Data.append(2, '\0');
        Put16(Data.size() - 2, value);
    }
    void Append32(std::uint32_t value) {
        Data.append(4, '\0');
        Put32(Data.size() - 4, value);
    }

private:
    unsigned char Byte(std::size_t at) const { return static_cast<unsigned char>(Data[at]); }
};

// The first directory of a block, which describes the main picture.
struct Directory {
    std::size_t Offset = 0;
    std::size_t Count = 0;
    std::optional<std::size_t> Orientation; // where its entry is

    std::size_t Entry(std::size_t i) const { return Offset + 2 + EntrySize * i; }
    std::size_t Next() const { return Entry(Count); } // the offset of the next directory
    std::size_t End() const { return Next() + 4; }
};

std::optional<Tiff> ReadTiff(std::string_view block) {
    if (block.size() < 14)
        return std::nullopt;
    Tiff tiff{std::string(block.substr(6)), block[6] == 'M'};
    const std::string_view order = block.substr(6, 4);
    if (order != std::string_view("II*\0", 4) && order != std::string_view("MM\0*", 4))
        return std::nullopt;
    return tiff;
}

std::optional<Directory> FirstDirectory(const Tiff& tiff) {
    Directory directory;
    directory.Offset = tiff.U32(4);
    if (directory.Offset < 8 || directory.Offset + 2 > tiff.Data.size())
        return std::nullopt;
    directory.Count = tiff.U16(directory.Offset);
    if (directory.End() > tiff.Data.size())
        return std::nullopt;
    for (std::size_t i = 0; i < directory.Count && !directory.Orientation; ++i)
        if (tiff.U16(directory.Entry(i)) == OrientationTag)
            directory.Orientation = directory.Entry(i);
    return directory;
}

void SetEntry(Tiff& tiff, std::size_t entry, int orientation) {
    if (tiff.U16(entry + 2) != ShortType || tiff.U32(entry + 4) != 1) {
        tiff.Put16(entry + 2, ShortType);
        tiff.Put32(entry + 4, 1);
        tiff.Put16(entry + 10, 0);
    }
    tiff.Put16(entry + 8, static_cast<unsigned>(orientation));
}

// A copy of the first directory with the orientation entry in its tag order goes behind
// the data and becomes the first; nothing inside the block moves, so no offset (nor a
// maker note's own) needs changing. The old directory's offset and the block's old size
// follow it, so the copy can be taken out again.
Tiff WithAddedEntry(const Tiff& tiff, const Directory& directory, int orientation) {
    Tiff added = tiff;
    const std::size_t oldSize = tiff.Data.size();
    const std::size_t at = oldSize + (oldSize & 1); // directories start on a word boundary
    added.Data.resize(at, '\0');
    added.Append16(static_cast<unsigned>(directory.Count + 1));
    const auto appendOrientation = [&] {
        added.Append16(OrientationTag);
        added.Append16(ShortType);
        added.Append32(1);
        added.Append16(static_cast<unsigned>(orientation));
        added.Append16(0);
    };
    bool placed = false;
    for (std::size_t i = 0; i < directory.Count; ++i) {
        if (!placed && tiff.U16(directory.Entry(i)) > OrientationTag) {
            appendOrientation();
            placed = true;
        }
        added.Data.append(tiff.Data, directory.Entry(i), EntrySize);
    }
    if (!placed)
        appendOrientation();
    added.Append32(tiff.U32(directory.Next()));
    added.Append32(static_cast<std::uint32_t>(directory.Offset));
    added.Append32(static_cast<std::uint32_t>(oldSize));
    added.Put32(4, static_cast<std::uint32_t>(at));
    return added;
}

// The block before WithAddedEntry, when that is what made its first directory.
std::optional<Tiff> WithoutAddedEntry(const Tiff& tiff, const Directory& directory) {
    if (directory.End() + 8 != tiff.Data.size() || !directory.Orientation)
        return std::nullopt;
    const std::size_t oldOffset = tiff.U32(directory.End());
    const std::size_t oldSize = tiff.U32(directory.End() + 4);
    if (oldSize + (oldSize & 1) != directory.Offset)
        return std::nullopt;
    Tiff old{tiff.Data.substr(0, oldSize), tiff.Big};
    old.Put32(4, static_cast<std::uint32_t>(oldOffset));
    const auto before = FirstDirectory(old);
    if (!before || before->Orientation || before->Count + 1 != directory.Count ||
        old.U32(before->Next()) != tiff.U32(directory.Next()))
        return std::nullopt;
    for (std::size_t i = 0, j = 0; i < directory.Count; ++i) {
        if (directory.Entry(i) == *directory.Orientation)
            continue;
        if (tiff.Data.compare(directory.Entry(i), EntrySize, old.Data, before->Entry(j++),
                              EntrySize) != 0)
            return std::nullopt;
    }
    return old;
}

// The block with the orientation set; none when it cannot take it.
std::optional<std::string> EditedBlock(std::string_view block, int orientation) {
    auto tiff = ReadTiff(block);
    const auto directory = tiff ? FirstDirectory(*tiff) : std::nullopt;
    if (!directory)
        return std::nullopt;
    if (directory->Orientation) {
        if (orientation == 1)
            if (const auto old = WithoutAddedEntry(*tiff, *directory))
                return std::string(block.substr(0, 6)) += old->Data;
        SetEntry(*tiff, *directory->Orientation, orientation);
    } else if (orientation != 1) {
        tiff = WithAddedEntry(*tiff, *directory, orientation);
        if (6 + tiff->Data.size() > MaxSegmentPayload)
            return std::nullopt;
    }
    return std::string(block.substr(0, 6)) += tiff->Data;
}

std::string Segment(std::string_view payload) {
    const std::size_t length = payload.size() + 2;
    std::string segment("\xFF\xE1", 2);
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    segment += payload;
    return segment;
}

// jpeg with [from, to) replaced by the replacement.
std::string Spliced(std::string_view jpeg, std::size_t from, std::size_t to,
                    std::string_view replacement) {
    std::string result;
    result.reserve(jpeg.size() - (to - from) + replacement.size());
    result.append(jpeg.substr(0, from));
    result.append(replacement);
    result.append(jpeg.substr(to));
    return result;
}

// A block of our own goes after the start marker and a JFIF header, which must come first.
std::size_t PlaceForBlock(std::string_view jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF &&
           static_cast<unsigned char>(jpeg[at + 1]) == 0xE0) {
        const std::size_t length =
            static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2]) << 8 |
                                     static_cast<unsigned char>(jpeg[at + 3]));
        if (length < 2 || at + 2 + length > jpeg.size())
            break;
        at += 2 + length;
    }
    return at;
}

int ReadOrientation(std::string_view jpeg) {
    try {
        return ReadJpegHeader(jpeg).Orientation;
    } catch (const EImageError&) {
        return 0;
    }
}

} // namespace

std::string JpegWithOrientation(std::string_view jpeg, int orientation) {
    if (orientation < 1 || orientation > 8)
        throw EImageError("There is no picture orientation beyond 1 to 8");
    if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
        static_cast<unsigned char>(jpeg[1]) != 0xD8)
        throw EImageError("The picture is no JPEG");
    const std::string_view block = ExifBlock(jpeg);
    const std::size_t blockAt =
        block.empty() ? PlaceForBlock(jpeg) : static_cast<std::size_t>(block.data() - jpeg.data());
    // The segment around the block: marker and length before it.
    const std::size_t segmentAt = block.empty() ? blockAt : blockAt - 4;
    const std::size_t segmentEnd = block.empty() ? blockAt : blockAt + block.size();

    std::optional<std::string> edited;
    if (block.empty()) {
        edited = orientation == 1 ? std::string(jpeg)
                                  : Spliced(jpeg, blockAt, blockAt, Segment(OwnBlock(orientation)));
    } else if (IsOwnBlock(block)) {
        edited = Spliced(jpeg, segmentAt, segmentEnd,
                         orientation == 1 ? std::string() : Segment(OwnBlock(orientation)));
    } else if (const auto changed = EditedBlock(block, orientation)) {
        edited = Spliced(jpeg, segmentAt, segmentEnd, Segment(*changed));
    }
    if (edited && ReadOrientation(*edited) == orientation)
        return std::move(*edited);
    // A block that is damaged, full, or read otherwise than it was written: one of our own
    // goes in front of it, where readers look first.
    std::string inFront = Spliced(jpeg, segmentAt, IsOwnBlock(block) ? segmentEnd : segmentAt,
                                  Segment(OwnBlock(orientation)));
    if (ReadOrientation(inFront) == orientation)
        return inFront;
    throw EImageError("The orientation of the picture cannot be changed");
}

} // namespace picturon
