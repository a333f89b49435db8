#pragma once
// The state's submission-password component: a native library that answers whether a county
// password may submit data for a county, `extern "C" int OsbCheckSubmitPassword(const char*
// county, const char* password)` (1 yes, 0 no).
//
// The library arrives by download with a detached Ed25519 signature. Nothing of it is loaded
// before the signature over exactly the downloaded bytes has been verified against the
// installation's public key (setting "ComponentPublicKey"); then exactly those bytes are loaded,
// from a sealed in-memory file, or where that is not available from a fresh file in a private
// folder, never from a copy left by an earlier run. Any failure loads nothing.

#include <memory>
#include <stdexcept>
#include <string>

namespace app::upload {

class ComponentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The installation's public key of the component's signer: setting "ComponentPublicKey"
// (application "OSB-QVN", section "Setting"), 32 bytes in base64; empty when not set.
std::string ComponentPublicKey();

class SubmitComponent {
  public:
    // Verifies and loads; throws ComponentError for a bad key, a missing or wrong signature, or
    // a library that cannot be loaded or lacks the entry point.
    static std::unique_ptr<SubmitComponent> Load(const std::string& library,
                                                 const std::string& signature,
                                                 const std::string& publicKeyBase64);
    ~SubmitComponent();
    SubmitComponent(const SubmitComponent&) = delete;
    SubmitComponent& operator=(const SubmitComponent&) = delete;

    // The component's answer for the county and the (upper-case) password.
    bool CheckPassword(const std::string& county, const std::string& password) const;

  private:
    SubmitComponent() = default;
    void* handle_ = nullptr;
    int (*check_)(const char*, const char*) = nullptr;
};

}  // namespace app::upload
