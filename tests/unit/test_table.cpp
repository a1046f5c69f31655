// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table format: the line reader's checks and the headers of the three kinds of table.
#include "table/io.h"
#include "table/reader.h"
#include "table/replacingfile.h"
#include "table/tables.h"
#include "tests/support/filesizelimit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Collects every line a LineReader built from the bytes yields, calling Next until it returns
// false. maxLine passes straight to FromBytes, so tests can set a small limit. A FormatError
// thrown part way propagates to the caller, which the limit test relies on.
std::vector<std::string> Lines(const std::string& bytes,
                               std::size_t maxLine = table::kMaxLineBytes) {
    table::LineReader reader = table::LineReader::FromBytes(bytes, maxLine);
    std::vector<std::string> lines;
    while (reader.Next())
        lines.emplace_back(reader.line());
    return lines;
}

using Strings = std::vector<std::string>;

// Each case pairs raw bytes with the lines expected from them. A final line feed ends the last
// line without starting an empty one, so "a\nb\n" and "a\nb" both give two lines.
TEST(LineReader, SplitsLinesAsEveryToolReadsThem) {
    struct Case {
        std::string bytes;
        Strings lines;
    };
    // The last case checks that tabs and multibyte characters pass through a line untouched,
    // whatever their byte length.
    const Case cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},       // the last line may lack its line feed
        {"a\r\nb\r\n", {"a", "b"}}, // CR LF
        {"a\r\r\n", {"a\r"}},       // only the final carriage return is the line end's
        {"\n\n", {"", ""}},         // empty lines are lines
        {"\xEF\xBB\xBF"
         "Edit1\n\xEF\xBB\xBF"
         "x\n",
         {"Edit1", "\xEF\xBB\xBF"
                   "x"}}, // BOM: header only
        {"caf\xC3\xA9\t\xE2\x82\xAC\t\xF0\x9F\x9A\x80\n",
         {"caf\xC3\xA9\t\xE2\x82\xAC\t\xF0\x9F\x9A\x80"}},
    };
    // The bytes go into the failure message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes;
}

TEST(LineReader, RefusesWhatIsNotUtf8WithItsLine) {
    const char* const bad[] = {
        "\xFF", "\xC3",    "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
        "\x80", "ok\xC3(",
    };
    for (const char* bytes : bad) {
        table::LineReader reader = table::LineReader::FromBytes(std::string("Edit1\n1\n") + bytes);
        ASSERT_TRUE(reader.Next());
        ASSERT_TRUE(reader.Next());
        // If Next returns instead of throwing, the invalid bytes were accepted, and that case is
        // recorded as a failure.
        try {
            reader.Next();
            ADD_FAILURE() << "accepted " << bytes;
        } catch (const table::FormatError& e) {
            EXPECT_EQ(e.fault(), table::Fault::NotUtf8);
            EXPECT_STREQ(e.what(), "line 3: not valid UTF-8");
        }
    }
}

