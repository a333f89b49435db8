// The secret stores and the protected settings; the contract is in SecretStore.h.
#include "app/upload/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QMutex>
#include <set>

#include "forms/Application.h"
#include "win/Settings.h"

namespace app::upload {

namespace {

// Part of the address of every stored password; reading, writing and removing must use the same
// name, and after a change the entries already stored would no longer be found.
constexpr char kService[] = "Rollwerk";

// Any error other than a missing entry, a refused access for instance, counts as Unavailable, so
// callers need only one way to handle a keyring they cannot use.
SecretStore::Status statusOf(QKeychain::Error e) {
    switch (e) {
        case QKeychain::NoError:
            return SecretStore::Status::Ok;
        case QKeychain::EntryNotFound:
            return SecretStore::Status::NotFound;
        default:
            return SecretStore::Status::Unavailable;
    }
}

// The keyring's jobs report through a signal; the upload waits for each one.
SecretStore::Status run(QKeychain::Job& job) {
    // The callers keep their jobs on the stack; a job that deleted itself after finishing would be
    // destroyed twice.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    bool done = false;
    // Connected before start, so the signal cannot be missed. The lambda refers to the local flag,
    // so this function must not return before the job has finished.
    QObject::connect(&job, &QKeychain::Job::finished, [&] { done = true; });
    job.start();
    forms::waitWithoutInput(-1, [&] { return done; });
    return statusOf(job.error());
}

class KeyringStore : public SecretStore {
  public:
    Status read(const QString& key, QString& value) override {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        const Status s = run(job);
        // On any other outcome the caller's variable keeps what it held.
        if (s == Status::Ok) value = job.textData();
        return s;
    }
    Status write(const QString& key, const QString& value) override {
        QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        job.setTextData(value);
        return run(job);
    }
    Status remove(const QString& key) override {
        QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        const Status s = run(job);
        return s == Status::NotFound ? Status::Ok : s;
    }
};

// Guards the three variables below. It is not recursive and secretStore() takes it too, so no
// function may call secretStore() while holding it.
QMutex g_mutex;
// Not owned: whoever installs a store must keep it alive until it is replaced. Null selects the
// keyring.
SecretStore* g_store = nullptr;
// Passwords saved while no keyring was available, until the program ends.
std::map<QString, QString> g_thisRun;
// The outcomes the user has been told of in this run.
std::set<SecretKept> g_told;

QString keyOf(const QString& appName, const QString& section, const QString& key) {
    // Lower case makes "App", "Ftp", "Password" and "APP", "ftp", "password" the same entry,
    // "app/ftp/password". Entries are stored under this form, so changing it would lose track of
    // them.
    return (appName + QLatin1Char('/') + section + QLatin1Char('/') + key).toLower();
}

}  // namespace

SecretStore::Status MemorySecretStore::read(const QString& key, QString& value) {
    if (!available) return Status::Unavailable;
    const auto it = values.find(key);
    if (it == values.end()) return Status::NotFound;
    value = it->second;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::write(const QString& key, const QString& value) {
    if (!available) return Status::Unavailable;
    values[key] = value;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString& key) {
    if (!available) return Status::Unavailable;
    values.erase(key);
    return Status::Ok;
}

SecretStore& keyringStore() {
    static KeyringStore store;
    return store;
}

SecretStore& secretStore() {
    QMutexLocker lock(&g_mutex);
    // The lock covers only the reading of the pointer, not the use of the store that is returned.
    return g_store ? *g_store : keyringStore();
}

SecretStore* setSecretStore(SecretStore* store) {
    QMutexLocker lock(&g_mutex);
    SecretStore* previous = g_store;
    g_store = store;
    // Values and notices belong to the store in use until now; kept on, an old value would hide
    // what the new store holds, since reading looks in memory first.
    g_thisRun.clear();
    g_told.clear();
    return previous;
}

QString GetProtectedSetting(const QString& appName, const QString& section, const QString& key) {
    const QString k = keyOf(appName, section, key);
    {
        // Memory comes first because a value there was saved in this run when the store could not
        // take it, so it is newer than the store's. The block releases the mutex before
        // secretStore() locks it.
        QMutexLocker lock(&g_mutex);
        const auto it = g_thisRun.find(k);
        if (it != g_thisRun.end()) return it->second;
    }
    SecretStore& store = secretStore();
    QString value;
    if (store.read(k, value) == SecretStore::Status::Ok) return value;
    const QString clear = win::GetSetting(appName, section, key);
    if (clear.isEmpty()) return QString();
    // The clear value is deleted only once the store has confirmed the write; until then it may be
    // the only copy.
    if (store.write(k, clear) == SecretStore::Status::Ok) win::DeleteSetting(appName, section, key);
    return clear;
}

SecretKept SaveProtectedSetting(const QString& appName, const QString& section, const QString& key,
                                const QString& value) {
    const QString k = keyOf(appName, section, key);
    SecretStore& store = secretStore();
    const SecretStore::Status s = value.isEmpty() ? store.remove(k) : store.write(k, value);
    // An empty value leaves nothing to keep, so it counts as stored whatever remove answered.
    const bool stored = s == SecretStore::Status::Ok || value.isEmpty();
    // Must be read before the setting is deleted below. Without a keyring and with "old" in the
    // file, saving "old" leaves it there, while saving "new" keeps "new" in memory and deletes
    // "old".
    const bool leftInClear = !stored && win::GetSetting(appName, section, key) == value;
    {
        QMutexLocker lock(&g_mutex);
        // An earlier value in memory has to go, or GetProtectedSetting would return it ahead of
        // the store or the file.
        if (stored || leftInClear)
            g_thisRun.erase(k);
        else
            g_thisRun[k] = value;
    }
    // Returns before the deletion, which would remove the only lasting copy.
    if (leftInClear) return SecretKept::LeftInClear;
    win::DeleteSetting(appName, section, key);
    return stored ? SecretKept::Protected : SecretKept::ThisRunOnly;
}

QString NoKeyringNotice(SecretKept kept) {
    {
        QMutexLocker lock(&g_mutex);
        // insert reports true only for an outcome not yet in the set. Asking already marks it as
        // told, so call this only when the text will be shown.
        if (kept == SecretKept::Protected || !g_told.insert(kept).second) return QString();
    }
    const QString head = QStringLiteral(
        "No keyring is available on this computer, so the FTP password cannot be "
        "stored protected.");
    switch (kept) {
        case SecretKept::ThisRunOnly:
            return head + QStringLiteral(" It is kept only until Rollwerk closes.");
        case SecretKept::LeftInClear:
            return head + QStringLiteral(" It stays in the settings file as it was stored before.");
        default:
            return QString();
    }
}

}  // namespace app::upload
