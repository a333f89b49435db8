// What a start after a crash checks of the file (WholeCheck.h): the disk the folder lies on, and
// the tables the log's pages belong to, from SQLite's file format ("the database file format":
// b-tree pages, the free list).

#include "upgrade/WholeCheck.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "build/Sqlite.h"
#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

namespace fs = std::filesystem;

std::atomic<WholeCheckHook> hook{nullptr};

// SQLite's count of the memory it holds takes one lock of the process at every allocation, which
// the check's threads would queue on (two threads' checks took twice as long as one's); nothing
// reads the count. Set before the process's first use of SQLite, which it must precede.
const bool uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

// File systems whose disk is another machine's, or that a program in user space serves: the
// kernel cannot say that a write that returned is kept.
bool remoteOrUserSpace(long type) {
    constexpr long kTypes[] = {
        0x6969,                                // NFS
        0x517B,     0xFF534D42L, 0xFE534D42L,  // SMB, CIFS, SMB2
        0x73757245, 0x5346414F,  0x6B414653,   // Coda, AFS
        0x01021997,                            // 9P
        0x65735546,                            // FUSE
        0x00C36400,                            // Ceph
        0x564C,                                // NCP
        0x7461636F, 0x01161970,                // OCFS2, GFS2
    };
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// Disks standing on disks are followed this deep at most: the system makes no rings of them, a
// damaged or odd tree could.
constexpr int kDeepest = 16;

constexpr long kTmpfs = 0x01021994, kRamfs = 0x858458F6L, kOverlay = 0x794C7630,
               kBtrfs = 0x9123683EL;

// `prefix` and a number after it ("usb2", "session1").
bool numbered(const std::string& name, std::string_view prefix) {
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator at(folder, ec), end; !ec && at != end; at.increment(ec))
        out.push_back(at->path());
    return out;
}

