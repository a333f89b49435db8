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
#include <vector>

namespace rwdb {

struct FileDigest {
    int64_t size = 0;
    uint64_t sum[2] = {0, 0};
    bool operator==(const FileDigest&) const = default;
};

constexpr int64_t kDigestBlock = 4096;
// The unit a disk writes whole: a write of a page cut off by a power cut leaves each of its
// sectors old or new, never part of one.
constexpr int64_t kSector = 512;

// The hash of each block of one file as its digest last counted it, so that a write of whole
// blocks takes the old ones out of the sum without reading them again. It holds only while no one
// else writes the file: whoever keeps it clears it when the file may have changed otherwise.
class BlockHashes {
  public:
    bool find(int64_t block, uint64_t hash[2]) const;
    void keep(int64_t block, const uint64_t hash[2]);
    // Blocks from `block` on are no longer the file's (it was cut).
    void dropFrom(int64_t block);
    void clear();

  private:
    std::vector<uint64_t> lanes_;  // two per block
    std::vector<bool> known_;
};

// Reads `count` bytes at `offset` of the file (which holds them) into `into`; false on failure.
using FileReader = std::function<bool(int64_t offset, int64_t count, unsigned char* into)>;

// The digest of a file of `size` bytes; the hashes of its blocks into `hashes` when given.
bool digestOf(const FileReader& read, int64_t size, FileDigest& out, BlockHashes* hashes = nullptr);

// The digest of the file the descriptor reads, as it is now.
bool digestOfFile(int fd, FileDigest& out);

// `d`, the digest of the file as `read` gives it now, made that of the file after `count` bytes of
// `data` are written at `offset` (a write past the end fills the gap with zero bytes, as the
// system does). Call it before the write. A block `hashes` knows is not read again where the write
// covers it whole, and it keeps the blocks' new hashes; without it, `known` is only asked (a
// prediction of writes not made). False when a block could not be read: `d` is then of no use.
bool digestAfterWrite(FileDigest& d, const FileReader& read, int64_t offset, const void* data,
                      int64_t count, BlockHashes* hashes = nullptr,
                      const BlockHashes* known = nullptr);

// The same for the file cut to (or grown with zero bytes to) `size` bytes.
bool digestAfterResize(FileDigest& d, const FileReader& read, int64_t size,
                       BlockHashes* hashes = nullptr, const BlockHashes* known = nullptr);

// The hash by which the digest counts the block at `block` holding the kDigestBlock `bytes`: a
// block hashed as it is written elsewhere (a page in the log) is counted later without its bytes.
void hashOfBlock(int64_t block, const void* bytes, uint64_t out[2]);

// The hash by which a checkpoint's page list keeps the sector at `sector` (counted from the file's
// start) holding the kSector `bytes`: 64 bits, keyed by its place, since the list is written and
// synced at every checkpoint and only tells a sector from the few others it could hold.
uint64_t hashOfSector(int64_t sector, const void* bytes);

// digestAfterWrite for the block at `block` written whole with bytes of that `hash`.
bool digestAfterBlockWrite(FileDigest& d, const FileReader& read, int64_t block,
                           const uint64_t hash[2], BlockHashes* hashes = nullptr,
                           const BlockHashes* known = nullptr);

}  // namespace rwdb
