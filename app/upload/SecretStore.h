#pragma once
// Where the upload's account passwords live: never in the settings files. They are kept in the
// desktop keyring (the program's store) or, in tests, in a store of the test's own; both sit
// behind SecretStore. A password is addressed like a setting (application, section, key).
//
// Protected settings over the store:
// - A value found in clear text in the settings file, as earlier installations left it, is read,
//   and on that first read moved into the store and removed from the file. When the store cannot
//   take it, it stays in the file: it is not lost, and it moves at a later run.
// - Saving writes the store and removes any clear value of that key from the file. When no
//   keyring is available the value is kept in memory until the program ends (SaveProtectedSetting
//   says so, and the caller tells the user); a clear value in the file is then left only when it is
//   the value being saved, so nothing the user did not replace is lost.
// - An empty value is no password: saving it removes the key from the store and from memory.

#include <QString>
#include <map>

namespace app::upload {

class SecretStore {
  public:
    enum class Status { Ok, NotFound, Unavailable };
    virtual ~SecretStore() = default;
    virtual Status read(const QString& key, QString& value) = 0;
    virtual Status write(const QString& key, const QString& value) = 0;
    // Removing what is absent is Ok.
    virtual Status remove(const QString& key) = 0;
};

// A store in memory, for tests: `available` false answers Unavailable, as a machine without a
// keyring does.
class MemorySecretStore : public SecretStore {
  public:
    Status read(const QString& key, QString& value) override;
    Status write(const QString& key, const QString& value) override;
    Status remove(const QString& key) override;
    bool available = true;
    std::map<QString, QString> values;
};

// The desktop keyring (Secret Service or KWallet through QtKeychain), service "Rollwerk". Never
// falls back to a clear-text file: without a keyring every call answers Unavailable.
SecretStore& keyringStore();

// The store in use: the keyring unless one was installed. Installing (or going back with nullptr)
// also forgets the values kept in memory for this run.
SecretStore& secretStore();
SecretStore* setSecretStore(SecretStore* store);

class SecretStoreScope {
  public:
    explicit SecretStoreScope(SecretStore& s) : previous_(setSecretStore(&s)) {}
    ~SecretStoreScope() { setSecretStore(previous_); }
    SecretStoreScope(const SecretStoreScope&) = delete;
    SecretStoreScope& operator=(const SecretStoreScope&) = delete;

  private:
    SecretStore* previous_;
};

// The password, from memory (this run), the store, or a legacy clear value (moved as above);
// empty when there is none.
QString GetProtectedSetting(const QString& appName, const QString& section, const QString& key);

// Protected: in the store (or nothing to keep). ThisRunOnly: no keyring, kept in memory until the
// program ends. LeftInClear: no keyring, and the file's earlier clear value, the one saved, stays.
enum class SecretKept { Protected, ThisRunOnly, LeftInClear };
SecretKept SaveProtectedSetting(const QString& appName, const QString& section, const QString& key,
                                const QString& value);

// What the user is told when a password could not go into the keyring: the first time in this run
// (since the store was installed) for each outcome; empty afterwards and for Protected.
QString NoKeyringNotice(SecretKept kept);

}  // namespace app::upload
