#include "com/Server.h"

#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>

#include "com/Registry.h"
#include "vb/Err.h"

namespace com::server {
namespace fs = std::filesystem;

namespace {

std::atomic<long> liveObjects{0};

bool sameId(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The factory of one class; it counts the objects it made that are still alive.
class Factory final : public ClassFactory {
  public:
    explicit Factory(const ClassInfo& info) : info_(info) {}

    std::shared_ptr<vb::Object> CreateInstance() noexcept override {
        try {
            std::shared_ptr<vb::Object> object = info_.Create();
            if (!object) return nullptr;
            ++liveObjects;
            // Same object, but its release also counts down.
            vb::Object* raw = object.get();
            return std::shared_ptr<vb::Object>(raw,
                                               [held = std::move(object)](vb::Object*) mutable {
                                                   held.reset();
                                                   --liveObjects;
                                               });
        } catch (...) {
            return nullptr;
        }
    }
    std::string_view ProgID() const noexcept override { return info_.ProgID; }
    std::string_view ClassID() const noexcept override { return info_.ClassID; }

  private:
    const ClassInfo& info_;
};

// Factories live as long as the library.
Factory& factoryFor(const ClassInfo& info) {
    static std::mutex m;
    static auto* factories = new std::map<const ClassInfo*, Factory*>;
    std::lock_guard lock(m);
    auto& slot = (*factories)[&info];
    if (!slot) slot = new Factory(info);
    return *slot;
}

// Registration runs from a tool, so its failures go to the error stream. Call from a catch block.
void reportCurrentException(const char* entry) noexcept {
    try {
        throw;
    } catch (const vb::Err& e) {
        std::fprintf(stderr, "%s: %s (%s)\n", entry, e.Description.c_str(), e.Source.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", entry, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: failed\n", entry);
    }
}

}  // namespace

HResult GetClassObject(std::span<const ClassInfo> classes, const char* classId,
                       ClassFactory** factory) noexcept {
    if (!factory) return hr::kPointer;
    *factory = nullptr;
    if (!classId) return hr::kClassNotAvailable;
    try {
        for (const ClassInfo& info : classes) {
            if (sameId(info.ProgID, classId) || sameId(info.ClassID, classId)) {
                *factory = &factoryFor(info);
                return hr::kOk;
            }
        }
    } catch (...) {
        return hr::kFail;
    }
    return hr::kClassNotAvailable;
}

HResult CanUnloadNow() noexcept {
    return liveObjects.load() == 0 ? hr::kOk : hr::kFalse;
}

HResult RegisterServer(std::span<const ClassInfo> classes, const void* addressInLibrary) noexcept {
    try {
        Dl_info dl{};
        if (!::dladdr(addressInLibrary, &dl) || !dl.dli_fname || !*dl.dli_fname) {
            std::fprintf(stderr, "DllRegisterServer: cannot find the library's own file\n");
            return hr::kRegisterClassFailed;
        }
        const fs::path library = fs::weakly_canonical(fs::absolute(dl.dli_fname));
        for (const ClassInfo& info : classes) Registry::add(info.ProgID, library);
        return hr::kOk;
    } catch (...) {
        reportCurrentException("DllRegisterServer");
        return hr::kRegisterClassFailed;
    }
}

HResult UnregisterServer(std::span<const ClassInfo> classes) noexcept {
    try {
        for (const ClassInfo& info : classes) Registry::remove(info.ProgID);
        return hr::kOk;
    } catch (...) {
        reportCurrentException("DllUnregisterServer");
        return hr::kRegisterClassFailed;
    }
}

}  // namespace com::server
