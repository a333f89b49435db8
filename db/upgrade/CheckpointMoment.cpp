// Whether a database file is a moment of the checkpoint its record names (CheckpointMoment.h).

#include "upgrade/CheckpointMoment.h"

#include <algorithm>
#include <vector>

#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

// SQLite's lock bytes begin here: it never writes the page that holds them, which a file grown
// past it keeps as a hole.
constexpr int64_t kLockBytePage = 0x40000000;

bool same(const uint64_t a[2], const uint64_t b[2]) {
    return a[0] == b[0] && a[1] == b[1];
}

bool zeros(const unsigned char* bytes, int64_t count) {
    return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

Moment cannotTell(std::string why) {
    Moment m;
    m.detail = std::move(why);
    return m;
}

// Of each listed page, how each of the log's images of it reads: its sectors' hashes, or, for a
// list of the release before, its block's hash.
using Images = std::vector<std::vector<uint64_t>>;

}  // namespace

MomentImages::MomentImages(const std::string& database, const WriteRecord& r,
                           const std::string& log)
    : pages_(readPagesBefore(database, r)), through_(r.through), byBlock_(r.listPageSize == 0) {
    if (!pages_) {
        cannotTell_ = "the record's list of the checkpoint's pages is not whole";
        return;
    }
    RawFile logFile(log, false);
    pageSize_ = bigEndian32(logFile.read(0, 32) + std::string(32, '\0'), 8);
    // A list the release before wrote keeps 4 KB pages by their block's hash: judged whole.
    if (pageSize_ != (byBlock_ ? uint32_t(kDigestBlock) : r.listPageSize) ||
        pageSize_ % kDigestBlock != 0) {
        cannotTell_ = "the log's pages are not of the size the record's list keeps";
        return;
    }
    images_.resize(pages_->size());
}

void MomentImages::visit(uint32_t frame, uint32_t page, const unsigned char* bytes) {
    if (!cannotTell_.empty() || frame > through_) return;
    const auto at =
        std::lower_bound(pages_->begin(), pages_->end(), page,
                         [](const PageBefore& p, uint32_t wanted) { return p.page < wanted; });
    if (at == pages_->end() || at->page != page) return;
    const size_t sectors = pageSize_ / kSector;
    std::vector<uint64_t> h(byBlock_ ? 2 : sectors);
    const int64_t from = int64_t(page - 1) * pageSize_;
    if (byBlock_)
        hashOfBlock(int64_t(page) - 1, bytes, h.data());
    else
        for (size_t s = 0; s < sectors; ++s)
            h[s] = hashOfSector(from / kSector + int64_t(s), bytes + s * kSector);
    images_[size_t(at - pages_->begin())].push_back(std::move(h));
}

Moment judgeMoment(const std::string& database, const WriteRecord& r, const std::string& log) {
    MomentImages images(database, r, log);
    RawFile logFile(log, false);
    readLog(logFile, 0, 0, [&](uint32_t frame, uint32_t page, const unsigned char* bytes) {
        images.visit(frame, page, bytes);
    });
    return judgeMoment(database, r, images);
}

Moment judgeMoment(const std::string& database, const WriteRecord& r,
                   const MomentImages& gathered) {
    if (!gathered.cannotTell_.empty()) return cannotTell(gathered.cannotTell_);
    const std::vector<PageBefore>* pages = &*gathered.pages_;
    const uint32_t pageSize = gathered.pageSize_;
    const bool byBlock = gathered.byBlock_;
    const size_t sectors = pageSize / kSector;
    const std::vector<Images>& images = gathered.images_;

    RawFile file(database);
    if (!file.open()) return cannotTell("the database could not be read");
    const int64_t size = file.size(), sizeThen = r.outside.size;
    Moment m;
    m.verdict = Moment::Verdict::Differs;
    if (size % pageSize != 0) {
        m.detail = "its size, " + std::to_string(size) + " bytes, is no whole number of pages";
        return m;
    }
    FileDigest whole;
    whole.size = size;
    uint64_t outside[2] = {0, 0};
    uint32_t firstOther = 0, others = 0;
    bool otherPastTheEnd = false;
    size_t next = 0;
    const int64_t chunkSize = std::max<int64_t>(256 * kDigestBlock, pageSize);
    for (int64_t at = 0; at < size; at += chunkSize) {
        const std::string chunk = file.read(at, size_t(std::min(chunkSize, size - at)));
        if (int64_t(chunk.size()) != std::min(chunkSize, size - at))
            return cannotTell("the database could not be read");
        const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
        for (int64_t off = 0; off < int64_t(chunk.size()); off += pageSize) {
            const int64_t pos = at + off;
            const auto page = uint32_t(pos / pageSize + 1);
            uint64_t h[2] = {0, 0};
            for (int64_t b = 0; b < pageSize / kDigestBlock; ++b) {
                uint64_t block[2];
                hashOfBlock(pos / kDigestBlock + b, bytes + off + b * kDigestBlock, block);
                h[0] += block[0];
                h[1] += block[1];
            }
            whole.sum[0] += h[0];
            whole.sum[1] += h[1];
            while (next < pages->size() && (*pages)[next].page < page) ++next;
            const bool inFileThen = pos < sizeThen;
            if (next < pages->size() && (*pages)[next].page == page) {
                const PageBefore& then = (*pages)[next];
                const Images& logs = images[next];
                if (byBlock) {
                    // As it was (nothing, or a hole a later write left, past the end then), or
                    // one of the log's images of it.
                    bool fits = inFileThen ? same(h, then.hash) : zeros(bytes + off, pageSize);
                    for (const std::vector<uint64_t>& image : logs)
                        fits = fits || same(h, image.data());
                    if (fits) continue;
                } else {
                    // Each sector as it was or as one of the log's images has it: a power cut
                    // inside the page's write leaves some sectors new and the rest old, which the
                    // log, taken in, writes whole again.
                    bool fits = true, asItWas = true;
                    std::vector<bool> asImage(logs.size(), true);
                    for (size_t s = 0; s < sectors; ++s) {
                        const uint64_t sector =
                            hashOfSector(pos / kSector + int64_t(s), bytes + off + s * kSector);
                        bool any = sector == then.sectors[s];
                        asItWas = asItWas && any;
                        for (size_t i = 0; i < logs.size(); ++i) {
                            asImage[i] = asImage[i] && sector == logs[i][s];
                            any = any || sector == logs[i][s];
                        }
                        fits = fits && any;
                    }
                    if (fits) {
                        if (!asItWas &&
                            std::find(asImage.begin(), asImage.end(), true) == asImage.end())
                            m.halfWritten.push_back(page);
                        continue;
                    }
                }
            } else if (inFileThen) {
                outside[0] += h[0];
                outside[1] += h[1];
                continue;
            } else if (pos == kLockBytePage && zeros(bytes + off, pageSize)) {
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
        m.halfWritten.clear();
        return m;
    }
    const std::string more = others > 1 ? " (and " + std::to_string(others - 1) +
                                              (others == 2 ? " page more)" : " pages more)")
                                        : std::string();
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
    if (m.verdict != Moment::Verdict::Holds) m.halfWritten.clear();
    return m;
}

}  // namespace rwdb
