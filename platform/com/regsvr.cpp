// rwregsvr [/u] <library>...: registers component libraries in the component registry (or, with
// /u, removes them) by calling their DllRegisterServer / DllUnregisterServer.

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "com/ClassFactory.h"
#include "com/Registry.h"

namespace {

int run(const std::filesystem::path& library, bool unregister) {
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const std::string file = std::filesystem::absolute(library).lexically_normal().string();
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "rwregsvr: %s\n", ::dlerror());
        return 1;
    }
    auto fn = reinterpret_cast<com::DllRegisterServerFn>(::dlsym(handle, entry));
    if (!fn) {
        std::fprintf(stderr, "rwregsvr: %s has no %s\n", file.c_str(), entry);
        return 1;
    }
    const com::HResult hr = fn();
    if (hr != com::hr::kOk) {
        std::fprintf(stderr, "rwregsvr: %s of %s failed (0x%08X)\n", entry, file.c_str(),
                     static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("%s %s in %s\n", unregister ? "Unregistered" : "Registered", file.c_str(),
                com::Registry::path().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    std::vector<std::filesystem::path> libraries;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "/u") == 0 || std::strcmp(argv[i], "-u") == 0) {
            unregister = true;
        } else {
            libraries.emplace_back(argv[i]);
        }
    }
    if (libraries.empty()) {
        std::fprintf(stderr, "usage: rwregsvr [/u] <library>...\n");
        return 2;
    }
    int status = 0;
    for (const auto& library : libraries) status |= run(library, unregister);
    return status;
}