TEST(LineReader, RefusesALineOverTheLimitBeforeHoldingIt) {
    // The limit is inclusive: with a limit of 5, the five-byte "12345" is accepted. The CR LF
    // ending of "1234" is not part of the line either.
    EXPECT_EQ(Lines("1234\r\n12345\n", 5), (Strings{"1234", "12345"}));
    for (const std::string bytes : {"ok\n123456\n", "ok\n123456", "ok\n1234567890123\r\n"}) {
        try {
            Lines(bytes, 5);
            ADD_FAILURE() << bytes;
        } catch (const table::FormatError& e) {
            EXPECT_EQ(e.fault(), table::Fault::LineTooLong);
            EXPECT_STREQ(e.what(), "line 2: longer than 5 bytes");
        }
    }
    // From a descriptor, a line far longer than the limit is refused after reading about the
    // limit, not all of it.
    int pipeEnds[2];
    // A 64 KiB chunk of 'x' with no line feed is written before anything reads it. This only
    // completes because the pipe's buffer takes the whole chunk.
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::string chunk(1 << 16, 'x');
    ASSERT_EQ(write(pipeEnds[1], chunk.data(), chunk.size()), ssize_t(chunk.size()));
    // The name given here is the one the reader's messages use; the limit is 1000 bytes.
    table::LineReader reader(pipeEnds[0], "standard input", 1000);
    // The write end is still open, so a reader that waited for the whole line would block forever
    // on more data or end of file. Throwing here shows it stops once the limit is passed.
    EXPECT_THROW(reader.Next(), table::FormatError);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST(LineReader, SaysTheSystemsReasonWhenReadingFails) {
    // Opening "/" as a directory succeeds, but reading from it fails with EISDIR. That gives a
    // real system error to report.
    const int fd = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // The reader's messages use the name passed here, quotes and all.
    table::LineReader reader(fd, "'/'");
    try {
        reader.Next();
        ADD_FAILURE();
    } catch (const table::IoError& e) {
        // IoError keeps errno and builds its text from the reader's name and the system's wording
        // for that error.
        EXPECT_EQ(e.error(), EISDIR);
        EXPECT_STREQ(e.what(), "cannot read '/': Is a directory");
    }
    close(fd);
    // A path whose directory does not exist fails when it is opened, before any read.
    EXPECT_THROW(table::OpenForReading("/nonexistent/table.tsv"), table::IoError);
}

TEST(Messages, QuoteAShortHeadOfALongText) {
    // A short text is quoted whole, with no count.
    EXPECT_EQ(table::QuoteHead("Edit11"), "'Edit11'");
    // A long text keeps only its head inside the quotes, followed by an ellipsis, and then gives
    // the full length in characters.
    EXPECT_EQ(table::QuoteHead(std::string(5000000, 'x')),
              "'" + std::string(40, 'x') + "\xE2\x80\xA6' (5000000 characters)");
    // The cut never splits a character.
    std::string accents = std::string(39, 'x');
    for (int i = 0; i < 5; ++i)
        accents += "\xC3\xA9";
    // The head is cut at 40 bytes, and byte 40 is the first byte of the first two-byte character.
    // The cut therefore backs off to the 39 'x', yet the count still reports 44 characters, though
    // the text is 49 bytes.
    EXPECT_EQ(table::QuoteHead(accents),
              "'" + std::string(39, 'x') + "\xE2\x80\xA6' (44 characters)");
}

// ParseInputHeader turns each EditN name into the zero-based index N−1, in header order, so
// "Edit4\tEdit1\tEdit10" gives {3, 0, 9}. Names must match exactly: a leading zero, a wrong case,
// a trailing space, an out-of-range number or a result column's name are all unknown.
TEST(InputHeader, NamesFieldsOnceEach) {
    struct Case {
        const char* line;
        std::vector<std::size_t> fields;
        const char* error;
    };
    // An empty line is an empty header with no fields. A trailing tab, by contrast, names one
    // empty field, which is refused.
    const Case cases[] = {
        {"Edit4\tEdit1\tEdit10", {3, 0, 9}, ""},
        {"", {}, ""},
        {"Edit0", {}, "line 1: unknown field 'Edit0'"},
        {"Edit01", {}, "line 1: unknown field 'Edit01'"},
        {"Edit11", {}, "line 1: unknown field 'Edit11'"},
        {"edit1", {}, "line 1: unknown field 'edit1'"},
        {"Edit1\t", {}, "line 1: unknown field ''"},
        {"Edit1 ", {}, "line 1: unknown field 'Edit1 '"},
        {"Edit1\tLabel8", {}, "line 1: unknown field 'Label8'"},
        {"Edit3\tEdit5\tEdit3", {}, "line 1: field 'Edit3' named twice"},
    };
    // A case expecting the empty error must parse; any other case must throw with exactly that
    // message.
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(table::ParseInputHeader(c.line).fields, c.fields) << c.line;
            EXPECT_STREQ(c.error, "") << c.line;
        } catch (const table::FormatError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.line;
        }
    }
}

// The trajectory header is its columns joined, made at compile time.
static_assert(table::kTrajectoryHeader == "Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration\n");

