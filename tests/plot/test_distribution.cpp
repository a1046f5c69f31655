// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt-free halves of --hist and --band, and the picture file's placing: bins, percentiles, the
// band's alignment over the clock, its bounds and sample, and what -o replaces.
#include "chart/band.h"
#include "chart/histogram.h"
#include "chart/picturefile.h"
#include "numtext/table_number.h"
#include "table/reader.h"
#include "tests/plot/trajectory_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(Histogram, PercentilesAsNumpyAndTheStatedRule) {
    std::vector<double> values;
    for (int i = 10; i >= 1; --i)
        values.push_back(i);
    const chart::Histogram small = chart::MakeHistogram(values, 100);
    EXPECT_EQ(small.rule, chart::BinRule::Sturges);
    EXPECT_EQ(small.counts.size(), 5u); // ⌈log₂ 10⌉ + 1
    EXPECT_DOUBLE_EQ(small.p5, 1.45);
    EXPECT_DOUBLE_EQ(small.p50, 5.5);
    EXPECT_DOUBLE_EQ(small.p95, 9.55);
    EXPECT_EQ(small.low, 1);
    EXPECT_DOUBLE_EQ(small.high(), 10);
    EXPECT_EQ(small.counts, (std::vector<long long>{2, 2, 2, 2, 2}));

    // 1000 evenly spread values: IQR 0,5, width 2·0,5/∛1000 = 0,1 over a span of 1.
    values.clear();
    for (int i = 0; i < 1000; ++i)
        values.push_back(i / 999.0);
    const chart::Histogram even = chart::MakeHistogram(values, 100);
    EXPECT_EQ(even.rule, chart::BinRule::FreedmanDiaconis);
    EXPECT_EQ(even.counts.size(), 10u);
    EXPECT_EQ(std::accumulate(even.counts.begin(), even.counts.end(), 0LL), 1000);
    EXPECT_EQ(even.counts.back(), 100); // the last bin holds the maximum

    // One far outlier would ask for thousands of bins: the picture's limit holds.
    values.push_back(1e4);
    EXPECT_EQ(chart::MakeHistogram(values, 300).counts.size(), 300u);
    // Quartiles that coincide leave Freedman–Diaconis nothing to go by.
    std::vector<double> tied(100, 5.0);
    tied.front() = 1;
    tied.back() = 9;
    const chart::Histogram ties = chart::MakeHistogram(tied, 300);
    EXPECT_EQ(ties.rule, chart::BinRule::Sturges);
    EXPECT_EQ(ties.counts.size(), 8u);
    const chart::Histogram same = chart::MakeHistogram({3, 3, 3}, 300);
    ASSERT_EQ(same.counts.size(), 1u);
    EXPECT_LT(same.low, 3);
    EXPECT_GT(same.high(), 3);
}

// Values at and beyond the ends of a double's range, and a few subnormals: every bin a double,
// every value in one, the percentiles numbers.
TEST(Histogram, ValuesAtTheEndsOfADoublesRange) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        std::vector<double> values;
        std::size_t mostBins;
    } cases[] = {
        {{-1.7e308, 0, 1.7e308}, 100},
        {{-kMax, kMax}, 100},
        {{-kMax, kMax}, 1},
        {{kMax, kMax, kMax}, 100},
        {{-kMax, -kMax}, 100},
        {{0, kTiny}, 100},
        {{kTiny, 2 * kTiny, 3 * kTiny}, 100},
        {{-1e308, -5e307, 0, 1e300, 1e308, 1.5e308, 1.7e308, kMax}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values.front() << " .. " << c.values.back() << ", "
                                        << c.mostBins << " bins at most");
        std::vector<double> values = c.values;
        for (int copies = 0; copies < 5; ++copies) // enough for Freedman–Diaconis too
            values.insert(values.end(), c.values.begin(), c.values.end());
        for (const std::vector<double>& v : {c.values, values}) {
            const chart::Histogram h = chart::MakeHistogram(v, c.mostBins);
            EXPECT_TRUE(std::isfinite(h.width) && h.width > 0) << h.width;
            EXPECT_LE(h.low, h.min);
            EXPECT_GE(h.high(), h.max);
            EXPECT_TRUE(std::isfinite(h.low) && std::isfinite(h.high()));
            for (std::size_t i = 1; i <= h.counts.size(); ++i)
                EXPECT_GT(h.edge(i), h.edge(i - 1)) << "bin " << i;
            EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), 0LL),
                      static_cast<long long>(v.size()));
            for (const double p : {h.p5, h.p50, h.p95})
                EXPECT_TRUE(p >= h.min && p <= h.max) << p;
        }
    }
    // The span of two bins' worth beyond a double: three bins by Sturges, a value in each.
    const chart::Histogram wide = chart::MakeHistogram({-1.7e308, 0, 1.7e308}, 100);
    EXPECT_EQ(wide.counts, (std::vector<long long>{1, 1, 1}));
    EXPECT_DOUBLE_EQ(wide.width, 1.7e308 / 3 * 2);
    EXPECT_DOUBLE_EQ(wide.p5, -1.53e308);
}

