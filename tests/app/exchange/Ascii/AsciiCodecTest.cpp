// The ASCII data file's format: splitting a line as every reader splits it, the line ends the
// reader takes, and the temporary file that leaves nothing behind when it is not committed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/exchange/AsciiCodec.h"
#include "support/TestDatabase.h"
#include "vb/Err.h"

namespace {

using namespace app::ascii;

TEST(AsciiCodec, CountsAndSplitsValuesAsTheyStand) {
    struct Case {
        const char* name;
        std::string line, delimiter;
        int count;
        std::vector<std::string> values;  // values 1..count
    };
    const Case cases[] = {
        {"blank line", "   ", ",", 0, {}},
        {"empty delimiter", "a,b", "", 0, {}},
        {"one value", "abc", ",", 1, {"abc"}},
        {"empty value between", "a,,b", ",", 3, {"a", "", "b"}},
        {"final comma", "a,b,", ",", 3, {"a", "b", ""}},
        {"two commas alone", ",,", ",", 3, {"", "", ""}},
        {"blank and quotes kept", "a, b,\"c\"", ",", 3, {"a", " b", "\"c\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countColumns(c.line, c.delimiter), c.count);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(getColValue(c.line, c.delimiter, static_cast<int>(i) + 1), c.values[i]);
        if (c.delimiter == ",") {
            EXPECT_EQ(valuesOf(c.line), c.values);
        }
    }
    EXPECT_EQ(getColValue("a,b", ",", 0), "");
    EXPECT_EQ(getColValue("a,b", ",", 3), "");
    EXPECT_EQ(getColValue("a;b", ";", 1), "");
}

TEST(AsciiCodec, EndLineIsExactlyEndAfterTheFirstComma) {
    EXPECT_TRUE(isEndLine("End"));
    EXPECT_TRUE(isEndLine("ATT_SD,End"));
    EXPECT_FALSE(isEndLine("ATT_SD,End "));
    EXPECT_FALSE(isEndLine("ATT_SD,end"));
    EXPECT_TRUE(isBlankData("ATT_SD,   "));
    EXPECT_EQ(dataPart("NoComma"), "NoComma");
    EXPECT_THROW(tableNameOf("NoComma"), vb::Err);
    EXPECT_EQ(tableNameOf("ATT_SD,a,b"), "ATT_SD");
}

TEST(AsciiCodec, ReadsLinesEndedCrLfLfOrCrAndIgnoresTrailingBlankLines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF and LF, Windows-1252 decoded", "A,1\r\nB,2\nC,\xE9t\xE9\r\n\r\n  \r\n",
         {"A,1", "B,2", "C,\xC3\xA9t\xC3\xA9"}},
        {"CR alone among them", "A,1\r\nB,2\rC,3\nD,4\r\r\n", {"A,1", "B,2", "C,3", "D,4"}},
        {"CR alone throughout, no end after the last", "A,1\rB,2\rEnd", {"A,1", "B,2", "End"}},
        {"a blank line before text is a line", "A,1\r\n\r\n \rB,2\r\n", {"A,1", "", "", "B,2"}},
        {"only blank lines", "\r\n  \r\n\r", {}},
    };
    const auto dir = rwtest::makeTempFolder("ascii-codec");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "in.txt";
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(readLines(path), c.lines);
    }
    // A read the system refuses (a folder read as a file) is a failure, never an end of file.
    try {
        readLines(dir);
        ADD_FAILURE() << "a folder read as an empty file";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, 57);
        EXPECT_EQ(e.Description, "line 1 could not be read from the disk");
    }
    std::filesystem::remove_all(dir);
}

TEST(AsciiCodec, FileWriterLeavesNoFileUnlessCommitted) {
    const auto dir = rwtest::makeTempFolder("ascii-writer");
    const auto target = dir / "out.txt";
    {
        std::ofstream(target) << "earlier";
        FileWriter w(target);
        w.writeLine("half");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    {
        std::ifstream in(target);
        std::string s;
        in >> s;
        EXPECT_EQ(s, "earlier");
    }
    {
        FileWriter w(target);
        w.writeLine("caf\xC3\xA9");
        w.commit();
    }
    std::ifstream in(target, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "caf\xE9\r\n");
    std::filesystem::remove_all(dir);
}

// The writer's work file is its own (the run's id in its name): a link or a file found at a work
// name, one of an earlier form or one a killed run left, is neither written through nor in the
// way, and stays for the start that removes what ended runs left. The file holds the clerk's
// figures: the clerk's alone whatever the umask.
TEST(AsciiCodec, FileWriterWritesAFileOfItsOwnThatNothingFoundBesideItStops) {
    const auto dir = rwtest::makeTempFolder("ascii-writer");
    const auto target = dir / "out.txt";
    const auto outside = dir / "outside.txt";
    std::ofstream(outside) << "earlier";
    const auto link = dir / "out.txt.partial";
    const auto leftover = dir / ".out.txt.rollwerk-999999999-AbC123";
    std::filesystem::create_symlink(outside, link);
    std::ofstream(leftover) << "half";
    const mode_t mask = ::umask(022);
    {
        FileWriter w(target);
        w.writeLine("ATT_SD,2004");
        w.commit();
    }
    ::umask(mask);
    std::ifstream in(outside);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "earlier");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists(leftover));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 4);
    std::ifstream written(target, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "ATT_SD,2004\r\n");
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::remove_all(dir);
}

}  // namespace
