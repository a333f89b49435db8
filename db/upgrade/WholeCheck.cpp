// What a start after a crash checks of the file (WholeCheck.h): the disk the folder lies on, and
// the tables the log's pages belong to, from SQLite's file format ("the database file format":
// b-tree pages, the free list).

#include "upgrade/WholeCheck.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

std::atomic<WholeCheckHook> hook{nullptr};

// File systems whose disk is another machine's, or that a program in user space serves: the
// kernel cannot say that a write that returned is kept.
bool remoteOrUserSpace(long type) {
    constexpr long kTypes[] = {
        0x6969,                                   // NFS
        0x517B,      0xFF534D42L, 0xFE534D42L,    // SMB, CIFS, SMB2
        0x73757245,  0x5346414F,  0x6B414653,     // Coda, AFS
        0x01021997,                               // 9P
        0x65735546,                               // FUSE
        0x00C36400,                               // Ceph
        0x564C,                                   // NCP
        0x7461636F,  0x01161970,                  // OCFS2, GFS2
    };
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// Whether the block device `major:minor` is removable, as the system's device tree says (a
// partition by the disk it is of); none where the tree does not name it.
std::optional<bool> removable(unsigned major, unsigned minor) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path device = fs::canonical(
        "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor), ec);
    if (ec) return std::nullopt;
    if (fs::exists(device / "partition", ec)) device = device.parent_path();
    std::ifstream in(device / "removable");
    char flag = 0;
    if (!(in >> flag)) return std::nullopt;
    return flag != '0';
}

// The type and the source of the mount whose device is `dev` (/proc/self/mountinfo).
bool mountOf(dev_t dev, std::string& type, std::string& source) {
    std::ifstream mounts("/proc/self/mountinfo");
    const std::string wanted = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream in(line);
        std::string id, parent, numbers, word;
        in >> id >> parent >> numbers;
        if (numbers != wanted) continue;
        while (in >> word && word != "-") {
        }
        return static_cast<bool>(in >> type >> source);
    }
    return false;
}

uint16_t be16(const std::string& b, size_t at) {
    return uint16_t((uint16_t(static_cast<unsigned char>(b[at])) << 8) |
                    static_cast<unsigned char>(b[at + 1]));
}

}  // namespace

bool onLocalFixedDisk(const std::string& folder) {
    struct statfs about {};
    struct stat st {};
    if (::statfs(folder.c_str(), &about) != 0 || ::stat(folder.c_str(), &st) != 0) return false;
    if (remoteOrUserSpace(long(about.f_type))) return false;
    if (const std::optional<bool> r = removable(major(st.st_dev), minor(st.st_dev))) return !*r;
    // A file system on no block device of its own: memory, the system's overlay, or a volume that
    // numbers its devices itself, whose mount names its disk.
    std::string type, source;
    if (!mountOf(st.st_dev, type, source)) return false;
    if (type == "tmpfs" || type == "ramfs" || type == "overlay") return true;
    struct stat disk {};
    if (source.rfind("/dev/", 0) != 0 || ::stat(source.c_str(), &disk) != 0 ||
        !S_ISBLK(disk.st_mode))
        return false;
    const std::optional<bool> r = removable(major(disk.st_rdev), minor(disk.st_rdev));
    return r && !*r;
}

