#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "vb/Err.h"
#include "win/Settings.h"

namespace {

class WinSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        win::SetSettingsDir(dir_.path());
    }
    void TearDown() override { win::SetSettingsDir(QString()); }
    QTemporaryDir dir_;
};

TEST_F(WinSettings, ValuesComeBackAsWritten) {
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Period", "none"), "none");
    const QStringList values = {
        "3", "PY_ANNUAL", R"(C:\OSB-QVN\FY2004)", "a,b, c", "=;#[x]\"", "  padded ", "Grüße", ""};
    for (const QString& value : values) {
        win::SaveSetting("OSB-QVN", "Setting", "Value", value);
        EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Value", "default"), value)
            << value.toStdString();
    }
    // One file per application name, in the settings folder.
    win::SaveSetting("OSB", "Setting", "FtpOsbDirectory", "/incoming");
    EXPECT_EQ(win::SettingsFile("OSB-QVN"), dir_.filePath("OSB-QVN.ini"));
    EXPECT_TRUE(QFile::exists(dir_.filePath("OSB-QVN.ini")));
    EXPECT_TRUE(QFile::exists(dir_.filePath("OSB.ini")));
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "FtpOsbDirectory", "x"), "x");
    EXPECT_EQ(QFile::permissions(dir_.filePath("OSB.ini")) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST_F(WinSettings, NamesIgnoreLetterCase) {
    win::SaveSetting("OSB-QVN", "Setting", "BasePath", "/opt/rollwerk");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "setting", "BASEPATH"), "/opt/rollwerk");
    win::SaveSetting("OSB-QVN", "SETTING", "basepath", "/srv/rollwerk");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath"), "/srv/rollwerk");
}

TEST_F(WinSettings, HandEditedListReadsAsOneString) {
    QFile f(dir_.filePath("OSB-QVN.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Setting]\nFTPServer=a,b\n");
    f.close();
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "FTPServer"), "a,b");
}

TEST_F(WinSettings, DeleteKeyThenSection) {
    win::SaveSetting("OSB-QVN", "Setting", "Period", "2");
    win::SaveSetting("OSB-QVN", "Setting", "BasePath", "/opt/rollwerk");
    win::SaveSetting("OSB-QVN", "Other", "Kept", "yes");
    win::SaveSetting("OSB", "Setting", "Period", "other app");

    win::DeleteSetting("OSB-QVN", "Setting", "period");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Period", "gone"), "gone");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath"), "/opt/rollwerk");

    win::DeleteSetting("OSB-QVN", "Setting");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath", "gone"), "gone");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Other", "Kept"), "yes");
    EXPECT_EQ(win::GetSetting("OSB", "Setting", "Period"), "other app");

    // What is absent (key, section, file, empty section name) is no error and removes nothing.
    win::DeleteSetting("OSB-QVN", "Setting", "Period");
    win::DeleteSetting("Nobody", "Setting");
    win::DeleteSetting("OSB-QVN", "");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Other", "Kept"), "yes");
}

// The folder the store makes is the user's alone, as the user's program folder is.
TEST_F(WinSettings, TheFolderItMakesIsTheUsersAlone) {
    const QString folder = dir_.filePath("config/Rollwerk");
    win::SetSettingsDir(folder);
    win::SaveSetting("OSB-QVN", "Setting", "Period", "2");
    const QFileDevice::Permissions perms = QFile::permissions(folder);
    EXPECT_TRUE(
        perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(perms &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// What keeps the settings from their file is said in words; nothing when nothing does.
TEST_F(WinSettings, WhatStandsInThePlaceOfTheFileIsSaid) {
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> make;  // with the settings folder's name
        QString problem;                                  // "<folder>" stands for the folder
    };
    const Case cases[] = {
        {"no folder yet", [](const QString&) {}, QString()},
        {"the file", [](const QString&) { win::SaveSetting("OSB-QVN", "Setting", "Period", "2"); },
         QString()},
        {"a folder in place of the file",
         [](const QString& folder) { QDir().mkpath(folder + "/OSB-QVN.ini"); },
         QStringLiteral("it is a folder, not a file")},
        {"a file in place of the folder",
         [](const QString& folder) {
             QFile blocker(folder);
             blocker.open(QIODevice::WriteOnly);
         },
         QStringLiteral("its folder <folder> is a file, not a folder")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir_.filePath(QString::number(++n));
        win::SetSettingsDir(folder);
        c.make(folder);
        EXPECT_EQ(win::SettingsFileProblem("OSB-QVN"),
                  QString(c.problem).replace("<folder>", folder));
    }
}

TEST_F(WinSettings, FailedWriteRaises) {
    QFile blocker(dir_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    win::SetSettingsDir(dir_.filePath("file/sub"));  // a folder that cannot exist
    EXPECT_THROW(win::SaveSetting("OSB-QVN", "Setting", "Period", "1"), vb::Err);
}

}  // namespace
