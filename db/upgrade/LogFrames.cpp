// The write-ahead log as the file layer sees it, and the digest the whole log gives the file
// (LogFrames.h).

#include "upgrade/LogFrames.h"

#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

// The log's magic number; its low bit says the checksums are of big-endian words.
constexpr uint32_t kWalMagic = 0x377f0682;

void walChecksum(bool bigEndianWords, const unsigned char* b, size_t count, uint32_t sum[2]) {
    // One loop per byte order, so that the words are plain loads.
    uint32_t s0 = sum[0], s1 = sum[1];
    auto run = [&](auto word) {
        for (size_t i = 0; i + 8 <= count; i += 8) {
            s0 += word(b + i) + s1;
            s1 += word(b + i + 4) + s0;
        }
    };
    if (bigEndianWords)
        run([](const unsigned char* w) {
            return (uint32_t(w[0]) << 24) | (uint32_t(w[1]) << 16) | (uint32_t(w[2]) << 8) | w[3];
        });
    else
        run([](const unsigned char* w) {
            return (uint32_t(w[3]) << 24) | (uint32_t(w[2]) << 16) | (uint32_t(w[1]) << 8) | w[0];
        });
    sum[0] = s0;
    sum[1] = s1;
}

// The last commit frame from frame `first` on that carries `salts` and whose checksum holds
// counted from `sum`, the stored checksum of the frame before it (or of the header), each frame
// counted from the one before it, up to the first frame of other salts; 0: none.
uint32_t lastCommitFrom(RawFile& file, bool bigEndianWords, uint32_t pageSize, const char* salts,
                        uint32_t first, const uint32_t before[2]) {
    const int64_t frameSize = int64_t(pageSize) + 24;
    const int64_t runFrames = std::max<int64_t>(1, (int64_t(1) << 20) / frameSize);
    uint32_t stored[2] = {before[0], before[1]};
    uint32_t last = 0;
    for (uint32_t n = first;; n += uint32_t(runFrames)) {
        const int64_t at = 32 + int64_t(n - 1) * frameSize;
        const int64_t left = (file.size() - at) / frameSize;
        if (left <= 0) return last;
        const std::string run = file.read(at, size_t(std::min(runFrames, left) * frameSize));
        for (size_t i = 0; (i + 1) * size_t(frameSize) <= run.size(); ++i) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(run.data()) + i * frameSize;
            if (std::memcmp(bytes + 8, salts, 8) != 0 || bigEndianAt(bytes, 0) == 0) return last;
            uint32_t sum[2] = {stored[0], stored[1]};
            walChecksum(bigEndianWords, bytes, 8, sum);
            walChecksum(bigEndianWords, bytes + 24, pageSize, sum);
            stored[0] = bigEndianAt(bytes, 16);
            stored[1] = bigEndianAt(bytes, 20);
            if (sum[0] == stored[0] && sum[1] == stored[1] && bigEndianAt(bytes, 4) != 0)
                last = n + uint32_t(i);
        }
        if (int64_t(run.size()) < std::min(runFrames, left) * frameSize) return last;
    }
}

}  // namespace

