// The digest of a file's blocks (FileDigest.h).

#include "upgrade/FileDigest.h"

#include <unistd.h>
#include <xxhash.h>
#if defined(__x86_64__)
#define XXH_DISPATCH_DISABLE_REPLACE
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <cstring>

#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

// The hash of the block at `index` keyed by its place. XXH3's 128 bits: the digest follows every
// page a checkpoint writes, where a cryptographic hash would cost a tenth of the checkpoint, and it
// tells copies apart, not an adversary's forgeries. An empty block hashes to nothing, so a file's
// digest does not depend on how it came to its size. On x86 the library's widest vector code the
// processor runs (the same values, a third of the time of its default code on a page).
void blockHash(int64_t index, const unsigned char* bytes, int64_t length, uint64_t out[2]) {
    if (length <= 0) {
        out[0] = out[1] = 0;
        return;
    }
#if defined(__x86_64__)
    const XXH128_hash_t hash = XXH3_128bits_withSeed_dispatch(bytes, static_cast<size_t>(length),
                                                              static_cast<XXH64_hash_t>(index));
#else
    const XXH128_hash_t hash =
        XXH3_128bits_withSeed(bytes, static_cast<size_t>(length), static_cast<XXH64_hash_t>(index));
#endif
    out[0] = hash.low64;
    out[1] = hash.high64;
}

}  // namespace

uint64_t hashOfSector(int64_t sector, const void* bytes) {
#if defined(__x86_64__)
    return XXH3_64bits_withSeed_dispatch(bytes, size_t(kSector), static_cast<XXH64_hash_t>(sector));
#else
    return XXH3_64bits_withSeed(bytes, size_t(kSector), static_cast<XXH64_hash_t>(sector));
#endif
}

namespace {

void addToSum(FileDigest& d, const uint64_t hash[2]) {
    d.sum[0] += hash[0];
    d.sum[1] += hash[1];
}

void takeFromSum(FileDigest& d, const uint64_t hash[2]) {
    d.sum[0] -= hash[0];
    d.sum[1] -= hash[1];
}

// How many bytes of the block that starts at `blockStart` a file of `size` bytes holds.
int64_t bytesInBlock(int64_t size, int64_t blockStart) {
    return std::clamp<int64_t>(size - blockStart, 0, kDigestBlock);
}

// The blocks from the one holding `from` to the one before `to` change: each is taken out of the
// sum as it is and put in as `newSize` and the written bytes leave it. `given`: the hash of the
// written bytes of the whole block at `offset` (hashOfBlock), the bytes themselves not needed.
bool rehashBlocks(FileDigest& d, const FileReader& read, int64_t from, int64_t to, int64_t newSize,
                  int64_t offset, const unsigned char* data, int64_t count, const uint64_t* given,
                  BlockHashes* hashes, const BlockHashes* known) {
    if (hashes) known = hashes;
    const bool writes = data || given;
    if (from < to) {
        thread_local std::vector<unsigned char> block(kDigestBlock);
        for (int64_t index = from / kDigestBlock; index * kDigestBlock < to; ++index) {
            const int64_t start = index * kDigestBlock;
            const int64_t before = bytesInBlock(d.size, start);
            const int64_t after = bytesInBlock(newSize, start);
            const int64_t lo = std::max(offset, start),
                          hi = std::min(offset + count, start + kDigestBlock);
            // The write gives every byte the block holds after it.
            const bool covered = writes && lo == start && hi - lo >= after;
            uint64_t old[2];
            if (before == 0) {
                old[0] = old[1] = 0;
            } else if (!(covered && known && known->find(index, old))) {
                std::fill(block.begin(), block.end(), 0);
                if (!read(start, before, block.data())) return false;
                blockHash(index, block.data(), before, old);
            }
            takeFromSum(d, old);
            uint64_t now[2];
            if (covered && given) {
                now[0] = given[0];
                now[1] = given[1];
            } else if (covered) {
                // Hashed where the bytes lie: the block's bytes are the write's.
                blockHash(index, data + (lo - offset), after, now);
            } else {
                if (before == 0) std::fill(block.begin(), block.end(), 0);
                // Bytes the file gains by a growth are zero.
                if (after > before) std::fill(block.begin() + before, block.begin() + after, 0);
                if (data && lo < hi)
                    std::memcpy(block.data() + (lo - start), data + (lo - offset),
                                static_cast<size_t>(hi - lo));
                blockHash(index, block.data(), after, now);
            }
            addToSum(d, now);
            if (hashes) hashes->keep(index, now);
        }
    }
    if (hashes && newSize < d.size) hashes->dropFrom((newSize + kDigestBlock - 1) / kDigestBlock);
    d.size = newSize;
    return true;
}

}  // namespace

