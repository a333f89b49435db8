// The submission-password component; the contract is in SubmitComponent.h.
#include "app/upload/SubmitComponent.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <filesystem>

#include "app/exchange/Seal.h"
#include "files/WorkFile.h"
#include "win/Settings.h"

namespace app::upload {

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opens exactly `bytes` as a library: a sealed memfd that nobody can change after the check,
// else a fresh file in a new private folder, removed again once it is mapped.
void* openVerified(const std::string& bytes) {
#ifdef MFD_ALLOW_SEALING
    const int mem = memfd_create("OsbSubmitPassword", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (mem >= 0) {
        void* handle = nullptr;
        if (writeAll(mem, bytes) &&
            fcntl(mem, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0)
            handle = dlopen(("/proc/self/fd/" + std::to_string(mem)).c_str(), RTLD_NOW | RTLD_LOCAL);
        ::close(mem);
        if (handle) return handle;
    }
#endif
    const std::string folder = exchange::MakePrivateFolder("rollwerk-component-");
    const std::string path = folder + "/OsbSubmitPassword.so";
    void* handle = nullptr;
    const int fd = files::CreateNew(path, 0500);
    if (fd >= 0) {
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        ::close(fd);
        if (written) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    exchange::RemovePrivateFolder(folder);
    return handle;
}

}  // namespace

std::string ComponentPublicKey() {
    return win::GetSetting("OSB-QVN", "Setting", "ComponentPublicKey", QString())
        .trimmed()
        .toStdString();
}

std::unique_ptr<SubmitComponent> SubmitComponent::Load(const std::string& library,
                                                       const std::string& signature,
                                                       const std::string& publicKeyBase64) {
    if (sodium_init() < 0) throw ComponentError("The signature check is not available");
    const QByteArray key = QByteArray::fromBase64(QByteArray::fromStdString(publicKeyBase64),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        throw ComponentError("No valid public key for the component is configured");
    if (signature.size() != crypto_sign_BYTES)
        throw ComponentError("The component is not signed");
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                    reinterpret_cast<const unsigned char*>(library.data()),
                                    library.size(),
                                    reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        throw ComponentError("The component's signature does not verify");
    std::unique_ptr<SubmitComponent> c(new SubmitComponent);
    c->handle_ = openVerified(library);
    if (!c->handle_) throw ComponentError("The component cannot be loaded");
    c->check_ = reinterpret_cast<int (*)(const char*, const char*)>(
        dlsym(c->handle_, "OsbCheckSubmitPassword"));
    if (!c->check_) throw ComponentError("The component has no password check");
    return c;
}

SubmitComponent::~SubmitComponent() {
    if (handle_) dlclose(handle_);
}

bool SubmitComponent::CheckPassword(const std::string& county, const std::string& password) const {
    return check_(county.c_str(), password.c_str()) == 1;
}

}  // namespace app::upload
