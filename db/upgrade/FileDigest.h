#pragma once
// A digest of a file's bytes that a write can bring up to date without reading the rest of the
// file. The file is cut into blocks of kDigestBlock bytes (the last one shorter); the digest is the
// file's size and the sum, in two lanes of 64 bits, of a hash of each block keyed by its place.
// A write changes the sum by what it does to the blocks it touches, so the digest follows the
// working database through its checkpoints at the cost of the pages they write, and a reading of
// the whole file gives the same value. Two files with the same digest hold the same bytes (but for
// a collision of a 128-bit hash).

#include <cstdint>
#include <functional>

namespace rwdb {

struct FileDigest {
    int64_t size = 0;
    uint64_t sum[2] = {0, 0};
    bool operator==(const FileDigest&) const = default;
};

constexpr int64_t kDigestBlock = 4096;

// Reads `count` bytes at `offset` of the file (which holds them) into `into`; false on failure.
using FileReader = std::function<bool(int64_t offset, int64_t count, unsigned char* into)>;

// The digest of a file of `size` bytes.
bool digestOf(const FileReader& read, int64_t size, FileDigest& out);

// The digest of the file the descriptor reads, as it is now.
bool digestOfFile(int fd, FileDigest& out);

// `d`, the digest of the file as `read` gives it now, made that of the file after `count` bytes of
// `data` are written at `offset` (a write past the end fills the gap with zero bytes, as the
// system does). Call it before the write. False when a block could not be read: `d` is then of
// no use.
bool digestAfterWrite(FileDigest& d, const FileReader& read, int64_t offset, const void* data,
                      int64_t count);

// The same for the file cut to (or grown with zero bytes to) `size` bytes.
bool digestAfterResize(FileDigest& d, const FileReader& read, int64_t size);

}  // namespace rwdb
