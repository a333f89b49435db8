// The program's version comes from CMake's project version and from nowhere else: a small
// project of another version, built through the same CMake module and the program's own version
// source, answers that version in every form the program gives it.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>

#include "support/ProjectVersion.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool ended = false;
    int status = -1;
    std::string output;
};

// A guard against a tool that hangs, not a bound on how long it may take.
constexpr int kToolGuardMs = 300000;

Outcome run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Outcome r;
    r.ended = p.waitForFinished(kToolGuardMs);
    if (!r.ended) p.kill();
    p.waitForFinished();
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAll().toStdString();
    return r;
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The text with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A project of the given version that builds a program of the version source alone.
void writeProbe(const fs::path& folder, const std::string& version) {
    fs::create_directories(folder);
    const std::string project = R"(cmake_minimum_required(VERSION 3.25)
project(VersionProbe VERSION @VERSION@ LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
include(@SOURCE@/cmake/Version.cmake)
add_executable(probe probe.cpp @SOURCE@/app/shell/Version.cpp)
target_include_directories(probe PRIVATE @SOURCE@)
target_link_libraries(probe PRIVATE rwversion)
)";
    write(folder / "CMakeLists.txt",
          replaced(replaced(project, "@VERSION@", version), "@SOURCE@", RW_SOURCE_DIR));
    write(folder / "probe.cpp", R"(#include <cstdio>
#include "app/shell/Version.h"
int main() {
    std::printf("%s|%s|%d|%d|%d", app::VersionNumber().c_str(), app::VersionText().c_str(),
                app::kVersionMajor, app::kVersionMinor, app::kVersionRevision);
}
)");
}

TEST(Version, AProjectOfAnotherVersionAnswersItAndAVersionOfTwoNumbersIsRefused) {
    const fs::path folder = rwtest::makeTempFolder("version");
    struct Case {
        const char* version;
        const char* answers;  // the probe's output; nullptr: the configuration refuses it
    };
    const Case cases[] = {
        {"9.8.7", "9.8.7|9.87|9|8|7"},
        {"12.0.31", "12.0.31|12.031|12|0|31"},
        {"4.1", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const fs::path source = folder / ("source" + std::to_string(n));
        const fs::path build = folder / ("build" + std::to_string(n++));
        writeProbe(source, c.version);
        QStringList configure = {"-S",
                                 QString::fromStdString(source.string()),
                                 "-B",
                                 QString::fromStdString(build.string()),
                                 "-G",
                                 RW_CMAKE_GENERATOR,
                                 "-DCMAKE_MAKE_PROGRAM=" RW_CMAKE_MAKE_PROGRAM,
                                 "-DCMAKE_CXX_COMPILER=" RW_CXX_COMPILER};
        if (*RW_CXX_COMPILER_LAUNCHER)
            configure << "-DCMAKE_CXX_COMPILER_LAUNCHER=" RW_CXX_COMPILER_LAUNCHER;
        const Outcome configured = run(RW_CMAKE_COMMAND, configure);
        ASSERT_TRUE(configured.ended) << configured.output;
        if (!c.answers) {
            EXPECT_NE(configured.status, 0);
            EXPECT_NE(configured.output.find("three whole numbers"), std::string::npos)
                << configured.output;
            continue;
        }
        ASSERT_EQ(configured.status, 0) << configured.output;
        const Outcome built =
            run(RW_CMAKE_COMMAND, {"--build", QString::fromStdString(build.string())});
        ASSERT_EQ(built.status, 0) << built.output;
        const Outcome probe = run(QString::fromStdString((build / "probe").string()), {});
        EXPECT_EQ(probe.status, 0);
        EXPECT_EQ(probe.output, c.answers);
    }
    fs::remove_all(folder);
}

// The staged program of this build answers this build's project version (the windows' form of it
// is checked where the About box and the start show it, WindowsTest and MainTest).
TEST(Version, TheStagedProgramAnswersThisBuildsProjectVersion) {
    const QString program = QStringLiteral(RW_STAGE_DIR "/rollwerk405");
    const Outcome answered = run(program, {"--version"});
    EXPECT_EQ(answered.status, 0);
    EXPECT_EQ(answered.output, "Rollwerk " + rwtest::projectVersion() + "\n");
}

}  // namespace
