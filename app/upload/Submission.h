#pragma once
// The submission upload's work, apart from its window (frmTransfer): the two accounts and their
// settings, the refresh of the submission-password component, and the upload of one file.
//
// Accounts (settings, application and section as given):
// - upload account, "OSB-QVN"/"Setting": "FTPServer" (default the installation's submission
//   server), "FTPDirectory" ("/"), "FTPUsername" ("LEAUser"), "FTPPassword" (protected, no
//   built-in value), "FTPPort" (21; "0" and empty read as 21).
// - component account, "OSB"/"Setting": "FtpOsbUsername" ("VEMOUpload", stored when missing),
//   "FtpOsbPassword" (protected, no built-in value, never stored here), "FtpOsbDirectory"
//   ("/VEMO", stored when missing); the component server "FtpOsbServer" and its port "FtpOsbPort"
//   are installation values (defaults below and 21), read and never stored.
// The passwords go through SecretStore.h: never into a settings file.
//
// Refresh: the library and its detached signature are downloaded into a fresh private folder,
// read, the folder removed, and only bytes whose signature verifies are loaded (SubmitComponent).
// Upload: the file keeps its own name on the server; nothing is logged for a failed upload.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/upload/SecretStore.h"
#include "app/upload/SubmitComponent.h"

namespace app::upload {

inline constexpr char kSubmitServer[] = "submit.osb.example";
inline constexpr char kComponentServer[] = "components.osb.example";
inline constexpr char kComponentLibrary[] = "OsbSubmitPassword.so";
inline constexpr char kComponentSignature[] = "OsbSubmitPassword.so.sig";

using StatusFn = std::function<void(const std::string& message)>;

struct UploadAccount {
    std::string server, directory, username, password;
    int32_t port = 21;
};

// The stored upload account with the defaults applied. A stored port that is not a whole number
// raises Err 13.
UploadAccount readUploadAccount();
// Stores all five values (the port as decimal text); says where the password went.
SecretKept storeUploadAccount(const UploadAccount& account);

struct ComponentAccount {
    std::string server;
    int32_t port = 21;
    std::string username, password, directory;
};

// The component account; a missing user name or directory takes its default, stored at once.
// Any failure reading or storing raises Err 666 with its description.
ComponentAccount readComponentAccount();

struct ComponentRefresh {
    std::unique_ptr<SubmitComponent> component;  // null: the refresh failed
    std::string statusLine;                      // why, for the status line
};

// Downloads, verifies and loads the component. `status` sees the FTP client's messages.
ComponentRefresh refreshComponent(const ComponentAccount& account, const StatusFn& status);

struct UploadResult {
    bool uploaded = false;
    std::string statusLine;  // "Upload Complete", or why not
};

// Sends the file at `path` into the account's directory under the file's own name. A refusal
// whose reply names the file reads "<name> already on server" and the server's reply line.
UploadResult uploadFile(const UploadAccount& account, const std::string& path,
                        const StatusFn& status);

// The part of a path after its last "/" or "\".
std::string dataFileName(const std::string& path);

// The status window's text after an upload at `when` ("mmm-dd-yyyy hh:mm:ss").
std::string uploadLog(const std::string& path, const std::string& when);

}  // namespace app::upload
