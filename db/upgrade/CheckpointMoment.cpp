// Whether a database file is a moment of the checkpoint its record names (CheckpointMoment.h).

#include "upgrade/CheckpointMoment.h"

#include <algorithm>
#include <array>
#include <vector>

#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

using Hash = std::array<uint64_t, 2>;

bool same(const uint64_t a[2], const uint64_t b[2]) {
    return a[0] == b[0] && a[1] == b[1];
}

bool zeros(const unsigned char* block) {
    return std::all_of(block, block + kDigestBlock, [](unsigned char b) { return b == 0; });
}

Moment cannotTell(std::string why) {
    Moment m;
    m.detail = std::move(why);
    return m;
}

}  // namespace

Moment judgeMoment(const std::string& database, const WriteRecord& r, const std::string& log) {
    const std::optional<std::vector<PageBefore>> pages = readPagesBefore(database, r);
    if (!pages) return cannotTell("the record's list of the checkpoint's pages is not whole");
    RawFile logFile(log, false);
    if (bigEndian32(logFile.read(0, 32) + std::string(32, '\0'), 8) != kDigestBlock)
        return cannotTell("the log's pages are not the digest's blocks");
    const auto listed = [&](uint32_t page) -> std::ptrdiff_t {
        const auto at = std::lower_bound(
            pages->begin(), pages->end(), page,
            [](const PageBefore& p, uint32_t wanted) { return p.page < wanted; });
        return at != pages->end() && at->page == page ? at - pages->begin() : -1;
    };
    // Each listed page's images in the frames the list counts.
    std::vector<std::vector<Hash>> images(pages->size());
    readLog(logFile, 0, 0, [&](uint32_t frame, uint32_t page, const unsigned char* bytes) {
        const std::ptrdiff_t i = frame <= r.through ? listed(page) : -1;
        if (i < 0) return;
        Hash h;
        hashOfBlock(int64_t(page) - 1, bytes, h.data());
        images[size_t(i)].push_back(h);
    });

    RawFile file(database);
    if (!file.open()) return cannotTell("the database could not be read");
    const int64_t size = file.size(), sizeThen = r.outside.size;
    Moment m;
    m.verdict = Moment::Verdict::Differs;
    if (size % kDigestBlock != 0) {
        m.detail = "its size, " + std::to_string(size) + " bytes, is no whole number of pages";
        return m;
    }
    FileDigest whole;
    whole.size = size;
    uint64_t outside[2] = {0, 0};
    uint32_t firstOther = 0, others = 0;
    bool otherPastTheEnd = false;
    size_t next = 0;
    constexpr int64_t kChunk = 256 * kDigestBlock;
    for (int64_t at = 0; at < size; at += kChunk) {
        const std::string chunk = file.read(at, size_t(std::min(kChunk, size - at)));
        if (int64_t(chunk.size()) != std::min(kChunk, size - at))
            return cannotTell("the database could not be read");
        const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
        for (int64_t off = 0; off < int64_t(chunk.size()); off += kDigestBlock) {
            const int64_t block = (at + off) / kDigestBlock;
            const auto page = uint32_t(block + 1);
            uint64_t h[2];
            hashOfBlock(block, bytes + off, h);
            whole.sum[0] += h[0];
            whole.sum[1] += h[1];
            while (next < pages->size() && (*pages)[next].page < page) ++next;
            const bool inFileThen = at + off < sizeThen;
            if (next < pages->size() && (*pages)[next].page == page) {
                // As it was (nothing, or a hole a later write left, past the end then), or one of
                // the log's images of it.
                bool fits = inFileThen ? same(h, (*pages)[next].hash) : zeros(bytes + off);
                for (const Hash& image : images[next]) fits = fits || same(h, image.data());
                if (fits) continue;
            } else if (inFileThen) {
                outside[0] += h[0];
                outside[1] += h[1];
                continue;
            } else {
                otherPastTheEnd = otherPastTheEnd || others == 0;
            }
            if (others++ == 0) firstOther = page;
        }
    }
    m.digest = whole;
    // The checkpoint ran to its end (the file cut to its size), with the whole log in it.
    if (r.wholeKnown && whole == r.whole) {
        m.verdict = Moment::Verdict::Holds;
        return m;
    }
    const std::string more =
        others > 1 ? " (and " + std::to_string(others - 1) + " pages more)" : std::string();
    if (others > 0 && otherPastTheEnd) {
        m.detail = "its page " + std::to_string(firstOther) + more +
                   " lies past the end the file had as the checkpoint began, and the checkpoint "
                   "writes no such page";
    } else if (others > 0) {
        m.detail = "its page " + std::to_string(firstOther) + more +
                   ", which the checkpoint writes, holds neither what it held as the checkpoint "
                   "began nor the log's image of it";
    } else if (size < sizeThen) {
        m.detail = "it has " + std::to_string(size) + " bytes, fewer than the " +
                   std::to_string(sizeThen) + " it had as the checkpoint began";
    } else if (outside[0] != r.outside.sum[0] || outside[1] != r.outside.sum[1]) {
        m.detail =
            "its pages that the checkpoint does not write differ from what they held as it began";
    } else {
        m.verdict = Moment::Verdict::Holds;
    }
    return m;
}

}  // namespace rwdb
