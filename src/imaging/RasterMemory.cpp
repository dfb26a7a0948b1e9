#include "RasterMemory.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

// Sanitizer builds use the plain allocator, which the sanitizer watches.
#if defined(__SANITIZE_ADDRESS__)
#define PICTURON_RASTER_CACHE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTURON_RASTER_CACHE 0
#endif
#endif
#if !defined(PICTURON_RASTER_CACHE) && defined(__unix__)
#define PICTURON_RASTER_CACHE 1
#elif !defined(PICTURON_RASTER_CACHE)
#define PICTURON_RASTER_CACHE 0
#endif

#if PICTURON_RASTER_CACHE
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace picturon {

namespace {

#if PICTURON_RASTER_CACHE

constexpr std::size_t LargeRaster = std::size_t{8} << 20;
constexpr std::size_t CachedBlocks = 2;
// A block above this is given back at once: a picture that large is rare, and keeping
// it would hold on to a lot of memory.
constexpr std::size_t LargestCachedBlock = std::size_t{128} << 20;

constexpr std::size_t HugePage = std::size_t{2} << 20;

struct Block {
    std::uint8_t* Address;
    std::size_t Capacity;
};

class BlockCache {
public:
    std::uint8_t* Take(std::size_t bytes) {
        {
            std::lock_guard lock(Mutex_);
            // The smallest cached block that holds the raster without wasting half of it.
            auto best = Blocks_.end();
            for (auto it = Blocks_.begin(); it != Blocks_.end(); ++it)
                if (it->Capacity >= bytes && it->Capacity / 2 <= bytes &&
                    (best == Blocks_.end() || it->Capacity < best->Capacity))
                    best = it;
            if (best != Blocks_.end()) {
                std::uint8_t* address = best->Address;
                Blocks_.erase(best);
                return address;
            }
        }
        const std::size_t capacity = Capacity(bytes);
        void* address =
            mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address == MAP_FAILED)
            throw std::bad_alloc();
        madvise(address, capacity, MADV_HUGEPAGE);
        return static_cast<std::uint8_t*>(address);
    }

    void Give(std::uint8_t* address, std::size_t bytes) {
        if (Capacity(bytes) > LargestCachedBlock) {
            munmap(address, Capacity(bytes));
            return;
        }
        Block evicted{nullptr, 0};
        {
            std::lock_guard lock(Mutex_);
            Blocks_.push_back({address, Capacity(bytes)});
            if (Blocks_.size() > CachedBlocks) {
                evicted = Blocks_.front();
                Blocks_.erase(Blocks_.begin());
            }
        }
        if (evicted.Address)
            munmap(evicted.Address, evicted.Capacity);
    }

    static std::size_t Capacity(std::size_t bytes) {
        return (bytes + HugePage - 1) / HugePage * HugePage;
    }

private:
    std::mutex Mutex_;
    std::vector<Block> Blocks_;
};

BlockCache& Cache() {
    static BlockCache* cache = new BlockCache; // lives to the end of the process
    return *cache;
}

#endif

} // namespace

void RasterDeleter::operator()(std::uint8_t* block) const {
#if PICTURON_RASTER_CACHE
    if (Bytes >= LargeRaster) {
        Cache().Give(block, Bytes);
        return;
    }
#endif
    delete[] block;
}

RasterBuffer AllocateRaster(std::size_t bytes) {
#if PICTURON_RASTER_CACHE
    if (bytes >= LargeRaster)
        return RasterBuffer(Cache().Take(bytes), RasterDeleter{bytes});
#endif
    return RasterBuffer(new std::uint8_t[bytes], RasterDeleter{bytes});
}

void PrepareMemoryForPictures() {
#if defined(__GLIBC__)
    // Room for each thread that may decode a large photo at the same time as the others
    // (libjpeg's buffers for a progressive 20-megapixel photo take about 60 MB).
    const std::size_t threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const std::size_t heapRoom = (std::size_t{64} << 20) * (threads + 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(heapRoom + (std::size_t{64} << 20)));
    // One heap for every thread: pictures decoded on several threads would otherwise
    // each keep the largest buffers their thread ever had, in a heap of its own.
    mallopt(M_ARENA_MAX, 1);
#if PICTURON_RASTER_CACHE && defined(MADV_HUGEPAGE)
    // The heap grows once, by room for large photos' bytes and the decoders' and the
    // database's buffers, and that room is backed by huge pages: faulting in a 4 MB
    // photo page by page costs more than decoding it at a thumbnail's scale. Only the huge
    // pages touched become resident; the room stays in the heap (trim threshold above).
    if (void* room = std::malloc(heapRoom)) {
        const auto first =
            (reinterpret_cast<std::uintptr_t>(room) + HugePage - 1) / HugePage * HugePage;
        const auto last = (reinterpret_cast<std::uintptr_t>(room) + heapRoom) / HugePage * HugePage;
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        std::free(room);
    }
#endif
#endif
}

} // namespace picturon
