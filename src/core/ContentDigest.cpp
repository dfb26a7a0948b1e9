/*
 * Computes a 128-bit digest in two 64-bit lanes. Add folds whole 16-byte blocks into the lanes and
 * pads a shorter tail with zeros. Hex mixes the lanes with the total length and prints them as 32
 * hex digits. Each Add call pads its own tail, so the result can depend on how bytes are split
 * between calls, not only on their concatenation.
 */
#include "ContentDigest.h"

#include <cstdint>
#include <cstring>

namespace picturon {

namespace {

constexpr std::uint64_t M1 = 0x87C37B91114253D5ull;
constexpr std::uint64_t M2 = 0x4CF5AD432745937Full;

std::uint64_t Rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

// The 64-bit finaliser of MurmurHash3: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    k ^= k >> 33;
    return k;
}

} // namespace

ContentDigest& ContentDigest::Add(std::string_view bytes) {
    std::uint64_t a = A_, b = B_;
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    // Two lanes of 64 bits, each word multiplied, rotated and folded in.
    for (; n >= 16; p += 16, n -= 16) {
        std::uint64_t k1, k2;
        std::memcpy(&k1, p, 8);
        std::memcpy(&k2, p + 8, 8);
        a ^= Rotl(k1 * M1, 31) * M2;
        a = Rotl(a, 27) + b;
        a = a * 5 + 0x52DCE729;
        b ^= Rotl(k2 * M2, 33) * M1;
        b = Rotl(b, 31) + a;
        b = b * 5 + 0x38495AB5;
    }
    if (n > 0) {
        unsigned char tail[16] = {};
        std::memcpy(tail, p, n);
        std::uint64_t k1, k2;
        std::memcpy(&k1, tail, 8);
        std::memcpy(&k2, tail + 8, 8);
        a ^= Rotl(k1 * M1, 31) * M2;
        // The tail length goes in, so tails that differ only by trailing zero bytes give different
        // lanes.
        b ^= Rotl(k2 * M2, 33) * M1 + n;
    }
    A_ = a;
    B_ = b;
    Length_ += bytes.size();
    return *this;
}

ContentDigest& ContentDigest::AddField(std::string_view text) {
    AddField(static_cast<long long>(text.size()));
    return Add(text);
}

ContentDigest& ContentDigest::AddField(long long number) {
    char bytes[8];
    // The number's eight bytes go in in machine order, so such digests agree only between machines
    // of the same byte order.
    std::memcpy(bytes, &number, 8);
    return Add(std::string_view(bytes, 8));
}

std::string ContentDigest::Hex() const {
    std::uint64_t a = A_ ^ Length_, b = B_ ^ Length_;
    a += b;
    b += a;
    a = Mix(a);
    b = Mix(b);
    a += b;
    b += a;
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex(32, '0');
    // Nibble i of each lane goes to place 15 - i, so lane a is written most significant digit
    // first and lane b fills the second half.
    for (int i = 0; i < 16; ++i) {
        hex[static_cast<std::size_t>(15 - i)] = Digits[(a >> (4 * i)) & 15];
        hex[static_cast<std::size_t>(31 - i)] = Digits[(b >> (4 * i)) & 15];
    }
    return hex;
}

std::string DigestOf(std::string_view bytes) {
    return ContentDigest().Add(bytes).Hex();
}

} // namespace picturon
