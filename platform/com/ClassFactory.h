#pragma once
// The contract between CreateObject and a component library: the library exports
//   extern "C" com::HResult DllGetClassObject(const char* classId, com::ClassFactory** factory);
// which answers the factory of the class named by its programmatic identifier or its class
// identifier ("{...}"), and the factory makes a new object for every call. Both sides are built
// by the same toolchain and link the same rwcore, so C++ objects cross safely; no exception does.

#include <cstdint>
#include <memory>
#include <string_view>

#include "vb/Variant.h"

namespace com {

// Result codes of the exported entry points, with COM's values.
using HResult = int32_t;
namespace hr {
constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kFail = static_cast<HResult>(0x80004005);
constexpr HResult kPointer = static_cast<HResult>(0x80004003);
constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111);
constexpr HResult kRegisterClassFailed = static_cast<HResult>(0x80040201);
}  // namespace hr

// Makes objects of one class of a library. Owned by the library, which is never unloaded while
// the program runs.
class ClassFactory {
  public:
    // A new object; null when it cannot be made. Never throws.
    virtual std::shared_ptr<vb::Object> CreateInstance() noexcept = 0;
    virtual std::string_view ProgID() const noexcept = 0;
    virtual std::string_view ClassID() const noexcept = 0;

  protected:
    ~ClassFactory() = default;
};

using DllGetClassObjectFn = HResult (*)(const char* classId, ClassFactory** factory);
using DllCanUnloadNowFn = HResult (*)();
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();

}  // namespace com
