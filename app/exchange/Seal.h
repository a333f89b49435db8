#pragma once
// The certified export file's seal and its reader (format: docs/export-format.md).
//
// A sealed file is a header (magic, format version, Argon2id parameters, salt, chunk size,
// stream header) followed by XChaCha20-Poly1305 secretstream chunks of the database's bytes, the
// last chunk tagged final, every chunk authenticated together with the header. The key comes from
// the export password by Argon2id. The seal marks the format and detects damage and a wrong
// password; every installation holds the same password, so it keeps nothing secret and proves
// no origin.
//
// Writing: the sealed bytes go to a hidden work name in the target's folder (files/WorkFile.h),
// are flushed to disk and renamed to the target; a failure at any point removes the temporary
// file and leaves any earlier target untouched.
// Reading: the chosen file is only read. Its plain database is written into a fresh private
// folder (mode 0700) under a unique name, and handed out only when every chunk authenticated and
// the final chunk was seen; otherwise the folder is removed and nothing is handed out.

#include <memory>
#include <stdexcept>
#include <string>

namespace exchange {

// What went wrong, for the caller's message.
class SealError : public std::runtime_error {
  public:
    enum Kind {
        NotSealed,    // no export file header, or a format version this program does not read
        Refused,      // wrong password, or damaged or truncated content
        FileFailure,  // the file system refused a read or write
        Locked,       // the working database is busy and cannot be copied
    };
    SealError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    // A write the file system refused (FileFailure): the folder written into and the system's
    // error number, for a message that names the folder and says why.
    SealError(const std::string& what, std::string folder, int systemError)
        : std::runtime_error(what),
          kind_(FileFailure),
          folder_(std::move(folder)),
          systemError_(systemError) {}
    // The file system refused a write into `path` (a file, or with `isFolder` a folder): the
    // path and the system's reason, and the folder written into.
    static SealError writeRefused(const std::string& path, int systemError, bool isFolder = false);
    Kind kind() const { return kind_; }
    // Empty unless a write was refused.
    const std::string& folder() const { return folder_; }
    int systemError() const { return systemError_; }

  private:
    Kind kind_;
    std::string folder_;
    int systemError_ = 0;
};

// The reason of a refused write in words: "the disk is full".
std::string RefusedWriteReason(int systemError);

// A write into the temporary folder (or a private folder in it) that the system refused, with
// its error number, in words: "the disk holding the temporary folder /tmp is full".
std::string TemporaryWriteRefusal(int systemError);

// The export password: setting "ExportPassword" (application "OSB-QVN", section "Setting"),
// which the installation sets; the installation's value stands in when the setting is absent.
std::string ExportPassword();
inline constexpr char kInstallationExportPassword[] = "KWZ";

// Seals the file `plainPath` into `targetPath`. Throws SealError.
void SealFile(const std::string& plainPath, const std::string& targetPath,
              const std::string& password);

// The key of one file to be sealed, derived from the password and a fresh salt on a thread of its
// own from the moment it is made: the derivation needs nothing of the file, so it runs while the
// file is still being made. The key is wiped when the object goes (which waits for a derivation
// still running).
class SealKey {
  public:
    explicit SealKey(const std::string& password);
    ~SealKey();
    SealKey(const SealKey&) = delete;
    SealKey& operator=(const SealKey&) = delete;
    struct State;

  private:
    friend void SealFile(const std::string&, const std::string&, SealKey&);
    std::unique_ptr<State> state_;
};

// Seals as SealFile above, with a key derived ahead (waiting for it where it is not ready yet).
void SealFile(const std::string& plainPath, const std::string& targetPath, SealKey& key);

// The plain database of a sealed file, in its private folder; the folder goes with the object.
class OpenedExport {
  public:
    OpenedExport() = default;
    OpenedExport(std::string folder, std::string path)
        : folder_(std::move(folder)), path_(std::move(path)) {}
    ~OpenedExport();
    OpenedExport(OpenedExport&& other) noexcept;
    OpenedExport& operator=(OpenedExport&& other) noexcept;
    OpenedExport(const OpenedExport&) = delete;
    OpenedExport& operator=(const OpenedExport&) = delete;

    // The plain database file; empty for an object moved from.
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_, path_;
};

// Checks the header, derives the key, authenticates and decrypts. Throws SealError.
OpenedExport OpenSealed(const std::string& sealedPath, const std::string& password);

// A fresh private folder (mode 0700) under the system's temporary folder, named from `prefix`
// ("rollwerk-<kind>-") and this process's id, and recorded as the program's work
// (files/WorkFile.h). Ending the program through win::EndProcess removes it too. Throws
// SealError (FileFailure) when the folder cannot be made.
std::string MakePrivateFolder(const std::string& prefix);
// Removes a folder made by MakePrivateFolder with everything in it; a missing folder is no error.
void RemovePrivateFolder(const std::string& folder);

}  // namespace exchange
