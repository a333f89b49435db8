// The protected passwords: a legacy clear value moves into the store and leaves the settings file;
// without a keyring nothing the user did not replace is lost, a new password lives only in memory,
// and no saved password is ever written into a settings file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "app/upload/SecretStore.h"
#include "win/Settings.h"

namespace {

using app::upload::MemorySecretStore;
using app::upload::SecretKept;
using app::upload::SecretStoreScope;

const QString kApp = QStringLiteral("OSB-QVN");
const QString kSection = QStringLiteral("Setting");
const QString kKey = QStringLiteral("FTPPassword");
const QString kStoreKey = QStringLiteral("osb-qvn/setting/ftppassword");

TEST(ProtectedSetting, MovesClearValuesAndKeepsWhatTheKeyringCannotTake) {
    struct Case {
        const char* name;
        bool keyring;
        QString inFile;                 // a clear value left by an earlier installation
        std::optional<QString> saved;   // a save after the first read
        QString firstRead;
        std::optional<SecretKept> kept;
        QString readAfter;              // what the next read gives
        QString fileAfter;              // the settings file's value at the end
        QString storeAfter;             // the store's value at the end
    };
    const Case cases[] = {
        {"clear value moves into the keyring on its first read", true, "old-pw", std::nullopt,
         "old-pw", std::nullopt, "old-pw", "", "old-pw"},
        {"no keyring: the clear value stays where it is", false, "old-pw", std::nullopt, "old-pw",
         std::nullopt, "old-pw", "old-pw", ""},
        {"save goes to the keyring, the clear value leaves the file", true, "old-pw",
         QString("new-pw"), "old-pw", SecretKept::Protected, "new-pw", "", "new-pw"},
        {"no keyring: a new password lives in memory only", false, "", QString("new-pw"), "",
         SecretKept::ThisRunOnly, "new-pw", "", ""},
        {"no keyring: the unchanged clear value is not lost", false, "old-pw", QString("old-pw"),
         "old-pw", SecretKept::LeftInClear, "old-pw", "old-pw", ""},
        {"no keyring: a replaced clear value leaves the file", false, "old-pw", QString("new-pw"),
         "old-pw", SecretKept::ThisRunOnly, "new-pw", "", ""},
        {"an empty save is no password", true, "", QString(""), "", SecretKept::Protected, "", "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        win::SetSettingsDir(dir.path());
        MemorySecretStore store;
        SecretStoreScope scope(store);
        store.available = c.keyring;
        if (!c.inFile.isEmpty()) win::SaveSetting(kApp, kSection, kKey, c.inFile);

        EXPECT_EQ(app::upload::GetProtectedSetting(kApp, kSection, kKey), c.firstRead);
        if (c.saved) {
            const SecretKept kept =
                app::upload::SaveProtectedSetting(kApp, kSection, kKey, *c.saved);
            EXPECT_EQ(kept, *c.kept);
            const QString notice = app::upload::NoKeyringNotice(kept);
            EXPECT_EQ(notice.isEmpty(), kept == SecretKept::Protected) << notice.toStdString();
            // Told once per run.
            EXPECT_TRUE(app::upload::NoKeyringNotice(kept).isEmpty());
        }
        EXPECT_EQ(app::upload::GetProtectedSetting(kApp, kSection, kKey), c.readAfter);
        EXPECT_EQ(win::GetSetting(kApp, kSection, kKey), c.fileAfter);
        store.available = true;
        QString inStore;
        store.read(kStoreKey, inStore);
        EXPECT_EQ(inStore, c.storeAfter);
        win::SetSettingsDir(QString());
    }
}

}  // namespace
