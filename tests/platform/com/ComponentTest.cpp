/*
 * Drives the component layer from the outside: libraries are loaded through their exported entry
 * points, recorded in a registry file, and then created by ProgID. A fixture points the registry
 * at a folder named after the process and the test, so a test starts without registrations and has
 * to register a component before creating it. Failures are read back as vb::Err values, whose
 * Number gives the kind of error and whose Source holds the detail. Later tests turn to the
 * registry file itself: what it accepts, how it is locked and rewritten, and whether writers in
 * several threads or in a separate process leave it complete.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ado/Recordset.h"
#include "com/ClassFactory.h"
#include "com/Components.h"
#include "com/Registry.h"
#include "support/StagedComponents.h"
#include "support/TestDatabase.h"
#include "vb/Err.h"

namespace fs = std::filesystem;

namespace {

// The part before the dot is also the library name handed to stagedLibrary, so the two must change
// together.
const std::string kCalcProgID = "OSBCalculate2004P2.clsCalculate";
const std::string kValidateProgID = "OSBValidate2004P2.clsValidate";

using rwtest::stagedLibrary;

// Loads the library and looks up one exported function, cast to the type the caller names. The
// handle is not closed, so the pointer stays valid after the return. A failed load is recorded
// with EXPECT, because ASSERT cannot be used in a function that returns a value; the caller gets
// null then, as it does for a missing symbol, and must check before calling.
template <class Fn>
Fn entryPoint(const fs::path& library, const char* name) {
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << ::dlerror();
    return handle ? reinterpret_cast<Fn>(::dlsym(handle, name)) : nullptr;
}

// Gives a test its own registry file. The process id and test name in the folder's name keep test
// processes running side by side from sharing registrations.
class ComTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rw-com-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        com::Registry::setPath(dir_ / "components.ini");
    }
    void TearDown() override {
        // Reset first, so that the registry's path no longer names the folder when it is deleted.
        com::Registry::setPath({});
        fs::remove_all(dir_);
    }

    // Registers a component through its own DllRegisterServer.
    static void registerComponent(const std::string& name) {
        // An ASSERT that fails here only leaves this helper; the calling test goes on and fails
        // later, at its first use of the component.
        auto fn = entryPoint<com::DllRegisterServerFn>(stagedLibrary(name), "DllRegisterServer");
        ASSERT_NE(fn, nullptr);
        ASSERT_EQ(fn(), com::hr::kOk);
    }

    // The error that creating the object raises; Number 0 when none.
    static vb::Err creationError(const std::string& progid) {
        // The created object is dropped at once. Since success comes back as Number 0, a test that
        // expects 429 fails by comparison when the creation unexpectedly works.
        try {
            com::CreateObject(progid);
        } catch (const vb::Err& e) {
            return e;
        }
        return vb::Err(0, "");
    }

    fs::path dir_;
};

struct ComponentCase {
    std::string library;
    std::string progid;
};

// Copies the two ProgID strings during static initialization, which works because they are defined
// earlier in this same source file.
const ComponentCase kComponents[] = {
    {"OSBCalculate2004P2", kCalcProgID},
    {"OSBValidate2004P2", kValidateProgID},
};

TEST_F(ComTest, RegisteredComponentsGiveANewObjectPerCallUntilUnregistered) {
    for (const auto& c : kComponents) {
        SCOPED_TRACE(c.progid);
        registerComponent(c.library);
        EXPECT_EQ(com::Registry::find(c.progid), stagedLibrary(c.library));

        const fs::path lib = stagedLibrary(c.library);
        // Loading the same file again yields the library already in the process, so this function
        // reports on the very objects that CreateObject makes below.
        auto canUnload = entryPoint<com::DllCanUnloadNowFn>(lib, "DllCanUnloadNow");
        ASSERT_NE(canUnload, nullptr);
        {
            auto first = com::CreateObject(c.progid);
            auto second = com::CreateObject(c.progid);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_NE(first.get(), second.get());
            // The answer covers the whole library, not one object: two live objects keep it at
            // kFalse, and only the end of this block, which releases both, lets it become kOk.
            EXPECT_EQ(canUnload(), com::hr::kFalse);
        }
        EXPECT_EQ(canUnload(), com::hr::kOk);

        auto unregister = entryPoint<com::DllUnregisterServerFn>(lib, "DllUnregisterServer");
        ASSERT_NE(unregister, nullptr);
        ASSERT_EQ(unregister(), com::hr::kOk);
        EXPECT_FALSE(com::Registry::find(c.progid));
        EXPECT_EQ(creationError(c.progid).Number, 429);
    }
}

TEST_F(ComTest, TypedCreationAsksForTheInterface) {
    registerComponent("OSBCalculate2004P2");
    registerComponent("OSBValidate2004P2");
    EXPECT_NE(com::createCalculate(kCalcProgID), nullptr);
    // The lower-case ProgID must find the entry registered in mixed case.
    EXPECT_NE(com::createValidate("osbvalidate2004p2.clsvalidate"), nullptr);
    try {
        // The class is registered and can be created, so the error is 13 for the wrong interface
        // and not the 429 of a failed creation.
        com::createValidate(kCalcProgID);
        FAIL() << "a calculation object is no validation object";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, 13);
    }
}

TEST_F(ComTest, ComponentsThatCannotBeCreatedRaise429) {
    const fs::path notALibrary = dir_ / "NotALibrary.so";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the library is tried.
    std::ofstream(notALibrary) << "not a shared library";
    // Registering does not look at the file: a path to nothing is accepted here, and the error
    // comes only at creation.
    com::Registry::add("Test.Missing", dir_ / "Missing.so");
    com::Registry::add("Test.Garbage", notALibrary);
    com::Registry::add("Test.Plain", fs::path(RW_PLAIN_LIBRARY));
    // A real component library under a class name it does not know, so the failure comes from the
    // library's own answer.
    com::Registry::add("OSBCalculate2004P2.clsOther", stagedLibrary("OSBCalculate2004P2"));

    struct Case {
        std::string progid;
        std::string why;  // part of the detail in Source
    } cases[] = {
        {"Nobody.clsNothing", "not registered"},
        {"Test.Missing", "not found"},
        {"Test.Garbage", "cannot load"},
        {"Test.Plain", "no DllGetClassObject"},
        {"OSBCalculate2004P2.clsOther", "no such class"},
    };
    // The cases fail one step further on each time: finding the entry, finding the file, loading
    // it, finding its entry point, getting the class. Number and Description are the same
    // throughout, so only Source tells them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progid);
        const vb::Err e = creationError(c.progid);
        EXPECT_EQ(e.Number, 429);
        EXPECT_EQ(e.Description, "ActiveX component can't create object");
        EXPECT_NE(e.Source.find(c.why), std::string::npos) << e.Source;
    }
}

TEST_F(ComTest, ALibraryAnotherUserCouldHaveChangedIsNeverLoaded) {
    struct Case {
        const char* name;
        fs::perms file;
        fs::perms folder;
        bool otherOwner;
        const char* why;  // in Source and in the log line; "" for a library that is loaded
    };
    const fs::perms rwxr_xr_x = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
    const Case cases[] = {
        {"writable by others", rwxr_xr_x | fs::perms::others_write, rwxr_xr_x, false,
         "can be written by other users"},
        {"writable by its group", rwxr_xr_x | fs::perms::group_write, rwxr_xr_x, false,
         "can be written by other users"},
        {"in a folder others may write to", rwxr_xr_x, fs::perms::all, false,
         "can be written by other users"},
        {"of another user", rwxr_xr_x, rwxr_xr_x, true, "belongs to another user"},
        {"ours alone", rwxr_xr_x, rwxr_xr_x, false, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A skipped case does not advance n, which is harmless because n only has to keep folders
        // and ProgIDs distinct.
        if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a file away
        const fs::path folder = dir_ / ("lib" + std::to_string(++n));
        const fs::path library = folder / "Plain.so";
        fs::create_directories(folder);
        fs::copy_file(RW_PLAIN_LIBRARY, library);
        // Set explicitly after the copy, so the modes under test depend neither on the umask nor
        // on the source file's mode. The folder comes last, once the library is in it.
        fs::permissions(library, c.file);
        fs::permissions(folder, c.folder);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(library.c_str(), 4321, 4321), 0);
        }
        const std::string progid = "Test.Lib" + std::to_string(n);
        com::Registry::add(progid, library);

        ::testing::internal::CaptureStderr();
        const vb::Err e = creationError(progid);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(e.Number, 429);
        if (*c.why) {
            // The message carries the resolved path, hence canonical: the temporary folder may
            // itself be reached through a link.
            EXPECT_NE(e.Source.find(progid + ": library refused: " + fs::canonical(dir_).string()),
                      std::string::npos)
                << e.Source;
            EXPECT_NE(e.Source.find(c.why), std::string::npos) << e.Source;
            EXPECT_NE(log.find(progid + ": library refused"), std::string::npos) << log;
            EXPECT_NE(log.find(c.why), std::string::npos) << log;
        } else {
            // Loaded: only then can the library be found to lack the entry point.
            EXPECT_NE(e.Source.find("no DllGetClassObject"), std::string::npos) << e.Source;
            EXPECT_EQ(log, "");
        }
    }
}

TEST_F(ComTest, CalculateAnswersTrueForNamesWithoutACalculation) {
    registerComponent("OSBCalculate2004P2");
    auto calc = com::createCalculate(kCalcProgID);
    // Only upper-casing selects: blanks around a name make it unknown.
    for (const std::string name : {"HighRiskYouth", "", " ATT_SD", "ATT_SD ", "NoSuchTable"}) {
        SCOPED_TRACE("'" + name + "'");
        // Both other arguments are null, so an unknown name has to be answered without using them.
        EXPECT_TRUE(calc->Calculate(name, nullptr, nullptr).isTrue());
    }
}

// The library's check of a table reaches that table's rule set: an empty set of block grant
// rows has nothing to find, and nothing says that a rule set is missing.
TEST_F(ComTest, TheCheckOfATableReachesItsRuleSet) {
    registerComponent("OSBCalculate2004P2");
    registerComponent("OSBValidate2004P2");
    // A check answers its rule set's unexpected-error row, an error that names the rule set.
    rwtest::TestDatabase db;
    auto validator = com::createValidate(kValidateProgID);
    validator->setConnectionString(db.connectionString());
    auto rows = std::make_shared<ado::Recordset>();
    for (const char* key :
         {"Fiscal_Year", "Period_ID", "County_ID", "School_District_ID", "School_ID"}) {
        // The recordset is built in memory without a connection, so its fields must be appended
        // before Open.
        rows->Fields().Append(key, ado::adInteger);
    }
    rows->Open();
    const ValidateResult check = validator->Validate("ATT_CS_BG_U", rows, nullptr);
    // The streamed description is evaluated only when the assertion fails, which is when Raised is
    // there to be read.
    ASSERT_FALSE(check.isRaised()) << check.Raised->Description;
    ASSERT_NE(check.Errors, nullptr);
    EXPECT_EQ(check.Errors->RecordCount(), 0);
}

TEST_F(ComTest, ConnectionStringsAreSharedByTheObjectsOfAThread) {
    registerComponent("OSBCalculate2004P2");
    registerComponent("OSBValidate2004P2");
    auto calc = com::createCalculate(kCalcProgID);
    auto check = com::createValidate(kValidateProgID);
    calc->setConnectionString("Data Source=calc.mdb");
    calc->setPYConnectionString("Data Source=py.mdb");
    check->setConnectionString("Data Source=check.mdb");
    // Both objects are released before anything is read back, so the values found below cannot
    // come from the instances that were set.
    calc.reset();
    check.reset();

    EXPECT_EQ(com::createCalculate(kCalcProgID)->ConnectionString(), "Data Source=calc.mdb");
    EXPECT_EQ(com::createCalculate(kCalcProgID)->PYConnectionString(), "Data Source=py.mdb");
    EXPECT_EQ(com::createValidate(kValidateProgID)->ConnectionString(), "Data Source=check.mdb");
    // The PY string was set through the calculation object only; an empty answer shows that the
    // two components do not share their strings.
    EXPECT_EQ(com::createValidate(kValidateProgID)->PYConnectionString(), "");

    // Starts with a value the library would not return, so an empty result proves that the thread
    // really asked.
    std::string otherThread = "unset";
    std::thread([&] {
        otherThread = com::createCalculate(kCalcProgID)->ConnectionString();
    }).join();
    EXPECT_EQ(otherThread, "");
}

TEST_F(ComTest, RegistryMatchesWithoutCaseAndRefusesWhatItCannotStore) {
    com::Registry::add("Lib.clsA", "/opt/a.so");
    com::Registry::add("LIB.CLSA", "/opt/b.so");
    // The second add replaced the first, as the IDs differ only in case: one entry remains, with
    // the later path.
    ASSERT_EQ(com::Registry::entries().size(), 1u);
    EXPECT_EQ(com::Registry::find("lib.clsa"), fs::path("/opt/b.so"));

    for (const auto& [id, lib] :
         std::vector<std::pair<std::string, fs::path>>{{"Bad=Id", "/opt/a.so"},
                                                       {"Bad\nId", "/opt/a.so"},
                                                       {"", "/opt/a.so"},
                                                       {"Lib.clsB", "relative.so"},
                                                       {"Lib.clsB", "/opt/a\n[ProgID]"}}) {
        EXPECT_THROW(com::Registry::add(id, lib), vb::Err) << id << " " << lib;
    }
    EXPECT_TRUE(com::Registry::remove("lib.CLSA"));
    EXPECT_FALSE(com::Registry::remove("Lib.clsA"));
    // The one accepted entry was removed above, so an empty registry also shows that none of the
    // refused adds left anything behind.
    EXPECT_TRUE(com::Registry::entries().empty());
}

// The registry's folder, when a registration makes it, is the user's alone; the file is rewritten
// through a work file of the run's own, so that nothing found beside it (a link, what a killed run
// left) is written through or stands in the way, and anything but a lock file of this user's at the
// lock's name (a link, a pipe, another user's file) is refused at once.
TEST_F(ComTest, TheRegistryIsWrittenIntoFilesOfItsOwnInAFolderOfTheUsersOwn) {
    // Neither folder below dir_ exists yet; the first add has to make them.
    const fs::path file = dir_ / "config" / "Rollwerk" / "components.ini";
    com::Registry::setPath(file);
    com::Registry::add("Lib.clsA", "/opt/a.so");
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);

    const fs::path outside = dir_ / "outside";
    std::ofstream(outside) << "the user's own file";
    // A work file named only by process id would land on exactly this name. The link planted here
    // must survive the next add, and its target must stay unchanged.
    const fs::path fixedWork = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    fs::create_symlink(outside, fixedWork);
    com::Registry::add("Lib.clsB", "/opt/b.so");
    EXPECT_EQ(com::Registry::entries().size(), 2u);
    EXPECT_TRUE(fs::is_symlink(fixedWork));

    // Anything but a lock file of this user's at the lock's name refuses the write, and says so.
    const fs::path lock = file.string() + ".lock";
    struct Case {
        const char* name;
        std::function<bool()> plant;  // false: this user cannot set it up
        const char* says;
    };
    const Case cases[] = {
        {"a link", [&] { return ::symlink(outside.c_str(), lock.c_str()) == 0; },
         " is a link, not a lock file"},
        {"a pipe", [&] { return ::mkfifo(lock.c_str(), 0600) == 0; },
         " is a pipe, not a lock file"},
        {"another user's file",
         [&] {
             // A failed open gives -1, which close rejects, so the case reports that it could not
             // be planted. If only chown fails, a lock file of this user's stays behind, and the
             // remove after the loop clears it.
             return ::close(::open(lock.c_str(), O_CREAT | O_WRONLY, 0666)) == 0 &&
                    ::chown(lock.c_str(), 4321, 4321) == 0;
         },
         " belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the lock file left by the earlier adds or by the previous case. Removing a link
        // takes away the link, not its target.
        fs::remove(lock);
        if (!c.plant()) {
            // Root can set up every case, so a failure to plant is an error for root and a skip
            // for other users.
            ASSERT_NE(::geteuid(), 0u) << "could not plant " << c.name;
            std::cout << "[  SKIPPED ] " << c.name << ": this user cannot give a file to "
                      << "another user\n";
            continue;
        }
        try {
            com::Registry::add("Lib.clsC", "/opt/c.so");
            ADD_FAILURE() << "the registry was locked through " << c.name;
        } catch (const vb::Err& e) {
            EXPECT_NE(e.Source.find("its lock file " + lock.string() + c.says), std::string::npos)
                << e.Source;
        }
        // Checked after each refusal: the link's target is untouched and the registry still holds
        // its two entries, without clsC.
        std::ifstream in(outside);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "the user's own file");
        EXPECT_EQ(com::Registry::entries().size(), 2u);
    }
    fs::remove(lock);
    com::Registry::add("Lib.clsC", "/opt/c.so");
    EXPECT_EQ(com::Registry::entries().size(), 3u);
    // A lock file the registry makes is the user's alone.
    EXPECT_EQ(fs::status(lock).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.insert(entry.path().filename().string());
    // The exact listing shows that no work file is left over, while the lock file stays in place
    // after a write.
    EXPECT_EQ(names, (std::set<std::string>{"components.ini", "components.ini.lock",
                                            fixedWork.filename().string()}));
}

TEST_F(ComTest, ConcurrentRegistrationsLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i) {
                com::Registry::add("T" + std::to_string(t) + ".cls" + std::to_string(i),
                                   "/opt/lib.so");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Eight threads with ten distinct IDs each give 80. Each add rewrites the file, so two that
    // overlapped without the lock could drop an entry and leave fewer.
    EXPECT_EQ(com::Registry::entries().size(), 80u);
}

TEST_F(ComTest, RegistrationToolRegistersAndUnregisters) {
    const std::string libs = stagedLibrary("OSBCalculate2004P2").string() + " " +
                             stagedLibrary("OSBValidate2004P2").string();
    const std::string tool = std::string(RW_REGSVR) + " ";
    // The tool runs as its own process, yet its result is read back here, so it must work on the
    // same registry file as this test. A result of 0 means that it ran and reported success for
    // both libraries.
    ASSERT_EQ(std::system((tool + libs + " >/dev/null").c_str()), 0);
    EXPECT_EQ(com::Registry::find(kCalcProgID), stagedLibrary("OSBCalculate2004P2"));
    EXPECT_EQ(com::Registry::find(kValidateProgID), stagedLibrary("OSBValidate2004P2"));

    ASSERT_EQ(std::system((tool + "/u " + libs + " >/dev/null").c_str()), 0);
    EXPECT_TRUE(com::Registry::entries().empty());
    // A library that is not a component must make the tool exit with a failure; its message is
    // discarded.
    EXPECT_NE(std::system((tool + RW_PLAIN_LIBRARY + " 2>/dev/null").c_str()), 0);
}

}  // namespace