bool BlockHashes::find(int64_t block, uint64_t hash[2]) const {
    const auto i = static_cast<size_t>(block);
    if (block < 0 || i >= known_.size() || !known_[i]) return false;
    hash[0] = lanes_[2 * i];
    hash[1] = lanes_[2 * i + 1];
    return true;
}

void BlockHashes::keep(int64_t block, const uint64_t hash[2]) {
    const auto i = static_cast<size_t>(block);
    if (i >= known_.size()) {
        known_.resize(i + 1, false);
        lanes_.resize(2 * (i + 1), 0);
    }
    known_[i] = true;
    lanes_[2 * i] = hash[0];
    lanes_[2 * i + 1] = hash[1];
}

void BlockHashes::dropFrom(int64_t block) {
    const auto i = static_cast<size_t>(std::max<int64_t>(block, 0));
    if (i < known_.size()) {
        known_.resize(i);
        lanes_.resize(2 * i);
    }
}

void BlockHashes::clear() {
    known_.clear();
    lanes_.clear();
}

bool digestOf(const FileReader& read, int64_t size, FileDigest& out, BlockHashes* hashes) {
    FileDigest d;
    std::vector<unsigned char> block(kDigestBlock);
    if (hashes) hashes->clear();
    for (int64_t start = 0, index = 0; start < size; start += kDigestBlock, ++index) {
        const int64_t length = std::min(kDigestBlock, size - start);
        if (!read(start, length, block.data())) return false;
        uint64_t hash[2];
        blockHash(index, block.data(), length, hash);
        addToSum(d, hash);
        if (hashes) hashes->keep(index, hash);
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

void hashOfBlock(int64_t block, const void* bytes, uint64_t out[2]) {
    blockHash(block, static_cast<const unsigned char*>(bytes), kDigestBlock, out);
}

bool digestAfterWrite(FileDigest& d, const FileReader& read, int64_t offset, const void* data,
                      int64_t count, BlockHashes* hashes, const BlockHashes* known) {
    if (count <= 0) return true;
    const int64_t end = offset + count;
    return rehashBlocks(d, read, std::min(offset, d.size), end, std::max(d.size, end), offset,
                        static_cast<const unsigned char*>(data), count, nullptr, hashes, known);
}

bool digestAfterBlockWrite(FileDigest& d, const FileReader& read, int64_t block,
                           const uint64_t hash[2], BlockHashes* hashes, const BlockHashes* known) {
    const int64_t offset = block * kDigestBlock, end = offset + kDigestBlock;
    return rehashBlocks(d, read, std::min(offset, d.size), end, std::max(d.size, end), offset,
                        nullptr, kDigestBlock, hash, hashes, known);
}

bool digestAfterResize(FileDigest& d, const FileReader& read, int64_t size, BlockHashes* hashes,
                       const BlockHashes* known) {
    return rehashBlocks(d, read, std::min(d.size, size), std::max(d.size, size), size, 0, nullptr,
                        0, nullptr, hashes, known);
}

}  // namespace rwdb