// Each column of the list once, by a name no field has; the labels and angled results as
// sim/fields.h lists them; every other group numbers its columns in their order.
TEST(ResultColumns, EachColumnDescribedOnce) {
    using table::kResultColumns;
    using table::ResultGroup;
    // Every column must say what it holds, and its name must be no field's name and appear only
    // once in the list. Comparing with each earlier column is enough for uniqueness.
    for (std::size_t i = 0; i < kResultColumns.size(); ++i) {
        const table::ResultColumn& column = kResultColumns[i];
        EXPECT_FALSE(column.holds.empty()) << column.name;
        EXPECT_FALSE(AnyFieldIndex(column.name)) << column.name;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(kResultColumns[j].name, column.name);
        // A column that stands for a label must carry that label's name and be laid out as
        // RunText. It must sit in the Angled group exactly when its label is an angled result.
        if (const std::optional<ResultLabel> label = table::LabelOf(column)) {
            EXPECT_EQ(column.name, ResultOf(*label).name);
            EXPECT_EQ(column.group == ResultGroup::Angled, IsAngledResult(*label)) << column.name;
            EXPECT_EQ(column.layout, table::ColumnLayout::RunText) << column.name;
        }
    }
    // The four groups, taken in this order, must tile kResultColumns. Each ColumnsOf span is
    // checked by address to start where the previous one ended, so the list runs Labels, Angled,
    // ClosedForm, Error with nothing between or after.
    std::size_t count = 0;
    for (const ResultGroup group :
         {ResultGroup::Labels, ResultGroup::Angled, ResultGroup::ClosedForm, ResultGroup::Error}) {
        const std::span<const table::ResultColumn> columns = table::ColumnsOf(group);
        EXPECT_FALSE(columns.empty());
        for (std::size_t k = 0; k < columns.size(); ++k) {
            EXPECT_EQ(columns[k].group, group);
            EXPECT_EQ(&columns[k], &kResultColumns[count + k]) << columns[k].name;
            // A column that is no label carries its position within its own group as its index.
            if (!table::LabelOf(columns[k])) {
                EXPECT_EQ(columns[k].index, k) << columns[k].name;
            }
        }
        count += columns.size();
    }
    EXPECT_EQ(count, kResultColumns.size());
    EXPECT_EQ(table::ColumnsOf(ResultGroup::Labels).size(), kResultCount);
    EXPECT_EQ(table::ColumnsOf(ResultGroup::Angled).size(), kAngledResultCount);
    EXPECT_EQ(table::kErrorColumn, "Error");
}

// The results header of every choice of groups reads back as the list's columns of those groups,
// in the list's order.
TEST(ResultColumns, EveryChoiceOfGroupsReadsBackAsTheList) {
    using table::ResultGroup;
    // Covers all four on/off choices of the Angled and ClosedForm groups. Labels and Error are not
    // set here but still count in want, so Has must report them as always present.
    for (const bool angled : {false, true}) {
        for (const bool closedForm : {false, true}) {
            table::ResultGroups groups;
            groups.Set(ResultGroup::Angled, angled).Set(ResultGroup::ClosedForm, closedForm);
            std::string line = table::ResultsHeader({3, kFieldCount}, groups);
            // ResultsHeader ends its line with a line feed, which the parser does not expect. It
            // is checked and then removed before the line is parsed back.
            ASSERT_EQ(line.back(), '\n');
            line.pop_back();
            const table::Header header = table::ParseResultsHeader(line);
            EXPECT_EQ(header.fields, (std::vector<std::size_t>{3, kFieldCount}));
            std::vector<std::size_t> want;
            for (std::size_t i = 0; i < table::kResultColumns.size(); ++i)
                if (groups.Has(table::kResultColumns[i].group))
                    want.push_back(i);
            // The column count is worked out by hand: every label, the angled and closed-form
            // columns only when chosen, and one Error column.
            EXPECT_EQ(want.size(),
                      kResultCount + (angled ? kAngledResultCount : 0) +
                          (closedForm ? table::ColumnsOf(ResultGroup::ClosedForm).size() : 0) + 1);
            // The two field columns come first, followed by result columns whose index is their
            // position in kResultColumns, in the list's order.
            ASSERT_EQ(header.columns.size(), 2 + want.size()) << line;
            for (std::size_t k = 0; k < want.size(); ++k) {
                EXPECT_EQ(header.columns[2 + k].kind, table::Column::Kind::Result);
                EXPECT_EQ(header.columns[2 + k].index, want[k]) << line;
            }
        }
    }
    // Pins the exact text of the fullest header without fields: labels, then angled results, then
    // closed-form results, then Error.
    EXPECT_EQ(table::ResultsHeader(
                  {}, table::ResultGroups().Set(ResultGroup::Angled).Set(ResultGroup::ClosedForm)),
              "Label11\tLabel8\tLabel9\tLabel14\tLabel20\tLabel22\tLabel24\tRange\tSummitHeight\t"
              "TimeAloft\tImpactAngle\tDrift\tChuteRate\tClosedClimbHeight\tClosedClimbTime\t"
              "ClosedFlightTime\tClosedImpactSpeed\tError\n");
}

