#pragma once
// What a component library needs to be an in-process server: its four exported entry points,
// written with one line (ROLLWERK_COM_SERVER) over the table of its creatable classes.
//
//   const com::ClassInfo kClasses[] = {{"Lib.clsThing", "{...}", &createThing}};
//   ROLLWERK_COM_SERVER(kClasses)
//
// DllRegisterServer writes every class's programmatic identifier with the library's own path
// into the component registry; DllUnregisterServer removes them. DllCanUnloadNow answers S_OK
// (0) once no object of the library is alive, S_FALSE (1) before.

#include <memory>
#include <span>
#include <string_view>

#include "com/ClassFactory.h"

namespace com {

// One creatable class of a library.
struct ClassInfo {
    std::string_view ProgID;
    std::string_view ClassID;
    std::shared_ptr<vb::Object> (*Create)();
};

namespace server {
HResult GetClassObject(std::span<const ClassInfo> classes, const char* classId,
                       ClassFactory** factory) noexcept;
HResult CanUnloadNow() noexcept;
// addressInLibrary: any address inside the library; its file is found from it.
HResult RegisterServer(std::span<const ClassInfo> classes, const void* addressInLibrary) noexcept;
HResult UnregisterServer(std::span<const ClassInfo> classes) noexcept;
}  // namespace server

}  // namespace com

#define ROLLWERK_COM_SERVER(classes)                                                              \
    extern "C" com::HResult DllGetClassObject(const char* classId, com::ClassFactory** factory) { \
        return com::server::GetClassObject(classes, classId, factory);                            \
    }                                                                                             \
    extern "C" com::HResult DllCanUnloadNow() {                                                   \
        return com::server::CanUnloadNow();                                                       \
    }                                                                                             \
    extern "C" com::HResult DllRegisterServer() {                                                 \
        return com::server::RegisterServer(classes,                                               \
                                           reinterpret_cast<const void*>(&DllRegisterServer));    \
    }                                                                                             \
    extern "C" com::HResult DllUnregisterServer() {                                               \
        return com::server::UnregisterServer(classes);                                            \
    }
