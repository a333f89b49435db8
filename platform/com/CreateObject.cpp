#include "com/CreateObject.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "com/ClassFactory.h"
#include "com/Registry.h"

namespace com {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void cannotCreate(std::string_view progid, const std::string& why) {
    throw vb::Err(vb::errnum::CannotCreateObject, "ActiveX component can't create object",
                  std::string(progid) + ": " + why);
}

std::mutex& libraryMutex() {
    static std::mutex m;
    return m;
}

// Libraries loaded so far, by registered path. A handle is never closed: objects and the code
// behind them must outlive every call.
std::map<std::string, DllGetClassObjectFn>& loadedLibraries() {
    static auto* libraries = new std::map<std::string, DllGetClassObjectFn>;
    return *libraries;
}

// Why a library must not be loaded: another user could have put code into it, because the file
// or its folder belongs to a user other than us and root, or group or others may write to it.
// Empty when it may be loaded.
std::string untrusted(const fs::path& library) {
    std::error_code ec;
    const fs::path file = fs::canonical(library, ec);  // what the loader would open
    if (ec) return "cannot resolve " + library.string();
    for (const fs::path& p : {file, file.parent_path()}) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return "cannot examine " + p.string();
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return p.string() + " belongs to another user";
        if (st.st_mode & (S_IWGRP | S_IWOTH)) return p.string() + " can be written by other users";
    }
    return {};
}

DllGetClassObjectFn loadLibrary(std::string_view progid, const fs::path& library) {
    std::lock_guard lock(libraryMutex());
    auto& libraries = loadedLibraries();
    if (auto it = libraries.find(library.string()); it != libraries.end()) return it->second;

    if (!library.is_absolute())
        cannotCreate(progid, "library path is not absolute: " + library.string());
    std::error_code ec;
    if (!fs::is_regular_file(library, ec))
        cannotCreate(progid, "library not found: " + library.string());
    // Such a library counts as not present; the log says why, as the caller may not.
    if (const std::string why = untrusted(library); !why.empty()) {
        std::fprintf(stderr, "CreateObject: %.*s: library refused, %s\n",
                     static_cast<int>(progid.size()), progid.data(), why.c_str());
        cannotCreate(progid, "library refused: " + why);
    }

    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        cannotCreate(progid, std::string("cannot load library: ") + (why ? why : library.c_str()));
    }
    ::dlerror();
    void* symbol = ::dlsym(handle, "DllGetClassObject");
    if (!symbol) {
        cannotCreate(progid, "library has no DllGetClassObject: " + library.string());
    }
    auto fn = reinterpret_cast<DllGetClassObjectFn>(symbol);
    libraries.emplace(library.string(), fn);
    return fn;
}

}  // namespace

std::shared_ptr<vb::Object> CreateObject(std::string_view progid) {
    const auto library = Registry::find(progid);
    if (!library) {
        const auto file = Registry::path();
        cannotCreate(progid, file.empty() ? "not registered (no home folder for the registry)"
                                          : "not registered in " + file.string());
    }

    const DllGetClassObjectFn getClassObject = loadLibrary(progid, *library);
    const std::string id(progid);
    ClassFactory* factory = nullptr;
    const HResult hr = getClassObject(id.c_str(), &factory);
    if (hr != hr::kOk || !factory) {
        cannotCreate(progid, "no such class in " + library->string());
    }
    auto object = factory->CreateInstance();
    if (!object) cannotCreate(progid, "the class made no object");
    return object;
}

}  // namespace com