TEST(ResultsHeader, ReadsBackWhatTheToolsWrite) {
    using Kind = table::Column::Kind;
    using table::ResultGroup;
    // Angled is never set in this loop, so the expected count leaves it out. This shows a default
    // ResultGroups holds only Labels and Error.
    for (const bool closedForm : {false, true}) {
        std::string line = table::ResultsHeader(
            {4, 6}, table::ResultGroups().Set(ResultGroup::ClosedForm, closedForm));
        line.pop_back();
        const table::Header header = table::ParseResultsHeader(line);
        EXPECT_EQ(header.fields, (std::vector<std::size_t>{4, 6}));
        EXPECT_TRUE(header.HasResults());
        ASSERT_EQ(header.columns.size(),
                  2 + kResultCount +
                      (closedForm ? table::ColumnsOf(ResultGroup::ClosedForm).size() : 0) + 1);
        EXPECT_EQ(header.columns[2].kind, Kind::Result);
        EXPECT_TRUE(header.columns[2].Is(ResultGroup::Labels));
        EXPECT_TRUE(header.columns.back().Is(ResultGroup::Error));
    }
    // With groups omitted, the header is the labels followed by Error.
    EXPECT_EQ(table::ResultsHeader({}),
              "Label11\tLabel8\tLabel9\tLabel14\tLabel20\tLabel22\tLabel24\tError\n");
    // A header made only of input fields parses but holds no result columns.
    EXPECT_FALSE(table::ParseResultsHeader("Edit1\tEdit2").HasResults());
    // A result column named twice is refused, as a field named twice is.
    EXPECT_THROW(table::ParseResultsHeader("Edit1\tLabel8\tLabel8"), table::FormatError);
    try {
        // A trajectory column name means nothing in a results header. The error carries the
        // UnknownColumn fault and the offending name for callers to use.
        table::ParseResultsHeader("Edit1\tHeight");
        ADD_FAILURE();
    } catch (const table::FormatError& e) {
        EXPECT_STREQ(e.what(), "line 1: unknown column 'Height'");
        EXPECT_EQ(e.fault(), table::Fault::UnknownColumn);
        EXPECT_EQ(e.name, "Height");
    }
    // IsTrajectoryHeader takes the line without its line feed.
    EXPECT_TRUE(table::IsTrajectoryHeader("Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration"));
}

// A trajectory may carry the input columns its rows set after its seven, as the batch tool's
// --inputs writes them; anything else after them makes it no trajectory.
TEST(TableHeader, TrajectoryInputsFollowTheSevenColumns) {
    const std::string seven = "Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration";
    // TrajectoryHeader appends a tab and the EditN name for each input index, then a line feed;
    // {3, 4} gives Edit4 and Edit5.
    EXPECT_EQ(table::TrajectoryHeader({}), seven + "\n");
    EXPECT_EQ(table::TrajectoryHeader({3, 4}), seven + "\tEdit4\tEdit5\n");
    // TrajectoryInputs gives the input indices after the seven columns, with an empty vector for
    // the seven alone, or nullopt for no trajectory. Refused endings are an empty name, a repeated
    // field, a result name and a name glued to the seventh column; a missing column or one placed
    // before the seven is refused as well.
    const struct {
        std::string line;
        std::optional<std::vector<std::size_t>> inputs;
    } cases[] = {
        {seven, std::vector<std::size_t>{}},
        {seven + "\tEdit4", std::vector<std::size_t>{3}},
        {seven + "\tEdit7\tEdit1", std::vector<std::size_t>{6, 0}},
        {seven + "\t", std::nullopt},
        {seven + "\tEdit4\tEdit4", std::nullopt},
        {seven + "\tLabel14", std::nullopt},
        {seven + "Edit4", std::nullopt},
        {"Row\tPhase\tStep\tTime\tHeight\tSpeed", std::nullopt},
        {"Edit4\t" + seven, std::nullopt},
    };
    for (const auto& c : cases) {
        // IsTrajectoryHeader must agree with whether TrajectoryInputs finds a value.
        EXPECT_EQ(table::TrajectoryInputs(c.line), c.inputs) << c.line;
        EXPECT_EQ(table::IsTrajectoryHeader(c.line), c.inputs.has_value()) << c.line;
    }
}

TEST(TableRow, HasAsManyTextsAsTheHeaderNames) {
    const table::Header two = table::ParseInputHeader("Edit1\tEdit2");
    std::vector<std::string_view> texts;
    // SplitRow fills texts with one view per tab-separated text, reusing the vector across calls.
    // The second argument is the line number that its errors report.
    table::SplitRow("1\t2", 2, two, texts);
    EXPECT_EQ(texts.at(1), "2");
    // An empty line counts as a row of empty texts, one per header name, not as a single field, so
    // it gives two texts.
    table::SplitRow("", 2, two, texts);
    EXPECT_EQ(texts.size(), 2U);
    // A trailing tab gives an empty last text rather than a missing one.
    table::SplitRow("1\t", 2, two, texts);
    EXPECT_EQ(texts.at(1), "");
    // Too few and too many texts are both refused. The message names the line and both counts,
    // with "field" singular for one.
    for (const auto& [line, error] :
         {std::pair{"1", "line 7: 1 field, the header names 2"},
          std::pair{"1\t2\t3", "line 7: 3 fields, the header names 2"}}) {
        try {
            table::SplitRow(line, 7, two, texts);
            ADD_FAILURE() << line;
        } catch (const table::FormatError& e) {
            EXPECT_STREQ(e.what(), error);
        }
    }
}

