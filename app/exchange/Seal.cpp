// The seal of the certified export file and its reader; the contract is in Seal.h, the layout in
// docs/export-format.md.
#include "app/exchange/Seal.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "files/WorkFile.h"
#include "win/Settings.h"

namespace exchange {
namespace {

// Encrypts a file under a password into a self-describing sealed format, and turns such a file
// back into plain form inside a private folder. Sealing derives a key from the password and a
// random salt, writes a header holding the salt and parameters, then writes the content as a chain
// of authenticated chunks. The result reaches the target name only once it is complete. Opening
// checks the header's limits before it spends memory or time on them, and rejects altered,
// shortened or extended files. Failures are raised as SealError, and the cleanup handlers remove
// partial output before passing them on.
constexpr char kMagic[8] = {'R', 'W', 'E', 'X', 'P', 'O', 'R', 'T'};
constexpr uint16_t kVersion = 1;
constexpr uint8_t kKdfArgon2id13 = 1;
constexpr uint32_t kChunkBytes = 64 * 1024;
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr size_t kStreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
// Comes to 64 bytes: magic at 0, version at 8, derivation id at 10, a zero byte at 11, operations
// at 12, memory at 16, salt at 20, chunk size at 36, stream header at 40. sealInto and openInto
// both rely on these offsets, so a change here must be made in both.
constexpr size_t kHeaderBytes = 8 + 2 + 1 + 1 + 4 + 4 + kSaltBytes + 4 + kStreamHeaderBytes;
constexpr size_t kABytes = crypto_secretstream_xchacha20poly1305_ABYTES;
// The key derivation's cost as the writer sets it. A reader takes no more from a header: the
// derivation is the one cost of a file not bounded by its size, and a forged header must not
// make it larger.
constexpr uint32_t kWriteOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// Held in KiB so that it fits the 32-bit header field: 67108864 bytes become 65536. Since openInto
// uses the write costs as its ceilings, lowering either one makes files sealed at the former cost
// unreadable.
constexpr uint32_t kWriteMemKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr uint32_t kMinChunk = 1024;
// The reader accepts chunk sizes between these bounds, not just kChunkBytes, so the writer's size
// can change within them without a new version.
constexpr uint32_t kMaxChunk = 16 * 1024 * 1024;

using Key = std::array<unsigned char, crypto_secretstream_xchacha20poly1305_KEYBYTES>;

void sodiumInit() {
    if (sodium_init() < 0) throw SealError(SealError::FileFailure, "libsodium cannot start");
}

[[noreturn]] void fileFailure(const std::string& what, int err) {
    throw SealError(SealError::FileFailure, what + ": " + std::strerror(err));
}

[[noreturn]] void writeFailure(const std::string& path, int err, bool isFolder = false) {
    throw SealError::writeRefused(path, err, isFolder);
}

void putU16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
// Stores the low byte first whatever the machine's byte order: 65536 is written as 00 00 01 00.
void putU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint16_t getU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t getU32(const unsigned char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closes and reports a refused close (a write that the file system only now declines).
    void closeChecked(const std::string& what) {
        const int f = fd;
        // Cleared before the close, so the destructor cannot close the same number again when
        // writeFailure throws; by then the system may have given it to another file.
        fd = -1;
        if (::close(f) != 0) writeFailure(what, errno);
    }
};

void writeAll(int fd, const unsigned char* data, size_t len, const std::string& what) {
    while (len > 0) {
        const ssize_t w = ::write(fd, data, len);
        if (w < 0) {
            if (errno == EINTR) continue;
            writeFailure(what, errno);
        }
        // write() may take only part of the data, so the loop carries on from where it stopped.
        data += w;
        len -= static_cast<size_t>(w);
    }
}

// Reads up to `len` bytes, fewer only at the end of the file.
size_t readUpTo(int fd, unsigned char* data, size_t len, const std::string& what) {
    size_t done = 0;
    while (done < len) {
        const ssize_t r = ::read(fd, data + done, len - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            fileFailure(what, errno);
        }
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return done;
}

void deriveKey(Key& key, const std::string& password, const unsigned char* salt, uint32_t ops,
               uint32_t memKiB) {
    // The cost parameters must be the ones stored in the file's header, since a different cost
    // gives a different key from the same password and salt.
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt, ops,
                      static_cast<size_t>(memKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw SealError(SealError::FileFailure, "Not enough memory to derive the export key");
    }
}

// A write's salt and the key derived with it at the write parameters.
struct KeyMaterial {
    std::array<unsigned char, kSaltBytes> salt{};
    Key key{};
    KeyMaterial() = default;
    explicit KeyMaterial(const std::string& password) {
        // A fresh salt for each object means that the same password yields a different key each
        // time.
        randombytes_buf(salt.data(), salt.size());
        deriveKey(key, password, salt.data(), kWriteOps, kWriteMemKiB);
    }
    ~KeyMaterial() { sodium_memzero(key.data(), key.size()); }
};

// The whole seal, into an open file.
void sealInto(int in, int out, const std::string& plainPath, const std::string& outName,
              const KeyMaterial& material) {
    struct stat st {};
    if (::fstat(in, &st) != 0) fileFailure(plainPath, errno);
    const uint64_t total = static_cast<uint64_t>(st.st_size);

    std::array<unsigned char, kHeaderBytes> header{};
    unsigned char* p = header.data();
    std::memcpy(p, kMagic, 8);
    putU16(p + 8, kVersion);
    p[10] = kKdfArgon2id13;
    p[11] = 0;
    putU32(p + 12, kWriteOps);
    putU32(p + 16, kWriteMemKiB);
    unsigned char* salt = p + 20;
    std::memcpy(salt, material.salt.data(), kSaltBytes);
    putU32(salt + kSaltBytes, kChunkBytes);
    unsigned char* streamHeader = salt + kSaltBytes + 4;

    crypto_secretstream_xchacha20poly1305_state state;
    // Fills in the stream header inside the header array, so it must come before the header is
    // written and before the array serves as additional data.
    crypto_secretstream_xchacha20poly1305_init_push(&state, streamHeader, material.key.data());
    writeAll(out, header.data(), header.size(), outName);

    std::vector<unsigned char> plain(kChunkBytes), sealed(kChunkBytes + kABytes);
    uint64_t left = total;
    // The loop runs at least once, so an empty file still gets a final chunk of 17 bytes, the tag
    // alone. A file of 150000 bytes makes chunks of 65536, 65536 and 18928, the last one marked
    // final; one of exactly 131072 makes two full chunks and no empty third.
    do {
        const size_t want = left < kChunkBytes ? static_cast<size_t>(left) : kChunkBytes;
        const size_t got = readUpTo(in, plain.data(), want, plainPath);
        if (got != want) fileFailure(plainPath, EIO);  // the file shrank while it was read
        left -= got;
        const unsigned char tag =
            left == 0 ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0;
        unsigned long long sealedLen = 0;
        // Every chunk is authenticated together with the whole header, so a changed header byte
        // makes the reading fail even where the field itself would pass the checks.
        crypto_secretstream_xchacha20poly1305_push(&state, sealed.data(), &sealedLen,
                                                   plain.data(), got, header.data(),
                                                   header.size(), tag);
        writeAll(out, sealed.data(), static_cast<size_t>(sealedLen), outName);
    } while (left > 0);
    sodium_memzero(plain.data(), plain.size());
    // The data must be on disk before sealWith renames the file, or a crash could leave the target
    // name on incomplete content.
    if (::fsync(out) != 0) writeFailure(outName, errno);
}

// The whole reading, from an open sealed file into an open plain file.
void openInto(int in, int out, const std::string& sealedPath, const std::string& outName,
              const std::string& password) {
    std::array<unsigned char, kHeaderBytes> header{};
    if (readUpTo(in, header.data(), header.size(), sealedPath) != header.size() ||
        std::memcmp(header.data(), kMagic, 8) != 0) {
        throw SealError(SealError::NotSealed, sealedPath + " is not a certified export file");
    }
    const unsigned char* p = header.data();
    const uint32_t ops = getU32(p + 12);
    const uint32_t memKiB = getU32(p + 16);
    const unsigned char* salt = p + 20;
    const uint32_t chunk = getU32(salt + kSaltBytes);
    const unsigned char* streamHeader = salt + kSaltBytes + 4;
    // These fields are not authenticated yet, so they are held to fixed limits before they set the
    // cost of the derivation or the size of a buffer.
    if (getU16(p + 8) != kVersion || p[10] != kKdfArgon2id13 || p[11] != 0 ||
        ops < crypto_pwhash_OPSLIMIT_MIN || ops > kWriteOps ||
        memKiB < crypto_pwhash_MEMLIMIT_MIN / 1024 || memKiB > kWriteMemKiB ||
        chunk < kMinChunk || chunk > kMaxChunk) {
        throw SealError(SealError::NotSealed,
                        sealedPath + " is a certified export file of a format this program does "
                                     "not read");
    }

    // Sizes are taken from the file itself before anything is derived or allocated: the body
    // must hold at least the final chunk's tag, and no buffer is larger than the body.
    const std::string refused =
        sealedPath + " cannot be opened with the export password, or it is damaged";
    struct stat st {};
    if (::fstat(in, &st) != 0) fileFailure(sealedPath, errno);
    const uint64_t fileSize = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // The smallest valid file is 64 + 17 = 81 bytes, the seal of an empty one. The check also
    // keeps buffer - kABytes below from wrapping around.
    if (fileSize < kHeaderBytes + kABytes) throw SealError(SealError::Refused, refused);
    const uint64_t body = fileSize - kHeaderBytes;
    const size_t fullChunk = static_cast<size_t>(chunk) + kABytes;
    const size_t buffer = body < fullChunk ? static_cast<size_t>(body) : fullChunk;

    Key key;
    deriveKey(key, password, salt, ops, memKiB);
    crypto_secretstream_xchacha20poly1305_state state;
    const int init = crypto_secretstream_xchacha20poly1305_init_pull(&state, streamHeader,
                                                                     key.data());
    // Wiped before the result is checked, so the refusal path does not leave it behind; the stream
    // state carries what the loop needs.
    sodium_memzero(key.data(), key.size());
    if (init != 0) throw SealError(SealError::Refused, refused);

    // The plain buffer has at least one byte, so data() is a real pointer even when the body is
    // only a tag.
    std::vector<unsigned char> sealed(buffer), plain(std::max<size_t>(buffer - kABytes, 1));
    bool final = false;
    while (!final) {
        const size_t got = readUpTo(in, sealed.data(), sealed.size(), sealedPath);
        unsigned long long plainLen = 0;
        unsigned char tag = 0;
        // A missing final chunk (a truncated file) fails here like any altered byte.
        if (got < kABytes ||
            crypto_secretstream_xchacha20poly1305_pull(&state, plain.data(), &plainLen, &tag,
                                                       sealed.data(), got, header.data(),
                                                       header.size()) != 0) {
            throw SealError(SealError::Refused, refused);
        }
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        // Only the final chunk may be short. This also covers a buffer cut down to a small body:
        // its one chunk has to be the final one.
        if (!final && got != fullChunk) throw SealError(SealError::Refused, refused);
        // Plain text goes out chunk by chunk, before the end of the file has been verified. The
        // output counts only if this function returns; OpenSealed removes it otherwise.
        writeAll(out, plain.data(), static_cast<size_t>(plainLen), outName);
    }
    unsigned char extra = 0;
    // Bytes after the final chunk are covered by no tag, so their mere presence refuses the file.
    if (readUpTo(in, &extra, 1, sealedPath) != 0) throw SealError(SealError::Refused, refused);
    sodium_memzero(plain.data(), plain.size());
}

}  // namespace

std::string RefusedWriteReason(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EFBIG:
            return "the file would be larger than the system allows";
        case EEXIST:
            return "a file is there already under the name the program writes its work under";
        default:
            return std::strerror(systemError);
    }
}

std::string ExportPassword() {
    return win::GetSetting("OSB-QVN", "Setting", "ExportPassword", kInstallationExportPassword)
        .toStdString();
}

std::string TemporaryWriteRefusal(int systemError) {
    // A full disk or an exhausted quota gets a sentence of its own that names the folder once;
    // other errors add the reason from RefusedWriteReason.
    if (systemError == ENOSPC || systemError == EDQUOT)
        return "the disk holding the temporary folder " + files::TemporaryFolder() + " is full";
    return "the temporary folder " + files::TemporaryFolder() +
           " could not be written: " + RefusedWriteReason(systemError);
}

std::string MakePrivateFolder(const std::string& prefix) {
    std::string folder;
    if (const int error = files::CreatePrivateFolder(prefix, folder); error != 0)
        writeFailure(files::TemporaryFolder(), error, true);
    return folder;
}

void RemovePrivateFolder(const std::string& folder) {
    files::RemoveWork(folder);
}

struct SealKey::State {
    // Valid until the first SealFile call takes the result; from then on the key material is in
    // ready. Nothing locks this hand-over, so one SealKey must not be used by two threads at once.
    std::future<std::shared_ptr<KeyMaterial>> material;
    std::shared_ptr<KeyMaterial> ready;
};

SealKey::SealKey(const std::string& password) : state_(std::make_unique<State>()) {
    sodiumInit();
    // The derivation is slow by design, so it runs on its own thread while the caller prepares the
    // file. The password is captured by copy because the caller's string may be gone by then. An
    // exception in the thread is kept and rethrown by get().
    state_->material = std::async(std::launch::async, [password] {
        return std::make_shared<KeyMaterial>(password);
    });
}

SealKey::~SealKey() {
    // A key that was never used may still be deriving, so destruction can block until that ends.
    if (state_->material.valid()) state_->material.wait();
}

namespace {

void sealWith(const std::string& plainPath, const std::string& targetPath,
              const KeyMaterial& material) {
    Fd in(::open(plainPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) fileFailure(plainPath, errno);
    std::string tmp;
    // The seal is written under a temporary name, so a failure before the rename leaves whatever
    // stood at the target untouched.
    Fd out(files::CreateWorkFile(targetPath, 0600, tmp));
    if (out.fd < 0) writeFailure(targetPath, errno);
    try {
        sealInto(in.fd, out.fd, plainPath, targetPath, material);
        // Closing comes before the rename because a file system may report a failed write only at
        // this point.
        out.closeChecked(targetPath);
        if (const int error = files::RenameIntoPlace(tmp, targetPath); error != 0) {
            // Renamed, but the folder could not be synced: the run says nothing was exported,
            // so no file keeps that name.
            if (::access(tmp.c_str(), F_OK) != 0) ::unlink(targetPath.c_str());
            writeFailure(targetPath, error);
        }
    } catch (...) {
        files::RemoveWork(tmp);
        throw;
    }
}

}  // namespace

void SealFile(const std::string& plainPath, const std::string& targetPath,
              const std::string& password) {
    sodiumInit();
    const KeyMaterial material(password);
    sealWith(plainPath, targetPath, material);
}

void SealFile(const std::string& plainPath, const std::string& targetPath, SealKey& key) {
    // A key taken once: a second seal with it waits for nothing and uses the same material.
    if (key.state_->material.valid()) key.state_->ready = key.state_->material.get();
    // Seals made with one SealKey share salt and key, but sealInto draws a new stream header for
    // each, so their encrypted streams differ.
    sealWith(plainPath, targetPath, *key.state_->ready);
}

OpenedExport OpenSealed(const std::string& sealedPath, const std::string& password) {
    sodiumInit();
    Fd in(::open(sealedPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) fileFailure(sealedPath, errno);
    // Created only after the sealed file has opened, so a wrong path leaves no folder to clean up.
    const std::string folder = MakePrivateFolder("rollwerk-import-");
    try {
        const std::string path = folder + "/export.mdb";
        Fd out(files::CreateNew(path, 0600));
        if (out.fd < 0) writeFailure(folder, errno, true);
        openInto(in.fd, out.fd, sealedPath, path, password);
        out.closeChecked(path);
        // From here the returned object owns the folder, and the plain file lasts only as long as
        // that object does.
        return OpenedExport(folder, path);
    } catch (...) {
        RemovePrivateFolder(folder);
        throw;
    }
}

OpenedExport::~OpenedExport() { RemovePrivateFolder(folder_); }

OpenedExport::OpenedExport(OpenedExport&& other) noexcept
    : folder_(std::move(other.folder_)), path_(std::move(other.path_)) {
    // A moved-from string may keep its text, and the source's destructor would then remove the
    // folder that now belongs to this object.
    other.folder_.clear();
    other.path_.clear();
}

OpenedExport& OpenedExport::operator=(OpenedExport&& other) noexcept {
    // Without this test, assigning an object to itself would delete its own folder.
    if (this != &other) {
        RemovePrivateFolder(folder_);
        folder_ = std::move(other.folder_);
        path_ = std::move(other.path_);
        other.folder_.clear();
        other.path_.clear();
    }
    return *this;
}

// Keeps the folder and the system's error number beside the message; for a file, the folder is the
// one that contains it.
SealError SealError::writeRefused(const std::string& path, int systemError, bool isFolder) {
    return SealError(path + ": " + std::strerror(systemError),
                     isFolder ? path : files::FolderOf(path), systemError);
}

}  // namespace exchange
