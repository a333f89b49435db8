#pragma once
// The importing installation: the program's context over a fresh demo database (StatusTest), a
// logon, and the import of a sealed file with scripted answers to the overwrite question.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "app/import/ImportRun.h"
#include "app/status/StatusFixture.h"

namespace importtest {

class ImportTest : public rwtest::StatusTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The logon: a district of Larchmere (98765) for P-2 of 2004, unless a test changes it.
    app::importing::ImportLogon logon;

    // Imports the file, answering the overwrite questions in turn (Yes when none is left).
    app::importing::ImportOutcome import(const std::filesystem::path& file,
                                         const std::string& password = "KWZ");
    std::deque<int16_t> answers;
    std::vector<std::string> questions;

    // A new file path in the test's folder.
    std::filesystem::path file(const std::string& name) const { return folder_ / name; }
    // The tables an import may write, as text, for before-and-after comparisons.
    std::string workingTables() const;
    // The rows of a query on the working database, each value as text.
    rwtest::Rows working(const std::string& sql) const;

    static std::string bytesOf(const std::filesystem::path& path);

    ExportingDatabase exporter;

  private:
    std::filesystem::path folder_;
};

// "Import Group: <name>" with its counts, as the log writes a group.
std::string logBlock(const std::string& name, long copied, long overwritten);

}  // namespace importtest
