// The signed password component: only a library whose signature verifies against the configured
// key is loaded (the test library leaves a marker when it is), and it answers the check.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "Signing.h"
#include "app/upload/SubmitComponent.h"

namespace {

using app::upload::ComponentError;
using app::upload::SubmitComponent;
using uploadtest::library;
using uploadtest::Signer;

// Puts five sets of bytes, signature and key that must throw through SubmitComponent::Load, then
// the one matching set. The marker is written by the library's load-time constructor, so its
// absence after each refusal shows that no library code ran.
TEST(SubmitComponent, OnlyAVerifiedLibraryIsLoaded) {
    ASSERT_GE(sodium_init(), 0);
    QTemporaryDir dir;
    const std::string marker = dir.filePath("loaded").toStdString();
    setenv("ROLLWERK_COMPONENT_MARKER", marker.c_str(), 1);
    const Signer state, other;
    const std::string lib = library();
    std::string tampered = lib;
    // One flipped bit keeps the length the same, so only the signature can tell this copy from the
    // library that was signed.
    tampered[tampered.size() / 2] ^= 0x01;

    const struct {
        const char* name;
        std::string bytes, signature, key;
    } refused[] = {
        {"tampered", tampered, state.sign(lib), state.publicKey()},
        {"wrong key", lib, other.sign(lib), state.publicKey()},
        {"unsigned", lib, "", state.publicKey()},
        {"no key configured", lib, state.sign(lib), ""},
        {"garbled key", lib, state.sign(lib), "not base64!"},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(SubmitComponent::Load(c.bytes, c.signature, c.key), ComponentError) << c.name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(marker))) << c.name;
    }

    // The accepted load comes last because its marker file stays and would spoil the absence
    // checks above.
    auto component = SubmitComponent::Load(lib, state.sign(lib), state.publicKey());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(marker)));
    EXPECT_TRUE(component->CheckPassword("Larchmere", "GOODPASS"));
    // The component compares with strcmp, so case counts here; upper-casing is left to its caller.
    EXPECT_FALSE(component->CheckPassword("Larchmere", "goodpass"));
    EXPECT_FALSE(component->CheckPassword("Fenwick", "GOODPASS"));
    unsetenv("ROLLWERK_COMPONENT_MARKER");
}

}  // namespace