std::optional<std::vector<std::string>> tablesTheLogWrites(sqlite3* db, const std::string& path) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    // Each page's last committed frame.
    RawFile log(path, false);
    std::vector<std::pair<uint32_t, uint32_t>> frames;  // frame, page
    const LogRead read = readLog(log, 0, 0, [&](uint32_t frame, uint32_t page, const unsigned char*) {
        frames.emplace_back(frame, page);
    });
    if (!read.readable || read.lastCommit == 0 || read.pagesAtCommit == 0) return std::nullopt;
    std::unordered_map<uint32_t, uint32_t> lastFrame;
    for (const auto& [frame, page] : frames)
        if (frame <= read.lastCommit) lastFrame[page] = frame;
    const uint32_t pageSize = read.pageSize, pages = read.pagesAtCommit;
    auto pageAt = [&](uint32_t page, std::string& out) {
        if (page == 0 || page > pages) return false;
        if (const auto at = lastFrame.find(page); at != lastFrame.end()) {
            out = log.read(32 + int64_t(at->second - 1) * (pageSize + 24) + 24, pageSize);
            return out.size() == pageSize;
        }
        out.assign(pageSize, '\0');
        return file->pMethods->xRead(file, out.data(), int(pageSize),
                                     int64_t(page - 1) * pageSize) == SQLITE_OK;
    };

    // The b-trees of the schema, as the connection reads it through the log.
    std::vector<std::string> names = {"sqlite_master"};
    std::vector<std::pair<uint32_t, size_t>> roots = {{1, 0}};
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT tbl_name, rootpage FROM main.sqlite_master WHERE rootpage > 0",
                               -1, &st, nullptr) != SQLITE_OK)
            return std::nullopt;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* name = sqlite3_column_text(st, 0);
            names.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
            roots.emplace_back(uint32_t(sqlite3_column_int64(st, 1)), names.size() - 1);
        }
        if (sqlite3_finalize(st) != SQLITE_OK) return std::nullopt;
    }
    constexpr int kUnknown = -1, kFree = -2;
    std::vector<int> owner(size_t(pages) + 1, kUnknown);
    std::string bytes;
    // Level by level from the root: a level whose first page is a leaf is all leaves.
    for (const auto& [root, name] : roots) {
        std::vector<uint32_t> level = {root};
        while (!level.empty()) {
            for (uint32_t page : level) {
                if (page == 0 || page > pages || owner[page] != kUnknown) return std::nullopt;
                owner[page] = int(name);
            }
            std::vector<uint32_t> below;
            for (size_t i = 0; i < level.size(); ++i) {
                if (!pageAt(level[i], bytes)) return std::nullopt;
                const size_t head = level[i] == 1 ? 100 : 0;
                const auto kind = static_cast<unsigned char>(bytes[head]);
                if (kind == 0x0d || kind == 0x0a) {
                    if (i == 0) break;
                    return std::nullopt;
                }
                if (kind != 0x05 && kind != 0x02) return std::nullopt;
                const uint16_t cells = be16(bytes, head + 3);
                if (head + 12 + 2 * size_t(cells) > pageSize) return std::nullopt;
                for (uint16_t c = 0; c < cells; ++c) {
                    const uint16_t at = be16(bytes, head + 12 + 2 * size_t(c));
                    if (size_t(at) + 4 > pageSize) return std::nullopt;
                    below.push_back(bigEndian32(bytes, at));
                }
                below.push_back(bigEndian32(bytes, head + 8));
            }
            level = std::move(below);
        }
    }
    // The free list: its trunks, each naming its leaves.
    if (!pageAt(1, bytes)) return std::nullopt;
    uint32_t freePages = bigEndian32(bytes, 36);
    for (uint32_t trunk = bigEndian32(bytes, 32); trunk != 0 && freePages > 0;) {
        if (trunk > pages || owner[trunk] != kUnknown || !pageAt(trunk, bytes))
            return std::nullopt;
        owner[trunk] = kFree;
        --freePages;
        const uint32_t leaves = bigEndian32(bytes, 4);
        if (8 + 4 * size_t(leaves) > pageSize) return std::nullopt;
        for (uint32_t i = 0; i < leaves && freePages > 0; ++i, --freePages) {
            const uint32_t leaf = bigEndian32(bytes, 8 + 4 * size_t(i));
            if (leaf == 0 || leaf > pages) return std::nullopt;
            owner[leaf] = kFree;
        }
        trunk = bigEndian32(bytes, 0);
    }
    std::set<std::string> tables;
    for (const auto& [page, frame] : lastFrame) {
        if (page > pages || owner[page] == kFree) continue;
        if (owner[page] == kUnknown) return std::nullopt;
        tables.insert(names[size_t(owner[page])]);
    }
    return std::vector<std::string>(tables.begin(), tables.end());
}

void setWholeCheckHook(WholeCheckHook h) {
    hook.store(h);
}

void wholeCheckBegins() {
    if (WholeCheckHook h = hook.load()) h();
}

}  // namespace rwdb
