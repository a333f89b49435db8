#pragma once
// The test's stand-in for the state's component signer, and the test component's bytes.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QByteArray>
#include <QFile>
#include <string>

namespace uploadtest {

struct Signer {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    Signer() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk, sk);
    }
    std::string publicKey() const {
        return QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toBase64().toStdString();
    }
    std::string sign(const std::string& bytes) const {
        std::string sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sk);
        return sig;
    }
};

// The test component: accepts "GOODPASS" for "Larchmere"; leaves a marker file (named by
// ROLLWERK_COMPONENT_MARKER) when it is loaded.
inline std::string library() {
    QFile f(TEST_COMPONENT);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

}  // namespace uploadtest
