// The digest of a file's blocks (FileDigest.h).

#include "upgrade/FileDigest.h"

#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

// The block's hash keyed by its place, into the sum (sign +1) or out of it (-1). An empty block
// counts nothing, so a file's digest does not depend on how it came to its size. XXH3's 128 bits:
// the digest follows every page a checkpoint writes, where a cryptographic hash would cost a
// tenth of the checkpoint, and it tells copies apart, not an adversary's forgeries.
void tally(FileDigest& d, int64_t index, const unsigned char* bytes, int64_t length, int sign) {
    if (length <= 0) return;
    const XXH128_hash_t hash =
        XXH3_128bits_withSeed(bytes, static_cast<size_t>(length), static_cast<XXH64_hash_t>(index));
    const uint64_t lanes[2] = {hash.low64, hash.high64};
    for (int lane = 0; lane < 2; ++lane)
        d.sum[lane] += sign > 0 ? lanes[lane] : uint64_t(0) - lanes[lane];
}

int64_t within(int64_t size, int64_t blockStart) {
    return std::clamp<int64_t>(size - blockStart, 0, kDigestBlock);
}

// The blocks from the one holding `from` to the one before `to` change: each is taken out as it
// is and put in as `newSize` and the written bytes leave it.
bool recount(FileDigest& d, const FileReader& read, int64_t from, int64_t to, int64_t newSize,
             int64_t offset, const unsigned char* data, int64_t count) {
    if (from >= to) {
        d.size = newSize;
        return true;
    }
    std::vector<unsigned char> block(kDigestBlock);
    for (int64_t index = from / kDigestBlock; index * kDigestBlock < to; ++index) {
        const int64_t start = index * kDigestBlock;
        const int64_t before = within(d.size, start);
        std::fill(block.begin(), block.end(), 0);
        if (before > 0 && !read(start, before, block.data())) return false;
        tally(d, index, block.data(), before, -1);
        const int64_t lo = std::max(offset, start),
                      hi = std::min(offset + count, start + kDigestBlock);
        if (data && lo < hi)
            std::memcpy(block.data() + (lo - start), data + (lo - offset),
                        static_cast<size_t>(hi - lo));
        tally(d, index, block.data(), within(newSize, start), +1);
    }
    d.size = newSize;
    return true;
}

}  // namespace

bool digestOf(const FileReader& read, int64_t size, FileDigest& out) {
    FileDigest d;
    std::vector<unsigned char> block(kDigestBlock);
    for (int64_t start = 0, index = 0; start < size; start += kDigestBlock, ++index) {
        const int64_t length = std::min(kDigestBlock, size - start);
        if (!read(start, length, block.data())) return false;
        tally(d, index, block.data(), length, +1);
    }
    d.size = size;
    out = d;
    return true;
}

bool digestOfFile(int fd, FileDigest& out) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0) return false;
    return digestOf(
        [fd](int64_t offset, int64_t count, unsigned char* into) {
            int error = 0;
            const size_t wanted = static_cast<size_t>(count);
            return readAt(fd, offset, wanted, into, error) == wanted;
        },
        size, out);
}

bool digestAfterWrite(FileDigest& d, const FileReader& read, int64_t offset, const void* data,
                      int64_t count) {
    if (count <= 0) return true;
    const int64_t end = offset + count;
    return recount(d, read, std::min(offset, d.size), end, std::max(d.size, end), offset,
                   static_cast<const unsigned char*>(data), count);
}

bool digestAfterResize(FileDigest& d, const FileReader& read, int64_t size) {
    return recount(d, read, std::min(d.size, size), std::max(d.size, size), size, 0, nullptr, 0);
}

}  // namespace rwdb
