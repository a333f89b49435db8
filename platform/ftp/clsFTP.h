#pragma once
// clsFTP: the program's FTP client, over libcurl. One easy handle per connection: `Connect` logs
// on, `SetDirectory`, `SendFile` and `GetFile` reuse that control connection, `Disconnect` ends it.
//
// Paths: a directory that begins with "/" is absolute on the server ("/" and "/VEMO" name the
// server's root and its VEMO folder whatever the account's home is); any other directory is taken
// below the current one. Names holding CR or LF are refused before anything is sent.
//
// Security: the user name and password go to libcurl only through its credential options, never
// into a URL, a message or `LastError`. When the server offers explicit TLS (AUTH TLS) the control
// and data channels use it, with the certificate verified; a failed verification fails the call,
// it never falls back to clear text. With setting "FTPRequireTLS" (application "OSB-QVN", section
// "Setting"; "1", "-1", "True" or "Yes") a server without TLS is refused at `Connect`.
//
// Failures: a False result leaves the reason in `LastError`: the libcurl code in decimal, ": ",
// its description, and when the server answered with an error, a carriage return and the server's
// reply line. A success leaves `LastError` as it was.
//
// Status: `Status` is called synchronously inside the operation with "Connected to <server>",
// "Current Directory: <dir>", "Bytes Transferred: <n>" after each full 1000-byte block and
// "Transfer Complete: <n> Bytes Total" once the server has confirmed the stored file. An exception
// thrown by the handler aborts the transfer and reaches the caller.

#include <functional>
#include <memory>
#include <string>

namespace ftp {

class clsFTP {
  public:
    clsFTP();
    ~clsFTP();
    clsFTP(const clsFTP&) = delete;
    clsFTP& operator=(const clsFTP&) = delete;

    const std::string& Username() const { return username_; }
    void setUsername(const std::string& v) { username_ = v; }
    const std::string& Password() const { return password_; }
    void setPassword(const std::string& v) { password_ = v; }
    const std::string& Server() const { return server_; }
    void setServer(const std::string& v) { server_ = v; }
    // 0 selects the FTP default port 21.
    int Port() const { return port_; }
    void setPort(int v) { port_ = v; }

    // Trust anchors (a PEM file) for the server's certificate instead of the system's; empty
    // uses the system's store.
    void setCaFile(const std::string& path) { caFile_ = path; }

    // Closes a connection held from an earlier call, then connects and logs on.
    bool Connect();
    void Disconnect();
    // Checks that the directory exists on the server and makes it the current one.
    bool SetDirectory(const std::string& directory);
    // Uploads SourceFile into the current directory under DestinationFile; an empty
    // DestinationFile becomes the source's name after its last "/" or "\" and is written back.
    // An empty source fails with "Attempting to send an empty file" and sends nothing.
    bool SendFile(const std::string& sourceFile, std::string& destinationFile);
    // Downloads RemoteFile from the current directory. The bytes go to a temporary file beside
    // LocalFile, which replaces LocalFile only after the whole file has arrived; a failed download
    // leaves LocalFile as it was.
    bool GetFile(const std::string& remoteFile, const std::string& localFile);
    const std::string& LastError() const { return lastError_; }

    std::function<void(const std::string& message)> Status;

  private:
    struct Handle;
    bool fail(int code);
    bool failText(const std::string& text);
    bool prepare(const std::string& path);
    int perform();
    std::string urlFor(const std::string& name) const;
    void raise(const std::string& message);

    std::string username_, password_, server_, caFile_;
    int port_ = 0;
    std::string lastError_;
    std::string directory_ = "";  // the current directory on the server; empty: the login's
    std::unique_ptr<Handle> h_;
};

}  // namespace ftp