LogRead readLog(RawFile& file, uint32_t wanted, uint32_t also, const LogFrameVisitor& eachFrame,
                WrittenFrames* frames) {
    if (frames) frames->clear();
    LogRead log;
    const std::string header = file.read(0, 32);
    if (header.size() < 32 || (bigEndian32(header, 0) & ~1u) != kWalMagic) return log;
    const bool bigEndianWords = bigEndian32(header, 0) & 1u;
    log.pageSize = bigEndian32(header, 8);
    if (!powerOfTwo(log.pageSize, 512, 65536)) return log;
    uint32_t sum[2] = {0, 0};
    walChecksum(bigEndianWords, reinterpret_cast<const unsigned char*>(header.data()), 24, sum);
    if (sum[0] != bigEndian32(header, 24) || sum[1] != bigEndian32(header, 28)) {
        const uint32_t stored[2] = {bigEndian32(header, 24), bigEndian32(header, 28)};
        log.leftPastBreak =
            lastCommitFrom(file, bigEndianWords, log.pageSize, header.data() + 16, 1, stored);
        return log;
    }
    log.readable = true;
    if (bigEndian32(header, 4) != kWalVersion) {
        log.ourVersion = false;
        return log;
    }
    log.salts = header.substr(16, 8);
    if (frames) {
        std::memcpy(frames->salts, log.salts.data(), 8);
        frames->known = log.pageSize == kDigestBlock;
    }
    const int64_t frameSize = int64_t(log.pageSize) + 24;
    // Read in runs of whole frames, a MiB at most, not a frame at a time.
    const int64_t runFrames = std::max<int64_t>(1, (int64_t(1) << 20) / frameSize);
    std::string run;
    int64_t runAt = 0;
    uint32_t number = 0;
    int64_t at = 32;
    for (; at + frameSize <= file.size(); at += frameSize) {
        if (at + frameSize > runAt + int64_t(run.size())) {
            const int64_t left = (file.size() - at) / frameSize;
            run = file.read(at, size_t(std::min(runFrames, left) * frameSize));
            runAt = at;
            if (int64_t(run.size()) < frameSize) break;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(run.data()) + (at - runAt);
        if (std::memcmp(bytes + 8, log.salts.data(), 8) != 0) break;
        const uint32_t page = bigEndianAt(bytes, 0), commit = bigEndianAt(bytes, 4);
        if (page == 0) break;
        walChecksum(bigEndianWords, bytes, 8, sum);
        walChecksum(bigEndianWords, bytes + 24, log.pageSize, sum);
        if (sum[0] != bigEndianAt(bytes, 16) || sum[1] != bigEndianAt(bytes, 20)) break;
        ++number;
        log.frames = true;
        if (eachFrame) eachFrame(number, page, bytes + 24);
        if (frames) {
            WrittenFrames::Frame& f = frames->at(number);
            f.page = page;
            f.commit = commit;
            f.sum[0] = sum[0];
            f.sum[1] = sum[1];
            if (frames->known) {
                f.hashedPage = f.page;
                hashOfBlock(int64_t(f.page) - 1, bytes + 24, f.hash);
            }
        }
        if (commit != 0) ++log.commits;
        if (number == wanted) {
            log.reachesWanted = true;
            log.wantedCommits = log.commits;
            log.wantedSum[0] = sum[0];
            log.wantedSum[1] = sum[1];
        }
        if (number == also) {
            log.alsoSum[0] = sum[0];
            log.alsoSum[1] = sum[1];
        }
        if (commit != 0) {
            log.lastCommit = number;
            log.commitSum[0] = sum[0];
            log.commitSum[1] = sum[1];
            log.pagesAtCommit = commit;
        }
    }
    // Stopped before the file's end: a commit frame past the frame that broke the chain, counted
    // from that frame's stored checksum.
    if (at + 2 * frameSize <= file.size()) {
        const std::string broken = file.read(at, 24);
        if (broken.size() == 24) {
            const uint32_t stored[2] = {bigEndian32(broken, 16), bigEndian32(broken, 20)};
            if (const uint32_t last = lastCommitFrom(file, bigEndianWords, log.pageSize,
                                                     log.salts.data(), number + 2, stored))
                log.leftPastBreak = last - log.lastCommit;
        }
    }
    return log;
}

bool readLogIndexHeader(volatile void* region, LogIndexHeader& out) {
    if (!region) return false;
    unsigned char copies[2][48];
    const auto* bytes = static_cast<volatile unsigned char*>(region);
    // SQLite writes the second copy, then the first: two that agree are one whole header.
    for (int c = 0; c < 2; ++c) {
        __atomic_thread_fence(__ATOMIC_ACQUIRE);
        for (int i = 0; i < 48; ++i) copies[c][i] = bytes[c * 48 + i];
    }
    if (std::memcmp(copies[0], copies[1], 48) != 0 || copies[0][12] == 0) return false;
    std::memcpy(&out.frame, copies[0] + 16, 4);
    std::memcpy(out.sum, copies[0] + 24, 8);
    std::memcpy(out.salts, copies[0] + 32, 8);
    return true;
}

bool checkpointAttempt(volatile void* region, const LogFile& log, LogName& out) {
    LogIndexHeader index;
    if (!readLogIndexHeader(region, index)) return false;
    uint32_t frame = 0;
    __atomic_thread_fence(__ATOMIC_ACQUIRE);
    const auto* bytes = static_cast<volatile unsigned char*>(region);
    unsigned char word[4];
    for (int i = 0; i < 4; ++i) word[i] = bytes[128 + i];
    std::memcpy(&frame, word, 4);
    if (frame == 0) return false;
    std::string header(32, '\0'), at(24, '\0');
    auto* into = reinterpret_cast<unsigned char*>(header.data());
    if (log.size < 32 || !log.read(0, 32, into) ||
        header.compare(16, 8, reinterpret_cast<const char*>(index.salts), 8))
        return false;
    const uint32_t pageSize = bigEndian32(header, 8);
    const int64_t frameAt = 32 + int64_t(frame - 1) * (int64_t(pageSize) + 24);
    if (frameAt + 24 > log.size ||
        !log.read(frameAt, 24, reinterpret_cast<unsigned char*>(at.data())) ||
        at.compare(8, 8, reinterpret_cast<const char*>(index.salts), 8))
        return false;
    const uint32_t sum[2] = {bigEndian32(at, 16), bigEndian32(at, 20)};
    out.set(index.salts, frame, sum);
    return true;
}

uint32_t bigEndianAt(const void* data, int at) {
    const auto* b = static_cast<const unsigned char*>(data) + at;
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

bool awaitsItsChecksum(const uint8_t* header) {
    static const uint8_t zero[16] = {};
    return std::memcmp(header + 8, zero, 16) == 0;
}

void WrittenFrames::wrote(const uint8_t* data, int count, int64_t offset, bool ok,
                          uint32_t pageSize) {
    if (offset == 0 && count >= 32) {
        // The header of a new log: its page size at bytes 8 to 11, its salts at 16 to 23.
        if (ok && bigEndianAt(data, 8) == kDigestBlock)
            begin(data + 16);
        else
            clear();
        return;
    }
    if (!known) return;
    if (offset < 32 || pageSize != kDigestBlock) {
        clear();
        return;
    }
    const int64_t frameSize = kDigestBlock + 24;
    const uint32_t n = uint32_t((offset - 32) / frameSize + 1);
    const int64_t within = (offset - 32) % frameSize;
    if (ok && within == 0 && count == 24) {
        // A frame's header: its page at bytes 0 to 3, the database's size after a commit at 4
        // to 7, its log's salts at 8 to 15, the cumulative checksum at 16 to 23. A header
        // written again (SQLite's checksums brought up to date) leaves the page's hash.
        if (!awaitsItsChecksum(data) && std::memcmp(data + 8, salts, 8) != 0) {
            clear();
            return;
        }
        Frame& frame = at(n);
        frame.page = bigEndianAt(data, 0);
        frame.commit = bigEndianAt(data, 4);
        frame.sum[0] = bigEndianAt(data, 16);
        frame.sum[1] = bigEndianAt(data, 20);
        return;
    }
    if (ok && within == 24 && count == kDigestBlock) {
        // A frame's page, written after its header (again, where SQLite writes a page of the
        // same transaction over its frame).
        Frame& frame = at(n);
        frame.hashedPage = frame.page;
        frame.sectorsKnown = frame.page != 0;
        if (frame.page == 0) return;
        hashOfBlock(int64_t(frame.page) - 1, data, frame.hash);
        if (sectors.size() < size_t(n) * kSectors) sectors.resize(size_t(n) * kSectors);
        uint64_t* hashes = sectors.data() + size_t(n - 1) * kSectors;
        for (int i = 0; i < kSectors; ++i)
            hashes[i] = hashOfSector((int64_t(frame.page) - 1) * kSectors + i, data + i * kSector);
        return;
    }
    forget(offset, offset + count, frameSize);
}

void SectorHashes::keep(int64_t block, const uint64_t* sectors, const uint64_t hash[2]) {
    if (block < 0) return;
    if (known_.size() <= size_t(block)) {
        known_.resize(size_t(block) + 1, false);
        lanes_.resize((size_t(block) + 1) * size_t(kPerBlock + 2), 0);
    }
    uint64_t* lane = lanes_.data() + size_t(block) * size_t(kPerBlock + 2);
    lane[0] = hash[0];
    lane[1] = hash[1];
    std::copy(sectors, sectors + kPerBlock, lane + 2);
    known_[size_t(block)] = true;
}

void SectorHashes::forget(int64_t offset, int64_t count) {
    if (count <= 0) return;
    const int64_t last =
        std::min<int64_t>((offset + count - 1) / kDigestBlock, int64_t(known_.size()) - 1);
    for (int64_t b = std::max<int64_t>(offset / kDigestBlock, 0); b <= last; ++b)
        known_[size_t(b)] = false;
}

const uint64_t* SectorHashes::find(int64_t block, const BlockHashes& hashes,
                                   uint64_t hash[2]) const {
    if (block < 0 || size_t(block) >= known_.size() || !known_[size_t(block)] ||
        !hashes.find(block, hash))
        return nullptr;
    const uint64_t* lane = lanes_.data() + size_t(block) * size_t(kPerBlock + 2);
    return lane[0] == hash[0] && lane[1] == hash[1] ? lane + 2 : nullptr;
}

void SectorHashes::dropFrom(int64_t block) {
    const size_t from = size_t(std::max<int64_t>(block, 0));
    if (from < known_.size()) {
        known_.resize(from);
        lanes_.resize(from * size_t(kPerBlock + 2));
    }
}

bool wholeAfterLog(volatile void* indexRegion, const FileReader& read, const LogFile& log,
                   const FileDigest& now, BlockHashes& hashes, const WrittenFrames& written,
                   FileDigest& out, uint32_t& through, bool mayRead,
                   std::vector<PageBefore>* before, const SectorHashes* sectors) {
    if (before) before->clear();
    LogIndexHeader index;
    if (!readLogIndexHeader(indexRegion, index) || index.frame == 0) return false;
    unsigned char header[32], lastHeader[24];
    if (log.size < 32 || !log.read(0, 32, header) || std::memcmp(header + 16, index.salts, 8) != 0)
        return false;
    const uint32_t pageSize = bigEndianAt(header, 8);
    // Pages that share a block would each be counted against the block as the file holds it.
    if (pageSize < kDigestBlock || pageSize % kDigestBlock != 0) return false;
    const int64_t frameSize = int64_t(pageSize) + 24;
    const int64_t lastAt = 32 + int64_t(index.frame - 1) * frameSize;
    if (log.size < lastAt + frameSize || !log.read(lastAt, 24, lastHeader) ||
        std::memcmp(lastHeader + 8, index.salts, 8) != 0)
        return false;
    const uint32_t pages = bigEndianAt(lastHeader, 4);
    if (pages == 0) return false;
    // The frames as written here are the log's when the disk holds every committed frame and
    // the last one's header is the one written here (its page, size, salts and checksum).
    bool asWritten = pageSize == kDigestBlock && written.cover(index.salts, index.frame);
    if (asWritten) {
        const WrittenFrames::Frame& lastFrame = written.frames[index.frame - 1];
        asWritten = bigEndianAt(lastHeader, 0) == lastFrame.page && lastFrame.commit == pages &&
                    bigEndianAt(lastHeader, 16) == lastFrame.sum[0] &&
                    bigEndianAt(lastHeader, 20) == lastFrame.sum[1];
    }
    if (!asWritten && !mayRead) return false;
    // Each page by its last frame, with its blocks' hashes: where the frames are not all this
    // process's, the committed frames are read in runs and hashed as they come (SQLite has just
    // read and synced them), so that no more than a run of the log is held at once.
    const int64_t blocksPerPage = pageSize / kDigestBlock;
    std::vector<uint32_t> slotOf;  // page - 1: its slot + 1, 0 for none
    std::vector<uint32_t> slotPage;
    std::vector<uint64_t> slotHash;  // blocksPerPage pairs a slot
    auto slotFor = [&](uint32_t page) -> uint64_t* {
        if (slotOf.size() < page) slotOf.resize(page, 0);
        uint32_t& slot = slotOf[page - 1];
        if (slot == 0) {
            slotPage.push_back(page);
            slotHash.resize(slotHash.size() + size_t(2 * blocksPerPage));
            slot = uint32_t(slotPage.size());
        }
        return slotHash.data() + size_t(slot - 1) * size_t(2 * blocksPerPage);
    };
    if (asWritten) {
        for (uint32_t n = 1; n <= index.frame; ++n) {
            const WrittenFrames::Frame& frame = written.frames[n - 1];
            if (frame.page == 0 || frame.page > pages) continue;
            uint64_t* hash = slotFor(frame.page);
            hash[0] = frame.hash[0];
            hash[1] = frame.hash[1];
        }
    } else {
        constexpr int64_t kRunBytes = int64_t(1) << 20;
        const int64_t run = std::max<int64_t>(1, kRunBytes / frameSize);
        std::vector<unsigned char> bytes(size_t(std::min<int64_t>(run, index.frame) * frameSize));
        for (uint32_t first = 1; first <= index.frame; first += uint32_t(run)) {
            const uint32_t count = uint32_t(std::min<int64_t>(run, index.frame - first + 1));
            if (!log.read(32 + int64_t(first - 1) * frameSize, count * frameSize, bytes.data()))
                return false;
            for (uint32_t i = 0; i < count; ++i) {
                const unsigned char* frame = bytes.data() + size_t(i * frameSize);
                if (std::memcmp(frame + 8, index.salts, 8) != 0) return false;
                const uint32_t page = bigEndianAt(frame, 0);
                if (page == 0 || page > pages) continue;
                uint64_t* hash = slotFor(page);
                for (int64_t b = 0; b < blocksPerPage; ++b)
                    hashOfBlock((int64_t(page) - 1) * blocksPerPage + b,
                                frame + 24 + b * kDigestBlock, hash + 2 * b);
            }
        }
    }
    std::vector<uint32_t> order(slotPage.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return slotPage[a] < slotPage[b]; });
    FileDigest d = now;
    // Each page's block as the file holds it now, from the process's own hashes where it knows
    // them; the predicted blocks are kept nowhere, being no blocks of the file yet.
    if (before) before->reserve(order.size());
    thread_local std::vector<unsigned char> bytes, zeros;
    // The pages listed are read in runs of consecutive whole pages of the file, a MiB at most.
    thread_local std::vector<unsigned char> run;
    uint32_t runFirst = 0, runPages = 0;
    const int64_t runMost = std::max<int64_t>(1, (int64_t(1) << 20) / pageSize);
    for (size_t k = 0; k < order.size(); ++k) {
        const uint32_t slot = order[k];
        const uint32_t page = slotPage[slot];
        const uint64_t* hash = slotHash.data() + size_t(slot) * size_t(2 * blocksPerPage);
        const int64_t at = int64_t(page - 1) * pageSize;
        uint64_t block[2] = {0, 0};
        if (!before) {
            // The file's own blocks, kept among its hashes, so that the next prediction (at the
            // next commit after a checkpoint cut short) reads them no more.
            bytes.resize(kDigestBlock);
            for (int64_t b = 0; b < blocksPerPage && at + (b + 1) * kDigestBlock <= now.size; ++b) {
                const int64_t index = at / kDigestBlock + b;
                if (hashes.find(index, block)) continue;
                if (!read(at + b * kDigestBlock, kDigestBlock, bytes.data())) return false;
                hashOfBlock(index, bytes.data(), block);
                hashes.keep(index, block);
            }
        } else {
            // What the page holds now, sector by sector (zeros past the file's end), and the sum
            // of its blocks' hashes: the page is read, once per checkpoint.
            PageBefore p;
            p.page = page;
            const int64_t held = std::clamp<int64_t>(now.size - at, 0, pageSize);
            // Each block as this process wrote it, where it knows them all.
            bool counted = sectors && held == pageSize;
            if (counted) p.sectors.resize(pageSize / kSector);
            for (int64_t b = 0; counted && b < blocksPerPage; ++b) {
                const uint64_t* known = sectors->find(at / kDigestBlock + b, hashes, block);
                counted = known != nullptr;
                if (!counted) break;
                p.hash[0] += block[0];
                p.hash[1] += block[1];
                std::copy(known, known + SectorHashes::kPerBlock,
                          p.sectors.begin() + b * SectorHashes::kPerBlock);
            }
            const unsigned char* holds = nullptr;
            if (counted) {
                // as written
            } else if (held == pageSize) {
                p.hash[0] = p.hash[1] = 0;
                if (page < runFirst || page >= runFirst + runPages) {
                    uint32_t count = 1;
                    while (k + count < order.size() && count < runMost &&
                           slotPage[order[k + count]] == page + count &&
                           at + int64_t(count + 1) * pageSize <= now.size)
                        ++count;
                    if (run.size() < size_t(count) * pageSize) run.resize(size_t(count) * pageSize);
                    if (!read(at, int64_t(count) * pageSize, run.data())) return false;
                    runFirst = page;
                    runPages = count;
                }
                holds = run.data() + size_t(page - runFirst) * pageSize;
            } else if (held > 0) {
                bytes.assign(pageSize, 0);
                if (!read(at, held, bytes.data())) return false;
                holds = bytes.data();
            } else {
                // Past the file's end: zero bytes, kept zero from page to page.
                if (zeros.size() < size_t(pageSize)) zeros.resize(size_t(pageSize), 0);
                holds = zeros.data();
            }
            for (int64_t b = 0; holds && b * kDigestBlock < held; ++b) {
                const int64_t index = at / kDigestBlock + b;
                if ((b + 1) * kDigestBlock > held) break;  // a block the file ends inside
                hashOfBlock(index, holds + b * kDigestBlock, block);
                hashes.keep(index, block);
                p.hash[0] += block[0];
                p.hash[1] += block[1];
            }
            p.sectors.resize(pageSize / kSector);
            for (size_t i = 0; holds && i < p.sectors.size(); ++i)
                p.sectors[i] = hashOfSector(at / kSector + int64_t(i), holds + i * kSector);
            before->push_back(std::move(p));
        }
        for (int64_t b = 0; b < blocksPerPage; ++b)
            if (!digestAfterBlockWrite(d, read, at / kDigestBlock + b, hash + 2 * b, nullptr,
                                       &hashes))
                return false;
    }
    if (!digestAfterResize(d, read, int64_t(pages) * pageSize, nullptr, &hashes)) return false;
    out = d;
    through = index.frame;
    return true;
}

bool RunningWhole::advance(volatile void* indexRegion, const FileReader& read, const LogFile& log,
                           const FileDigest& now, BlockHashes& hashes, const WrittenFrames& written,
                           FileDigest& out, uint32_t& through) {
    LogIndexHeader index;
    if (!readLogIndexHeader(indexRegion, index) || index.frame == 0 || !written.known ||
        std::memcmp(written.salts, index.salts, 8) != 0 || written.frames.size() < index.frame ||
        now.size % kDigestBlock != 0)
        return known_ = false;
    if (!known_ || std::memcmp(salts_, index.salts, 8) != 0 || !(base_ == now) ||
        through_ > index.frame) {
        known_ = true;
        std::memcpy(salts_, index.salts, 8);
        base_ = now;
        through_ = 0;
        image_.clear();
        change_[0] = change_[1] = 0;
        highest_ = -1;
        zerosTo_ = now.size / kDigestBlock;
        zeros_[0] = zeros_[1] = 0;
    }
    // The last frame on the disk is the one written here (its page, size, salts and checksum):
    // its cumulative checksum covers every frame before it.
    const WrittenFrames::Frame& last = written.frames[index.frame - 1];
    unsigned char onDisk[24];
    const int64_t lastAt = 32 + int64_t(index.frame - 1) * (kDigestBlock + 24);
    if (last.commit == 0 || log.size < lastAt + kDigestBlock + 24 ||
        !log.read(lastAt, 24, onDisk) || bigEndianAt(onDisk, 0) != last.page ||
        bigEndianAt(onDisk, 4) != last.commit || std::memcmp(onDisk + 8, index.salts, 8) != 0 ||
        bigEndianAt(onDisk, 16) != last.sum[0] || bigEndianAt(onDisk, 20) != last.sum[1])
        return known_ = false;
    const int64_t fileBlocks = base_.size / kDigestBlock;
    thread_local std::vector<unsigned char> bytes(kDigestBlock);
    static const std::vector<unsigned char> zero(kDigestBlock, 0);
    for (uint32_t n = through_ + 1; n <= index.frame; ++n) {
        const WrittenFrames::Frame& frame = written.frames[n - 1];
        if (frame.page == 0 || frame.hashedPage != frame.page) return known_ = false;
        const int64_t block = int64_t(frame.page) - 1;
        // What the block held before this frame: its last frame's image, else the file's, else
        // zeros (the file grown to it).
        uint64_t old[2];
        if (!image_.find(block, old)) {
            if (block < fileBlocks) {
                if (!hashes.find(block, old)) {
                    if (!read(block * kDigestBlock, kDigestBlock, bytes.data()))
                        return known_ = false;
                    hashOfBlock(block, bytes.data(), old);
                    hashes.keep(block, old);
                }
            } else {
                hashOfBlock(block, zero.data(), old);
            }
        }
        change_[0] += frame.hash[0] - old[0];
        change_[1] += frame.hash[1] - old[1];
        image_.keep(block, frame.hash);
        highest_ = std::max(highest_, block);
    }
    through_ = index.frame;
    // The file as the last commit leaves it: cut short of the file or of a page the log wrote,
    // it is counted whole.
    const int64_t pages = last.commit;
    if (pages < fileBlocks || pages <= highest_) return known_ = false;
    for (; zerosTo_ < pages; ++zerosTo_) {
        uint64_t h[2];
        hashOfBlock(zerosTo_, zero.data(), h);
        zeros_[0] += h[0];
        zeros_[1] += h[1];
    }
    if (zerosTo_ != pages) return known_ = false;
    out.size = pages * kDigestBlock;
    out.sum[0] = base_.sum[0] + change_[0] + zeros_[0];
    out.sum[1] = base_.sum[1] + change_[1] + zeros_[1];
    through = index.frame;
    return true;
}

}  // namespace rwdb