chart::ColumnValues ReadValues(const std::string& text, const std::string& column) {
    table::LineReader reader = table::LineReader::FromBytes(text);
    EXPECT_TRUE(reader.Next());
    return chart::ReadColumnValues(reader, column, u',');
}

TEST(Histogram, SkipsRowsWithoutANumberAndCountsThem) {
    const chart::ColumnValues read = ReadValues(
        "Edit7\tLabel14\tError\n0,3\t211,39\t\n0,33\t\t\n0,36\t0\tbad\n0,3\t200\t\n", "Label14");
    EXPECT_EQ(read.values, (std::vector<double>{211.39, 200}));
    EXPECT_EQ(read.skippedNoNumber, 1);
    EXPECT_EQ(read.skippedError, 1);
    struct Case {
        std::string text, message;
    } cases[] = {
        {"Label14\n1\n", "line 1: no column 'Label99'"},
        {"Label99\tLabel99\n1\t2\n", "line 1: column 'Label99' named twice"},
        {"Label99\n211,39\nx\n",
         "line 4: only one row has a number in 'Label99': a histogram needs two at least"},
        {"Label99\n", "line 2: no row has a number in 'Label99': a histogram needs two at least"},
        {"Label99\tError\n1\t\n2\n", "line 3: 1 field, the header names 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ReadValues(c.text, "Label99");
            ADD_FAILURE() << "no error";
        } catch (const table::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// Rows whose height climbs at `rate[r]` m per ms and speed is rate[r], for `lines[r]` ms from
// 1 ms on, every `every[r]` ms, the last line always written.
std::string LinearRows(const std::vector<double>& rate, const std::vector<int>& lines,
                       const std::vector<int>& every) {
    std::string text(fixture::kTrajectoryHeader);
    for (std::size_t r = 0; r < rate.size(); ++r)
        for (int ms = 1; ms <= lines[r]; ++ms)
            if ((ms - 1) % every[r] == 0 || ms == lines[r])
                text += std::to_string(r + 1) + "\tascent\t" + std::to_string(ms - 1) + "\t" +
                        FormatTableNumber(ms / 1000.0, u',') + "\t" +
                        FormatTableNumber(rate[r] * ms, u',') + "\t" +
                        FormatTableNumber(rate[r], u',') + "\t0\n";
    return text;
}

chart::Bands ReadBandText(const std::string& text, std::size_t columns = 600) {
    table::LineReader reader = table::LineReader::FromBytes(text);
    EXPECT_TRUE(reader.Next());
    return chart::ReadBands(reader, u',', columns);
}

std::size_t At(const chart::Bands& bands, double time) {
    for (std::size_t i = 0; i < bands.time.size(); ++i)
        if (std::abs(bands.time[i] - time) < 1e-9)
            return i;
    ADD_FAILURE() << "no band at " << time;
    return 0;
}

TEST(Band, PercentilesAcrossTheRowsThatFlyAtEachTime) {
    // Five rows of 10 to 50 ms; at 4 ms the heights are 4, 8, 12, 16, 20.
    const chart::Bands bands =
        ReadBandText(LinearRows({1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}, {1, 1, 1, 1, 1}));
    EXPECT_EQ(bands.rows, 5u);
    EXPECT_EQ(bands.sampled, 5u);
    const std::size_t early = At(bands, 0.004);
    EXPECT_DOUBLE_EQ(bands.height.p50[early], 12);
    EXPECT_DOUBLE_EQ(bands.height.p5[early], 4.8);
    EXPECT_DOUBLE_EQ(bands.height.p95[early], 19.2);
    EXPECT_DOUBLE_EQ(bands.speed.p50[early], 3);
    EXPECT_EQ(bands.flying[early], 5u);
    // After 30 ms only the rows of 40 and 50 ms fly: the band is theirs.
    const std::size_t late = At(bands, 0.035);
    EXPECT_EQ(bands.flying[late], 2u);
    EXPECT_DOUBLE_EQ(bands.height.p50[late], 4.5 * 35);
    EXPECT_EQ(bands.flying.back(), 1u);
    EXPECT_DOUBLE_EQ(bands.time.back(), 0.05);
    EXPECT_DOUBLE_EQ(bands.heightMax, 250);
}

TEST(Band, RowsWrittenEveryNthStepMeetBetweenTheirLines) {
    // Row 1 every 10 ms from 1 ms, row 2 every ms: at 6 ms row 1 is between its lines at 1 and
    // 11 ms, on its straight line.
    const chart::Bands bands = ReadBandText(LinearRows({2, 4}, {31, 31}, {10, 1}));
    const std::size_t at = At(bands, 0.006);
    EXPECT_EQ(bands.flying[at], 2u);
    EXPECT_NEAR(bands.height.p50[at], (12.0 + 24.0) / 2, 1e-9);
    EXPECT_NEAR(bands.height.p5[at], 12 + 0.05 * 12, 1e-9);
}

TEST(Band, BoundedGridForALongTableAndASampleOfManyRows) {
    // A million lines of one row: the grid stays within twice the columns and spans the flight.
    std::ostringstream one;
    fixture::FlightShape shape;
    shape.launchSpeed = 1e6;
    shape.drag = 0;
    shape.stepBound = 500'000;
    fixture::WriteTrajectories(one, 1, shape, u',');
    const chart::Bands longBand = ReadBandText(one.str(), 400);
    EXPECT_LE(longBand.time.size(), 2u * 400 + 1);
    EXPECT_GE(longBand.time.size(), 400u);
    EXPECT_LT(longBand.time.front(), 0.01 * longBand.time.back());
    EXPECT_GT(longBand.time.back(), 999.0);

    // 2000 rows climbing at rates 1 .. 2000: a sample of kBandSample whole rows, its median near
    // the middle rate.
    std::vector<double> rates;
    for (int r = 1; r <= 2000; ++r)
        rates.push_back(r);
    const chart::Bands many =
        ReadBandText(LinearRows(rates, std::vector<int>(2000, 3), std::vector<int>(2000, 1)));
    EXPECT_EQ(many.rows, 2000u);
    EXPECT_EQ(many.sampled, chart::kBandSample);
    const std::size_t at = At(many, 0.002);
    EXPECT_EQ(many.flying[at], 2000u);
    EXPECT_NEAR(many.height.p50[at] / 2, 1000, 100);
    EXPECT_NEAR(many.height.p5[at] / 2, 100, 50);
    EXPECT_NEAR(many.height.p95[at] / 2, 1900, 50);
    // The same rows at every time: the speed (the rate) has the same median.
    EXPECT_DOUBLE_EQ(many.speed.p50[at], many.height.p50[at] / 2);
}

// Rows of one line each, as the batch tool writes a flight that fails at its first step: at
// rising times the grid coarsens past lines that fall between its times.
TEST(Band, RowsOfOneLineEachAtRisingTimes) {
    std::string text(fixture::kTrajectoryHeader);
    for (int r = 1; r <= 30; ++r)
        text += std::to_string(r) + "\tascent\t0\t" + std::to_string(r) + "\t2\t10\t\n";
    const chart::Bands bands = ReadBandText(text);
    EXPECT_EQ(bands.rows, 30u);
    EXPECT_EQ(bands.sampled, 30u);
    ASSERT_FALSE(bands.time.empty());
    for (std::size_t i = 0; i < bands.time.size(); ++i) {
        EXPECT_EQ(bands.height.p50[i], 2);
        EXPECT_EQ(bands.speed.p95[i], 10);
    }
}

// Times far beyond a flight's, as a table made by hand may hold: the grid stays bounded and its
// times span the row's.
TEST(Band, TimesAtTheEndOfADoublesRange) {
    for (const double end : {1e20, 1e300, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(end);
        const std::string text = std::string(fixture::kTrajectoryHeader) +
                                 "1\tascent\t0\t0\t0\t1\t\n1\tascent\t1\t" +
                                 FormatTableNumber(end, u',') + "\t100\t1\t0\n";
        const chart::Bands bands = ReadBandText(text, 100);
        ASSERT_GE(bands.time.size(), 100u);
        EXPECT_LE(bands.time.size(), 201u);
        EXPECT_EQ(bands.time.front(), 0);
        EXPECT_GT(bands.time.back(), 0.98 * end);
        EXPECT_LE(bands.time.back(), end);
        EXPECT_NEAR(bands.height.p50.back(), bands.time.back() / end * 100, 1e-9);
    }
}

TEST(Band, RowsOutOfOrderAndTimeRunningBackAreFaults) {
    const std::string head(fixture::kTrajectoryHeader);
    struct Case {
        std::string body, message;
    } cases[] = {
        {"2\tascent\t0\t0,001\t2\t10\t\n1\tascent\t0\t0,001\t2\t10\t\n",
         "line 3: Row '1' comes after row 2: a band needs each row's lines together, the rows in "
         "increasing order"},
        {"1\tascent\t0\t0,002\t2\t10\t\n1\tascent\t1\t0,001\t2\t10\t0\n",
         "line 3: Time '0,001' is earlier than the line before"},
        {"1\tascent\t0\t0,001\t2\t10\n", "line 2: 6 fields, the header names 7"},
        {"", "line 2: the table has no lines after the header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ReadBandText(head + c.body);
            ADD_FAILURE() << "no error";
        } catch (const table::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// ---- where -o puts the picture ----

class PictureFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/vektrano-picture-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int Entries() const {
        const auto all = std::filesystem::directory_iterator(dir);
        return int(std::distance(begin(all), end(all)));
    }
    std::string dir;
};

TEST_F(PictureFile, AFileIsReplacedWholeKeepingItsMode) {
    { std::ofstream(Path("f.png")) << "old picture"; }
    chmod(Path("f.png").c_str(), 0640);
    EXPECT_EQ(chart::WritePictureFile(Path("f.png"), "new"), "");
    EXPECT_EQ(Read(Path("f.png")), "new");
    struct stat status {};
    ASSERT_EQ(stat(Path("f.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), 1) << "a temporary file was left";
    EXPECT_EQ(chart::WritePictureFile(Path("none/f.png"), "x"), "No such file or directory");
    EXPECT_EQ(chart::WritePictureFile(dir, "x"), "Is a directory");
}

TEST_F(PictureFile, ALinkStaysALinkAndItsTargetIsReplaced) {
    ASSERT_EQ(mkdir(Path("real").c_str(), 0700), 0);
    { std::ofstream(Path("real/f.png")) << "old"; }
    // A relative link, resolved from the link's own folder, through a second link.
    ASSERT_EQ(symlink("real/f.png", Path("first.png").c_str()), 0);
    ASSERT_EQ(symlink("first.png", Path("link.png").c_str()), 0);
    EXPECT_EQ(chart::WritePictureFile(Path("link.png"), "new"), "");
    struct stat status {};
    ASSERT_EQ(lstat(Path("link.png").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(lstat(Path("first.png").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(Read(Path("real/f.png")), "new");
    // A dangling link makes its target.
    ASSERT_EQ(symlink("real/g.png", Path("dangling.png").c_str()), 0);
    EXPECT_EQ(chart::WritePictureFile(Path("dangling.png"), "made"), "");
    EXPECT_EQ(Read(Path("real/g.png")), "made");
    ASSERT_EQ(lstat(Path("dangling.png").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

// A name of one of the process's own descriptors is written through it, not opened again: a
// descriptor open for reading only (as a closed standard output is kept) fails with the system's
// reason, where opening its name again would write into /dev/null and report success.
TEST_F(PictureFile, ADescriptorsNameIsWrittenThroughTheDescriptor) {
    const int readOnly = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    ASSERT_EQ(symlink(("/dev/fd/" + std::to_string(readOnly)).c_str(), Path("out.png").c_str()), 0);
    for (const std::string& name : {"/dev/fd/" + std::to_string(readOnly),
                                    "/proc/self/fd/" + std::to_string(readOnly), Path("out.png")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(chart::WritePictureFile(name, "picture"), "Bad file descriptor");
    }
    close(readOnly);

    // A file open for appending: the picture goes where the descriptor stands.
    { std::ofstream(Path("log")) << "before "; }
    const int append = open(Path("log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(append, 0);
    EXPECT_EQ(chart::WritePictureFile("/dev/fd/" + std::to_string(append), "picture"), "");
    close(append);
    EXPECT_EQ(Read(Path("log")), "before picture");
    EXPECT_EQ(Entries(), 2) << "a temporary file was left";
}

TEST_F(PictureFile, AFifoAndALinkToOneAreWrittenThrough) {
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("pipe", Path("pipe.png").c_str()), 0);
    for (const std::string name : {"pipe", "pipe.png"}) {
        SCOPED_TRACE(name);
        std::string read;
        std::thread reader([&] { read = Read(Path("pipe")); });
        EXPECT_EQ(chart::WritePictureFile(Path(name), "through the pipe"), "");
        reader.join();
        EXPECT_EQ(read, "through the pipe");
        struct stat status {};
        ASSERT_EQ(lstat(Path("pipe").c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
    }
    EXPECT_EQ(Entries(), 2);
}

} // namespace