// The mount table writes a space, a tab, a newline, a backslash, and in options a comma or an
// equals sign, as a backslash and three octal digits.
std::string unescaped(const std::string& text) {
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && octal(text[i + 1]) && octal(text[i + 2]) &&
            octal(text[i + 3])) {
            out += char((text[i + 1] - '0') << 6 | (text[i + 2] - '0') << 3 | (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Mount {
    std::string type, source, options;  // the file system's own options
};

// The mount whose device is `dev`, in the mount table `mountinfo` (proc(5)).
std::optional<Mount> mountOf(const std::string& mountinfo, dev_t dev) {
    std::ifstream mounts(mountinfo);
    const std::string wanted = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream in(line);
        std::string id, parent, numbers, word;
        in >> id >> parent >> numbers;
        if (numbers != wanted) continue;
        while (in >> word && word != "-") {
        }
        Mount m;
        if (!(in >> m.type >> m.source)) return std::nullopt;
        in >> m.options;
        m.source = unescaped(m.source);
        return m;
    }
    return std::nullopt;
}

// The value of `key` among a mount's options.
std::optional<std::string> optionOf(const std::string& options, const std::string& key) {
    std::istringstream in(options);
    for (std::string option; std::getline(in, option, ',');)
        if (option.rfind(key + "=", 0) == 0) return unescaped(option.substr(key.size() + 1));
    return std::nullopt;
}

// The disks of a system, as its device tree and its mounts tell them.
class Disks {
  public:
    explicit Disks(const DiskSystem& system) : system_(system) {
        std::error_code ec;
        sys_ = fs::canonical(system.sys, ec);
        if (ec) sys_.clear();
    }

    bool fixed(const FileSystemAt& at, int depth = 0) const {
        if (depth > kDeepest || sys_.empty() || remoteOrUserSpace(at.type)) return false;
        if (at.type == kTmpfs || at.type == kRamfs) return true;
        if (at.type == kOverlay) {
            // Its writes go to its upper folder: the file system that folder lies on keeps them.
            const std::optional<Mount> mount = mountOf(system_.mountinfo, at.device);
            const std::optional<std::string> upper =
                mount ? optionOf(mount->options, "upperdir") : std::nullopt;
            const std::optional<FileSystemAt> below =
                upper ? system_.fileSystemOf(*upper) : std::nullopt;
            return below && fixed(*below, depth + 1);
        }
        const std::string number =
            std::to_string(major(at.device)) + ":" + std::to_string(minor(at.device));
        if (const auto device = inTree(sys_ / "dev" / "block" / number))
            return fixedDevice(*device, depth + 1);
        // A file system on no block device of its own numbers its devices itself; its mount
        // names a disk of it, by a name in /dev that may be a link (/dev/mapper/...).
        const std::optional<Mount> mount = mountOf(system_.mountinfo, at.device);
        if (!mount || mount->source.rfind("/dev/", 0) != 0) return false;
        std::error_code ec;
        fs::path source = fs::canonical(mount->source, ec);
        if (ec) source = mount->source;
        const fs::path name = source.filename();
        if (at.type == kBtrfs) {
            // Its folder in the tree names every disk it spans.
            for (const fs::path& volume : entriesOf(sys_ / "fs" / "btrfs")) {
                if (!fs::exists(volume / "devices" / name, ec)) continue;
                const std::vector<fs::path> disks = entriesOf(volume / "devices");
                return !disks.empty() &&
                       std::all_of(disks.begin(), disks.end(), [&](const fs::path& disk) {
                           const auto device = inTree(disk);
                           return device && fixedDevice(*device, depth + 1);
                       });
            }
            return false;
        }
        const auto device = inTree(sys_ / "class" / "block" / name);
        return device && fixedDevice(*device, depth + 1);
    }

  private:
    // The folder a link of the tree leads to, where it is one of the tree's.
    std::optional<fs::path> inTree(const fs::path& link) const {
        std::error_code ec;
        fs::path to = fs::canonical(link, ec);
        if (ec) return std::nullopt;
        const fs::path relative = to.lexically_relative(sys_);
        if (relative.empty() || *relative.begin() == "..") return std::nullopt;
        return to;
    }

    // A block device, by its folder in the tree.
    bool fixedDevice(const fs::path& device, int depth) const {
        if (depth > kDeepest) return false;
        std::error_code ec;
        const fs::path disk = fs::exists(device / "partition", ec) ? device.parent_path() : device;
        const std::string name = disk.filename().string();
        // Another machine's disks (NBD, its major 43; Ceph's RBD) on a virtual device of this one.
        if (numbered(name, "nbd") || numbered(name, "rbd")) return false;
        // Every disk says whether it is removable; a folder that does not is none the system names.
        if (firstLine(disk / "removable") != "0" || !onFixedBus(device)) return false;
        // Device-mapper (LVM, LUKS) and md: each of its members.
        for (const fs::path& member : entriesOf(disk / "slaves")) {
            const auto below = inTree(member);
            if (!below || !fixedDevice(*below, depth + 1)) return false;
        }
        if (numbered(name, "loop")) {
            // The file behind it: the file system that file lies on keeps its writes.
            const std::string file = firstLine(disk / "loop" / "backing_file");
            const std::optional<FileSystemAt> below =
                file.empty() ? std::nullopt : system_.fileSystemOf(file);
            return below && fixed(*below, depth + 1);
        }
        // NVMe's own multipath puts a namespace in its subsystem's folder, apart from the
        // controllers it is reached through; the folder links them (nvme0 -> their device).
        const fs::path subsystem = disk.parent_path();
        if (numbered(subsystem.filename().string(), "nvme-subsys")) {
            bool any = false;
            for (const fs::path& link : entriesOf(subsystem)) {
                if (!numbered(link.filename().string(), "nvme") || !fs::is_symlink(link, ec))
                    continue;
                const auto controller = inTree(link);
                if (!controller || !onFixedBus(*controller)) return false;
                any = true;
            }
            return any;
        }
        return true;
    }

    // Whether nothing between the device and the machine's own buses may be taken away or be
    // another machine's, by the device's folder in the tree: the folders of a device's path are
    // the devices it hangs off.
    bool onFixedBus(const fs::path& device) const {
        std::string previous;
        for (const fs::path& part : device.lexically_relative(sys_)) {
            if (awayOrElsewhere(part.string(), previous)) return false;
            previous = part.string();
        }
        // A PCI device behind a port made for plugging in says so (a disk's controller in a
        // Thunderbolt case, whose path is of PCI bridges only).
        for (fs::path at = device; at.native().size() > sys_.native().size(); at = at.parent_path())
            if (firstLine(at / "removable") == "removable") return false;
        return true;
    }

    // Whether a folder of a device's path, `before` the one above it, is a bus whose disks may
    // be taken away, or another machine's.
    static bool awayOrElsewhere(const std::string& part, const std::string& before) {
        if (numbered(part, "usb")) return true;  // a root hub
        if (part == "mmc_host" || numbered(part, "mmc") || numbered(part, "memstick")) return true;
        if (part == "firewire" || part == "ieee1394" || numbered(part, "fw")) return true;
        if (part == "thunderbolt" || numbered(part, "domain")) return true;
        if (part == "nvme-fabrics") return true;                       // NVMe over a network
        return numbered(before, "host") && numbered(part, "session");  // an iSCSI session
    }

    const DiskSystem& system_;
    fs::path sys_;
};

uint16_t be16(const std::string& b, size_t at) {
    return uint16_t((uint16_t(static_cast<unsigned char>(b[at])) << 8) |
                    static_cast<unsigned char>(b[at + 1]));
}

}  // namespace

std::optional<FileSystemAt> fileSystemAt(const std::string& path) {
    struct statfs about {};
    struct stat st {};
    if (::statfs(path.c_str(), &about) != 0 || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileSystemAt{st.st_dev, long(about.f_type)};
}

bool onLocalFixedDisk(const FileSystemAt& at, const DiskSystem& system) {
    return Disks(system).fixed(at);
}

bool onLocalFixedDisk(const std::string& folder) {
    const std::optional<FileSystemAt> at = fileSystemAt(folder);
    return at && onLocalFixedDisk(*at, DiskSystem{});
}

std::optional<std::vector<std::string>> tablesTheLogWrites(sqlite3* db, const std::string& path,
                                                           const WrittenFrames* given) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    // Each page's last committed frame: from the judgement's reading of the log where it is of
    // this log (its header's salts), else read here.
    RawFile log(path, false);
    std::vector<std::pair<uint32_t, uint32_t>> frames;  // frame, page
    LogRead read;
    const std::string header = log.read(0, 32);
    if (given && given->known && !given->frames.empty() && header.size() == 32 &&
        header.compare(16, 8, reinterpret_cast<const char*>(given->salts), 8) == 0) {
        read.readable = true;
        read.pageSize = bigEndian32(header, 8);
        read.lastCommit = uint32_t(given->frames.size());
        read.pagesAtCommit = given->frames.back().commit;
        for (uint32_t n = 1; n <= read.lastCommit; ++n)
            frames.emplace_back(n, given->frames[n - 1].page);
    } else {
        read = readLog(log, 0, 0, [&](uint32_t frame, uint32_t page, const unsigned char*) {
            frames.emplace_back(frame, page);
        });
    }
    if (!read.readable || read.lastCommit == 0 || read.pagesAtCommit == 0) return std::nullopt;
    std::unordered_map<uint32_t, uint32_t> lastFrame;
    for (const auto& [frame, page] : frames)
        if (frame <= read.lastCommit) lastFrame[page] = frame;
    const uint32_t pageSize = read.pageSize, pages = read.pagesAtCommit;
    // A log that writes most of the file's pages writes most of its trees: no walk needed.
    if (4 * uint64_t(lastFrame.size()) > 3 * uint64_t(pages)) return std::nullopt;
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
        if (sqlite3_prepare_v2(
                db, "SELECT tbl_name, rootpage FROM main.sqlite_master WHERE rootpage > 0", -1, &st,
                nullptr) != SQLITE_OK)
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
        if (trunk > pages || owner[trunk] != kUnknown || !pageAt(trunk, bytes)) return std::nullopt;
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
    // Checked table by table, tables that hold most of the trees' pages would cost about what
    // the whole check costs, or more.
    uint64_t theirs = 0, trees = 0;
    for (uint32_t page = 1; page <= pages; ++page) {
        if (owner[page] < 0) continue;
        ++trees;
        if (tables.count(names[size_t(owner[page])])) ++theirs;
    }
    if (4 * theirs > 3 * trees) return std::nullopt;
    return std::vector<std::string>(tables.begin(), tables.end());
}

std::vector<std::string> tablesOf(sqlite3* db, bool sqlitesOwn) {
    std::vector<std::string> names;
    if (sqlitesOwn) names.push_back("sqlite_master");
    Statement st(db, sqlitesOwn
                         ? "SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY name"
                         : "SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                           "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (st.step()) names.push_back(st.text(0));
    return names;
}

namespace {

// A check asked to stop ends with SQLITE_INTERRUPT.
int stopAsked(void* goOn) {
    const auto* ask = static_cast<const std::function<bool()>*>(goOn);
    return *ask && !(*ask)() ? 1 : 0;
}

}  // namespace

void askAsItGoes(sqlite3* db, const std::function<bool()>& goOn) {
    if (goOn)
        sqlite3_progress_handler(db, 4096, stopAsked, const_cast<std::function<bool()>*>(&goOn));
}

std::string integrityOf(sqlite3* db, const std::string& name, int flags,
                        const std::vector<std::string>& tables, bool everyTree, TableCheck kind,
                        const std::function<bool()>& goOn) {
    askAsItGoes(db, goOn);
    // SQLite's first message, "ok" where it has none.
    auto firstOf = [](sqlite3* on, const std::string& pragma) {
        Statement st(on, pragma);
        return st.step() ? st.text(0) : std::string("ok");
    };
    // The whole file's quick check holds every table's.
    if (kind == TableCheck::Quick && everyTree) return firstOf(db, "PRAGMA main.quick_check(1)");
    const std::string pragma =
        kind == TableCheck::Quick ? "PRAGMA main.quick_check('" : "PRAGMA main.integrity_check('";
    auto ofTable = [&](sqlite3* on, const std::string& table) {
        std::string name;
        for (char c : table) name += c == '\'' ? std::string("''") : std::string(1, c);
        return firstOf(on, pragma + name + "')");
    };
    // Two threads beside the caller's, where the cores are there: each costs the process some
    // 1.7 MiB more (its connection's schema and cache, its stack), and a third saved little.
    const unsigned cores = std::thread::hardware_concurrency();
    // The caller's thread takes a table too where it makes no quick check.
    const size_t others = everyTree || tables.empty() ? tables.size() : tables.size() - 1;
    const size_t helpers = std::min<size_t>({cores > 1 ? cores - 1 : 0, 2, others});
    if (helpers == 0 && everyTree) return firstOf(db, "PRAGMA main.integrity_check(1)");
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::string first = "ok";
    std::exception_ptr thrown;
    auto found = [&](std::string message, std::exception_ptr e) {
        std::lock_guard<std::mutex> hold(lock);
        if (first == "ok" && !thrown) {
            first = std::move(message);
            thrown = e;
        }
        failed = true;
    };
    // Takes the next table until none is left or a part found damage.
    auto share = [&](sqlite3* on) {
        for (size_t i; !failed && (i = next++) < tables.size();)
            if (std::string m = ofTable(on, tables[i]); m != "ok") found(std::move(m), nullptr);
    };
    std::vector<std::thread> threads;
    for (size_t n = 0; n < helpers; ++n)
        threads.emplace_back([&] {
            // Reads what `db` reads (the log's index is already built), writes nothing, and
            // leaves the log to `db`'s close. One that cannot be opened leaves its share to the
            // others.
            std::unique_ptr<Database> own;
            try {
                own = std::make_unique<Database>(
                    name,
                    (flags & ~SQLITE_OPEN_READWRITE & ~SQLITE_OPEN_CREATE) | SQLITE_OPEN_READONLY);
            } catch (const SqliteError&) {
                return;
            }
            try {
                sqlite3_db_config(own->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                sqlite3_busy_timeout(own->handle(), 5000);
                askAsItGoes(own->handle(), goOn);
                // The check reads each page about once: a small cache loses no time.
                sqlite3_exec(own->handle(), "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
                share(own->handle());
            } catch (...) {
                found({}, std::current_exception());
            }
        });
    try {
        if (everyTree) {
            if (std::string m = firstOf(db, "PRAGMA main.quick_check(1)"); m != "ok")
                found(std::move(m), nullptr);
        }
        share(db);
    } catch (...) {
        found({}, std::current_exception());
    }
    for (std::thread& t : threads) t.join();
    if (thrown) std::rethrow_exception(thrown);
    return first;
}

void setWholeCheckHook(WholeCheckHook h) {
    hook.store(h);
}

void wholeCheckBegins() {
    if (WholeCheckHook h = hook.load()) h();
}

}  // namespace rwdb