// A directory of its own for the files a test replaces, with what it holds.
class ReplacingFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so name then holds the new directory. Each test
        // gets a fresh one, with t.tsv inside it not yet created.
        char name[] = "/tmp/replacing.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        path_ = dir_ + "/t.tsv";
    }
    void TearDown() override {
        // Everything the test left is removed first, stray temporary files included, because rmdir
        // only removes an empty directory.
        for (const std::string& name : Names())
            std::remove((dir_ + '/' + name).c_str());
        rmdir(dir_.c_str());
    }
    void Put(const std::string& bytes) {
        // Writes in binary mode, replacing whatever the file held.
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string Held() const {
        std::string bytes;
        // If the file cannot be opened, Held returns an empty string.
        if (std::FILE* file = std::fopen(path_.c_str(), "rb")) {
            char buffer[256];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.append(buffer, n);
            std::fclose(file);
        }
        return bytes;
    }
    Strings Names() const {
        Strings names;
        // Lists the entries other than "." and "..", in readdir's order. The tests compare only
        // against a single name or a count, so the order never matters.
        if (DIR* directory = opendir(dir_.c_str())) {
            while (const dirent* entry = readdir(directory))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names.emplace_back(entry->d_name);
            closedir(directory);
        }
        return names;
    }
    std::string dir_, path_;
};

TEST_F(ReplacingFileTest, ReplacesTheFileWholeKeepingItsPermissions) {
    Put("Edit5\n50\n");
    // The old file gets an unusual mode, so that keeping it shows the permissions were carried
    // over and not left to the default.
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    table::ReplaceFile(path_, "Edit5\tEdit6\n60\t1,2\n");
    EXPECT_EQ(Held(), "Edit5\tEdit6\n60\t1,2\n");
    struct stat status {};
    ASSERT_EQ(stat(path_.c_str(), &status), 0);
    // Masking with 07777 drops the file-type bits, leaving the permission, set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    // Only the target is left in the directory; no temporary file remains beside it.
    EXPECT_EQ(Names(), Strings{"t.tsv"});
}

// A write the system refuses part way (here past the file size limit; on a full disk the same
// with ENOSPC) leaves the old file as it was and no temporary file, and says the reason.
TEST_F(ReplacingFileTest, AFailedWriteKeepsTheOldFile) {
    const std::string old = "Edit5\tEdit10\n50\t9,80665\n51\t9,8\n";
    // The old table is written before the size limit exists, so it is whole on disk.
    Put(old);
    // The new table is far over the 16-byte limit, so writing it must fail part way.
    const std::string table = "Edit5\tEdit10\n" + std::string(200, '7') + "\t9,8\n";
    try {
        // The limit object lives only inside the try block, so the checks after it run outside
        // that scope.
        const FileSizeLimit limit(16);
        table::ReplaceFile(path_, table);
        ADD_FAILURE() << "no failure";
    } catch (const table::IoError& error) {
        EXPECT_EQ(error.error(), EFBIG);
        EXPECT_EQ(std::string(error.what()),
                  "cannot write to '" + path_ + "': " + std::strerror(EFBIG));
    }
    EXPECT_EQ(Held(), old);
    EXPECT_EQ(Names(), Strings{"t.tsv"});
}

TEST_F(ReplacingFileTest, NoTemporaryFileIsLeftWhenItIsNotCommitted) {
    Put("old\n");
    {
        // While the file is open, its output goes to a temporary file beside the target, which is
        // why the directory holds two entries. Leaving the block without committing discards it.
        table::ReplacingFile file(path_);
        file.Out().Write("new\n");
        EXPECT_EQ(Names().size(), 2U);
    }
    EXPECT_EQ(Held(), "old\n");
    EXPECT_EQ(Names(), Strings{"t.tsv"});
    try {
        // A target in a directory that does not exist fails when the temporary file is created,
        // and the message reports ENOENT.
        table::ReplaceFile(dir_ + "/missing/t.tsv", "x");
        ADD_FAILURE() << "no failure";
    } catch (const table::IoError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot open a temporary file beside '" + dir_ +
                                                 "/missing/t.tsv': " + std::strerror(ENOENT));
    }
}

} // namespace
