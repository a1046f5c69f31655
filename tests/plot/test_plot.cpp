// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The charts as pictures and vektrano-plot end to end: sizes, where the curves lie, the SVG's
// texts, the messages and exit codes.
#include "chart/charts.h"
#include "chart/render.h"
#include "chart/trajectory.h"
#include "table/reader.h"
#include "tests/plot/trajectory_fixture.h"

#include <QCategoryAxis>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <utility>

namespace {

// The colour the tests take for the first row's curve; the pixel searches below find that row's
// drawing by it.
const QColor kFirstCurve(0x1f, 0x77, 0xb4);

// A pixel counts as the colour when each of its red, green and blue channels lies within 39 of it,
// so antialiased edges still match. For example 0x30 0x80 0xc0 against 0x1f 0x77 0xb4 differs by
// 17, 9 and 12 and counts.
bool NearColour(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 40 &&
           std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// The topmost pixel of a colour within rows [top, bottom): its x, or -1.
int TopmostX(const QImage& image, const QColor& colour, int top, int bottom) {
    // Rows are scanned from the top and each row from the left, so the first hit is the leftmost
    // matching pixel of the highest row that holds the colour at all.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (NearColour(image.pixel(x, y), colour))
                return x;
    // No pixel of the colour between top and bottom.
    return -1;
}

// Only every third pixel in each direction is sampled, so the count is a lower bound. It is enough
// to tell a drawn picture from a blank or single-coloured one.
int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Everything a picture test needs to map a time to a pixel column, taken from the charts that were
// actually drawn rather than recomputed.
struct Rendered {
    QImage image;
    fixture::FlightFacts first;
    QRectF heightPlot; // the height chart's plot area, in picture pixels
    // The time axis's lower and upper bounds in the height chart, read back from the axis so the
    // expected pixel uses the same scale the chart used.
    double timeLow, timeHigh;
};

// Writes the fixture's flights into memory, reads them back the way the tool's table reader does,
// builds the height and speed charts and renders both into one picture of the asked size.
Rendered RenderFlights(int rows, QSize size) {
    std::stringstream table;
    fixture::FlightShape shape;
    shape.every = 10;
    // The facts describe each written row, such as the time of its climb's summit; only the first
    // row's are kept.
    const auto facts = fixture::WriteTrajectories(table, rows, shape, u',');
    const std::string text = table.str();
    ::table::LineReader reader = ::table::LineReader::FromBytes(text);
    // Moves the reader on once before the trajectories are read from it, as the tick test below
    // does too.
    reader.Next();
    const chart::Trajectories trajectories =
        chart::ReadTrajectories(reader, u',', std::size_t(size.width()));
    const chart::ChartStyle style{u',', size.width()};
    auto height = chart::MakeHeightChart(trajectories, style);
    auto speed = chart::MakeSpeedChart(trajectories, style);
    Rendered out;
    out.image = chart::RenderImage({height.get(), speed.get()}, size);
    out.first = facts.front();
    // plotArea is in the chart's own coordinates; shifting it by the chart's position puts it in
    // picture pixels, which matters because the height chart is one of two charts stacked in the
    // picture.
    out.heightPlot = height->plotArea().translated(height->pos());
    const QList<QAbstractAxis*> xAxes = height->axes(Qt::Horizontal);
    // The first horizontal axis is taken as the time axis and as a QCategoryAxis.
    const auto* time = qobject_cast<QCategoryAxis*>(xAxes.front());
    out.timeLow = time->min();
    out.timeHigh = time->max();
    return out;
}

// Checks the picture's size, that something was drawn, and that the first row's highest point sits
// at the column its climb time maps to.
TEST(PlotPicture, AskedSizeNotBlankAndTheClimbPeaksAtItsTime) {
    const QSize size(900, 640);
    const Rendered r = RenderFlights(3, size);
    ASSERT_EQ(r.image.size(), size);
    EXPECT_GT(DistinctColours(r.image), 20);
    // The first row climbs highest: its curve's topmost pixel in the upper chart is its summit.
    const int x = TopmostX(r.image, kFirstCurve, 0, size.height() / 2);
    ASSERT_GE(x, 0) << "no curve of the first row in the upper chart";
    // The summit's time is mapped linearly onto the plot area. With a left edge at 80, a width of
    // 700, an axis from 0 to 10 s and a climb time of 3 s, the expected column is 80 + 0.3 × 700 =
    // 290.
    const double expected = r.heightPlot.left() + (r.first.climbTime - r.timeLow) /
                                                      (r.timeHigh - r.timeLow) *
                                                      r.heightPlot.width();
    // The allowance is 3 % of the picture's width, 27 pixels for 900.
    EXPECT_NEAR(x, expected, size.width() * 0.03);
    // Both charts hold curves.
    EXPECT_GE(TopmostX(r.image, kFirstCurve, size.height() / 2, size.height()), 0);
}

// ---- the program ----

struct ProgramRun {
    // The tool's exit status.
    int exitCode;
    // Everything the tool wrote to standard output, decoded as UTF-8.
    QString out;
    // Everything the tool wrote to standard error, decoded as UTF-8; most tests compare it to the
    // exact message.
    QString err;
};

// The tool speaks the locale's language: German unless a test asks for another.
ProgramRun Plot(const QStringList& arguments, const QByteArray& input = {},
                const QString& locale = QStringLiteral("de_DE.UTF-8")) {
    // Runs the built tool once with the given arguments, feeds `input` to its standard input, and
    // collects its exit code and both outputs.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides every other locale variable, so the language of titles and messages depends
    // on this argument alone.
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VEKTRANO_PLOT_PATH), arguments);
    // The input is sent before the tool has necessarily read anything; QProcess buffers it.
    process.write(input);
    // Closing the write channel gives the tool end of input, so a run that reads standard input
    // with no data sees an empty input rather than waiting.
    process.closeWriteChannel();
    // A run that outlasts 60 s fails the test, but its exit code and outputs are still returned.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A temporary folder holding a two-row flight table named flight.tsv, written before each test of
// this fixture. The folder and its files are removed when the test ends.
class PlotProgram : public ::testing::Test {
  protected:
    // The table is written with ',' as its decimal separator, which is why most runs pass
    // "--separator ,".
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::ofstream out(Path("flight.tsv").toStdString());
        fixture::FlightShape shape;
        shape.every = 20;
        // The facts are kept so tests can compute line numbers and summit times of the written
        // rows.
        facts = fixture::WriteTrajectories(out, 2, shape, u',');
    }
    // An absolute path inside the temporary folder.
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    std::vector<fixture::FlightFacts> facts;
};

// A PNG at 640×480 whose first curve peaks in the upper half, between 20 % and 50 % of the width.
TEST_F(PlotProgram, PngOfTheAskedSize) {
    const ProgramRun run =
        Plot({"--separator", ",", "--size", "640x480", "-o", Path("f.png"), Path("flight.tsv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    const QImage image(Path("f.png"));
    ASSERT_EQ(image.size(), QSize(640, 480));
    EXPECT_GT(DistinctColours(image), 20);
    // Only the upper 240 rows, the height chart's half, are searched.
    const int x = TopmostX(image, kFirstCurve, 0, 240);
    // Loose: the summit lies left of the middle, the climb being shorter than the fall.
    EXPECT_GT(x, 640 * 0.2);
    EXPECT_LT(x, 640 * 0.5);
}

// With no -o and no input file, the table comes from standard input and the picture lands in the
// working directory as flight.png at the default 1200×800.
TEST_F(PlotProgram, DefaultNameAndSizeFromStandardInput) {
    QFile table(Path("flight.tsv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QProcess process;
    // The working directory is the temporary folder, so the default output name is checked there
    // and nothing is written elsewhere.
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(VEKTRANO_PLOT_PATH), {"--separator", ","});
    process.write(table.readAll());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QImage(Path("flight.png")).size(), QSize(1200, 800));
}

// Collects the text content of every <text> element in an SVG, trimmed, in document order.
// Character data inside a text's child elements is included too, because inText stays set until
// the closing </text>.
QStringList SvgTexts(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList texts;
    bool inText = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Whitespace-only character data between elements is skipped, so the list holds only
        // visible labels.
        if (xml.isStartElement() && xml.name() == QStringLiteral("text"))
            inText = true;
        else if (xml.isEndElement() && xml.name() == QStringLiteral("text"))
            inText = false;
        else if (inText && xml.isCharacters() && !xml.isWhitespace())
            texts << xml.text().toString().trimmed();
    }
    // A malformed SVG fails the calling test as well as cutting the list short.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

// The default locale is German, so the axis titles and the two rows' legend entries must appear in
// German.
TEST_F(PlotProgram, SvgParsesAndHoldsTheAxisTitlesAndSeparator) {
    const ProgramRun run = Plot({"--separator", ",", "-o", Path("f.svg"), Path("flight.tsv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList texts = SvgTexts(Path("f.svg"));
    for (const char* title :
         {"Zeit in s", "Höhe in m", "Geschwindigkeit in m/s", "Zeile 1", "Zeile 2"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(title))) << title;
}

// An angled flight's trajectory: the path below the height and the speed, titled in the
// locale's language; the vertical one keeps its two panels.
TEST_F(PlotProgram, AnAngledTrajectoryShowsItsPathAsAThirdPanel) {
    {
        // A second table whose flights also move sideways; the extra column is what should add a
        // third panel.
        std::ofstream out(Path("angled.tsv").toStdString());
        fixture::FlightShape shape;
        shape.every = 20;
        shape.withX = true;
        shape.horizontalSpeed = 30;
        fixture::WriteTrajectories(out, 2, shape, u',');
    }
    // The same table under both locales: the path panel's distance title must appear in each
    // language.
    for (const auto& [locale, title] :
         {std::pair{"de_DE.UTF-8", "Weite in m"}, std::pair{"C.UTF-8", "Distance in m"}}) {
        const ProgramRun run = Plot({"--separator", ",", "-o", Path("a.svg"), Path("angled.tsv")},
                                    {}, QString::fromUtf8(locale));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList texts = SvgTexts(Path("a.svg"));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(title))) << locale;
        // Height is the upper panel's and the path's upright axis.
        EXPECT_EQ(texts.count(QString::fromUtf8(locale[0] == 'd' ? "Höhe in m" : "Height in m")), 2)
            << locale;
    }
    const ProgramRun png =
        Plot({"--separator", ",", "--size", "600x900", "-o", Path("a.png"), Path("angled.tsv")});
    ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
    const QImage image(Path("a.png"));
    // The first row's path climbs to its summit in the lowest third of the picture.
    EXPECT_GE(TopmostX(image, kFirstCurve, 600, 900), 0);

    // The vertical flight must not get a path panel, so its SVG has no distance title.
    ASSERT_EQ(Plot({"--separator", ",", "-o", Path("f.svg"), Path("flight.tsv")}).exitCode, 0);
    EXPECT_FALSE(SvgTexts(Path("f.svg")).contains(QString::fromUtf8("Weite in m")));
}

TEST_F(PlotProgram, EnglishUnderAnotherLocale) {
    const ProgramRun run = Plot({"--separator", ",", "-o", Path("f.svg"), Path("flight.tsv")}, {},
                                QStringLiteral("C.UTF-8"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList texts = SvgTexts(Path("f.svg"));
    for (const char* title : {"Time in s", "Height in m", "Speed in m/s", "Row 1", "Row 2"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(title))) << title;
    // No German text leaks into the English picture.
    EXPECT_TRUE(texts.filter(QString::fromUtf8("Höhe")).isEmpty());
}

TEST_F(PlotProgram, StudyAxesNamedByTheCaptionsTicksWithTheSeparator) {
    // A results table with tabs between columns and '.' as the decimal point; its last row holds a
    // text in the Error column and is skipped.
    const QByteArray study = "Edit4\tEdit5\tLabel14\tError\n"
                             "10\t0.5\t211.39\t\n10\t0.75\t190\t\n10\t1\t170\t\n"
                             "8\t0.5\t170\t\n8\t0.75\t150\t\n8\t1\t130\t\n"
                             "8\tx\t0\tbad\n";
    const ProgramRun run = Plot(
        {"--separator", ".", "--x", "Edit5", "--y", "Label14", "-o", Path("s.svg"), "-"}, study);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only the Error column's text is named as the reason for skipping the last row, though its
    // Edit5 field is not a number either.
    EXPECT_EQ(run.err, "vektrano-plot: 1 row skipped: a text in 'Error'\n");
    const QStringList texts = SvgTexts(Path("s.svg"));
    // The columns are named by captions, not by their header names: Edit5 gives the x title,
    // Label14 the y title, and Edit4 labels each curve with its value.
    EXPECT_TRUE(texts.contains("Rakete Masse in Gramm"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Steighöhe in m")));
    EXPECT_TRUE(texts.contains("Druck in Druckkammer in Bar = 10"));
    EXPECT_TRUE(texts.contains("Druck in Druckkammer in Bar = 8"));
    // The tick labels use the separator given, here '.'.
    EXPECT_TRUE(texts.contains("0.60")) << texts.join('|').toStdString();

    // Every '.' in the table, including those inside numbers such as 211.39, becomes ';', so with
    // --separator ';' the same numbers are read and the ticks show ';'.
    const QByteArray comma = QByteArray(study).replace('.', ';');
    ASSERT_EQ(
        Plot({"--separator", ";", "--x", "Edit5", "--y", "Label14", "-o", Path("c.svg")}, comma)
            .exitCode,
        0);
    EXPECT_TRUE(SvgTexts(Path("c.svg")).contains("0;60"));
}

// Each failure gives a fixed exit code and message, writes nothing to standard output and makes no
// picture. In these cases exit 1 is a file that cannot be opened or written; exit 2 is a bad
// option or a bad table.
TEST_F(PlotProgram, FailuresExitWithTheirCodeAndDrawNothing) {
    QFile::copy(Path("flight.tsv"), Path("broken.tsv"));
    {
        std::ofstream broken(Path("broken.tsv").toStdString(), std::ios::app);
        // A line with 5 tab-separated fields, appended to a table whose header names 7.
        broken << "2\tdescent\t9\t20,5\t-0,3\n";
    }
    const long long brokenLine = facts[0].lines + facts[1].lines + 2;
    QDir(dir.path()).mkdir("locked");
    // The folder is made read-and-enter only, so creating a file in it should fail.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // When the probe file can still be opened for writing, permissions do not stop this user, and
    // the locked-folder check below is skipped.
    const bool lockedWorks = !QFile(Path("locked/probe")).open(QIODevice::WriteOnly);

    struct Case {
        QStringList arguments;
        int code;
        QString err;
    } cases[] = {
        {{Path("none.tsv")},
         1,
         "vektrano-plot: cannot open '" + Path("none.tsv") + "': No such file or directory\n"},
        {{"--separator", ",", "-o", Path("no/dir/f.png"), Path("flight.tsv")},
         1,
         "vektrano-plot: cannot write '" + Path("no/dir/f.png") + "': No such file or directory\n"},
        {{"--separator", ",", "-o", Path("out.png"), Path("broken.tsv")},
         2,
         QStringLiteral("vektrano-plot: line %1: 5 fields, the header names 7\n").arg(brokenLine)},
        {{"--separator", ".", "-o", Path("out.png"), Path("flight.tsv")},
         2,
         "vektrano-plot: line 2: Time '0,001' is not a number\n"},
        {{"--separator", "5", "-o", Path("out.png"), Path("flight.tsv")},
         2,
         "vektrano-plot: --separator takes one character other than a digit, '+', '-', 'E', 'e', "
         "a space, a tab or a control character\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"--separator", "\x01", "-o", Path("out.png"), Path("flight.tsv")},
         2,
         "vektrano-plot: --separator takes one character other than a digit, '+', '-', 'E', 'e', "
         "a space, a tab or a control character\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"-o", Path("out.jpg"), Path("flight.tsv")},
         2,
         "vektrano-plot: -o takes a file name ending in .png or .svg, or --format png or svg\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"--format", "jpg", "-o", Path("out"), Path("flight.tsv")},
         2,
         "vektrano-plot: --format takes png or svg\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"--format", "svg", "-o", Path("out.png"), Path("flight.tsv")},
         2,
         "vektrano-plot: --format svg and a name ending in .png: one format\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"--size", "800", "-o", Path("out.png"), Path("flight.tsv")},
         2,
         "vektrano-plot: --size takes WIDTHxHEIGHT, each from 16 to 8000 pixels\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"--x", "Edit5", "-o", Path("out.png"), Path("flight.tsv")},
         2,
         "vektrano-plot: --x and --y go together\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"--x", "Edit5", "--y", "Label14", "-o", Path("out.png"), Path("flight.tsv")},
         2,
         "vektrano-plot: line 1: no column 'Edit5'\n"},
        {{"--frobnicate"},
         2,
         "vektrano-plot: Unknown option 'frobnicate'.\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"a.tsv", "b.tsv"},
         2,
         "vektrano-plot: one input file at most\n"
         "vektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
    };
    // SCOPED_TRACE adds the failing case's arguments to any failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = Plot(c.arguments);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // An option that takes a value takes one, the last no more than the first.
    const struct Twice {
        QStringList arguments;
        const char* name;
    } twice[] = {
        {{"-o", Path("a.png"), "--output", Path("out.png")}, "output"},
        {{"--format", "png", "--format", "svg"}, "format"},
        {{"--size", "800x600", "--size", "640x480"}, "size"},
        {{"--x", "Edit5", "--y", "Label14", "--x", "Edit4"}, "x"},
        {{"--x", "Edit5", "--y", "Label14", "--y", "Label11"}, "y"},
        {{"--hist", "Label14", "--hist", "Label14"}, "hist"},
        {{"--measured", Path("log.tsv"), "--measured", Path("log.tsv")}, "measured"},
        {{"--separator", ",", "--separator", "."}, "separator"},
    };
    for (const Twice& c : twice) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The flight table is appended, so only the repeated option can be at fault.
        const ProgramRun run = Plot(c.arguments + QStringList{Path("flight.tsv")});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, QStringLiteral("vektrano-plot: option '--%1' given twice\n"
                                          "vektrano-plot: Try 'vektrano-plot --help' for more "
                                          "information.\n")
                               .arg(QLatin1String(c.name)));
    }
    // No case above, with its many runs aimed at out.png, may have created the picture.
    EXPECT_FALSE(QFile::exists(Path("out.png"))) << "drew from a table it rejected";

    const ProgramRun empty = Plot({"-o", Path("out.png")}, "");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.err, "vektrano-plot: line 1: the input is empty: it has no header line\n");
    // A results table given without --x and --y is taken as a trajectory table and rejected at its
    // header.
    const ProgramRun study = Plot({"-o", Path("out.png")}, "Edit5\tLabel14\n50\t211,39\n");
    EXPECT_EQ(study.exitCode, 2);
    EXPECT_TRUE(study.err.startsWith("vektrano-plot: line 1: no trajectory header"))
        << study.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out.png")));

    // The locked folder makes writing fail even though the folder exists, which also gives exit 1.
    if (lockedWorks) { // root may write anywhere
        const ProgramRun locked =
            Plot({"--separator", ",", "-o", Path("locked/f.svg"), Path("flight.tsv")});
        EXPECT_EQ(locked.exitCode, 1);
        EXPECT_TRUE(locked.err.startsWith("vektrano-plot: cannot write '" + Path("locked/f.svg")))
            << locked.err.toStdString();
    }
    // Write permission is restored so the temporary folder and its contents can be removed after
    // the test.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The x of the darkest column of pixels in rows [top, bottom), where a black line stands.
int BlackColumn(const QImage& image, int top, int bottom) {
    int best = -1, most = 0;
    for (int x = 0; x < image.width(); ++x) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            dark += qGray(image.pixel(x, y)) < 40;
        if (dark > most) {
            most = dark;
            best = x;
        }
    }
    return best;
}

// Builds a histogram chart straight from values and checks that its median line and its tallest
// bar are drawn at the pixels its own axes give.
TEST(HistogramPicture, TheMedianLineAndTheTallestBarWhereTheAxesPutThem) {
    // 0 .. 99 once each and 40 .. 49 nine times more: Freedman–Diaconis, the median 44,5 or so.
    std::vector<double> values;
    for (int i = 0; i < 100; ++i)
        values.push_back(i);
    for (int k = 0; k < 9; ++k)
        for (int i = 40; i < 50; ++i)
            values.push_back(i);
    // The second argument is passed to MakeHistogram as given.
    const chart::Histogram histogram = chart::MakeHistogram(values, 200);
    const QSize size(800, 500);
    auto made = chart::MakeHistogramChart(histogram, "Label14", {u',', size.width()});
    const QImage image = chart::RenderImage({made.get()}, size);
    const QRectF plot = made->plotArea();
    const auto* x = qobject_cast<QCategoryAxis*>(made->axes(Qt::Horizontal).front());
    const auto* y = qobject_cast<QCategoryAxis*>(made->axes(Qt::Vertical).front());
    // Maps a value on the x axis to a picture column, linearly over the plot area.
    const auto pixelX = [&](double v) {
        return plot.left() + (v - x->min()) / (x->max() - x->min()) * plot.width();
    };
    // Rows grow downwards, so a value's height is measured up from the plot's bottom edge.
    const auto pixelY = [&](double v) {
        return plot.bottom() - (v - y->min()) / (y->max() - y->min()) * plot.height();
    };
    // Five rows are dropped at the top and the bottom so that horizontal axis lines and borders do
    // not add to the dark counts.
    EXPECT_NEAR(BlackColumn(image, int(plot.top()) + 5, int(plot.bottom()) - 5),
                pixelX(histogram.p50), 2.0);
    // The tallest bar's top edge, just below the axis's top: the first row of the bar's blues
    // (its outline, which an edge between two rows of pixels spreads over both, or its fill),
    // where the background and the grid are white and grey.
    const auto tallest = std::max_element(histogram.counts.begin(), histogram.counts.end());
    // The middle of the tallest bar, half a bin past its lower edge. With a lower edge of 0, a
    // width of 5 and the tenth bin (index 9), it lies at 47.5.
    const double middle =
        histogram.low + histogram.width * (double(tallest - histogram.counts.begin()) + 0.5);
    // Blue exceeding red by more than 60 marks the bar; white background and grey grid have equal
    // channels and a difference near zero.
    const auto bar = [](QRgb pixel) { return qBlue(pixel) - qRed(pixel) > 60; };
    int top = -1;
    for (int row = int(plot.top()); row < int(plot.bottom()) && top < 0; ++row)
        if (bar(image.pixel(int(pixelX(middle)) + 3, row)))
            top = row;
    EXPECT_NEAR(top, pixelY(double(*tallest)), 2.0);
    // Headroom: the axis goes on to a tick above the tallest bar.
    EXPECT_GT(y->max(), double(*tallest));
    // The bar's top must lie more than three pixels below the plot's top edge.
    EXPECT_GT(top, plot.top() + 3);
}

// At each size, every tick label an axis holds must appear verbatim in the SVG, so a label
// shortened to fit would fail, and each axis must keep at least three labels.
TEST(TickFit, SmallPicturesShowFewerTicksNotElidedOnes) {
    for (const QSize size : {QSize(480, 320), QSize(400, 300), QSize(1200, 800)}) {
        SCOPED_TRACE(size.width());
        std::stringstream table;
        fixture::FlightShape shape;
        shape.every = 20;
        fixture::WriteTrajectories(table, 3, shape, u',');
        const std::string text = table.str();
        ::table::LineReader reader = ::table::LineReader::FromBytes(text);
        reader.Next();
        const chart::Trajectories trajectories =
            chart::ReadTrajectories(reader, u',', std::size_t(size.width()));
        const chart::ChartStyle style{u',', size.width()};
        auto height = chart::MakeHeightChart(trajectories, style);
        auto speed = chart::MakeSpeedChart(trajectories, style);
        // A fresh temporary folder for each size; WriteSvg reports a failure through its return
        // value and `error`.
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(
            chart::WriteSvg({height.get(), speed.get()}, size, dir.filePath("t.svg"), error));
        const QStringList texts = SvgTexts(dir.filePath("t.svg"));
        for (QChart* chart : {height.get(), speed.get()})
            for (QAbstractAxis* axis : chart->axes()) {
                // Every axis of these charts is taken to be a QCategoryAxis, whose labels are the
                // ticks actually drawn.
                const QStringList labels = qobject_cast<QCategoryAxis*>(axis)->categoriesLabels();
                EXPECT_GE(labels.size(), 3);
                for (const QString& label : labels)
                    EXPECT_TRUE(texts.contains(label)) << label.toStdString() << " elided";
            }
    }
}

TEST_F(PlotProgram, HistogramOfAResultsColumn) {
    // 200 rows whose Label14 values run from 180,5 to 239,5. Because 37 and 60 share no factor, (i
    // × 37) mod 60 takes every value from 0 to 59 over each 60 rows.
    QByteArray results = "Edit7\tLabel14\tError\n";
    for (int i = 0; i < 200; ++i)
        results += "0,33\t" + QByteArray::number(180 + (i * 37) % 60) + ",5\t\n";
    // Two more rows: one with no number in Label14, one with a text in Error; both are skipped and
    // reported, leaving 200 samples.
    results += "0,33\t\t\n0,4\t0\tbad\n";
    const ProgramRun run =
        Plot({"--separator", ",", "--hist", "Label14", "-o", Path("h.svg"), "-"}, results);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "vektrano-plot: 1 row skipped: no number in 'Label14'\n"
                       "vektrano-plot: 1 row skipped: a text in 'Error'\n");
    const QStringList texts = SvgTexts(Path("h.svg"));
    for (const char* text : {"Verteilung: Steighöhe in m (200 Proben)", "Häufigkeit",
                             "Steighöhe in m", "P50 = 209,50"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text)))
            << text << " in " << texts.join('|').toStdString();
    // Exactly one text names the bin rule.
    EXPECT_TRUE(texts.filter("Freedman").size() == 1) << texts.join('|').toStdString();

    struct Case {
        QStringList arguments;
        QByteArray input;
        QString err;
    } cases[] = {
        {{"--hist", "Label99"}, results, "vektrano-plot: line 1: no column 'Label99'\n"},
        {{"--hist", "Label14"},
         "Label14\n211,39\n",
         "vektrano-plot: line 3: only one row has a number in 'Label14': a histogram needs two "
         "at least\n"},
        {{"--hist", "Label14", "--band"},
         results,
         "vektrano-plot: --x and --y, --hist and --band each draw a picture of their own: one of "
         "them\nvektrano-plot: Try 'vektrano-plot --help' for more information.\n"},
        {{"--band"},
         results,
         "vektrano-plot: line 1: no trajectory header (Row, Phase, Step, Time, "
         "Height, Speed, Acceleration); name the columns with --x and --y\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Every case gets the same separator and output name, so the single check after the loop
        // covers all of them.
        const ProgramRun failed =
            Plot(QStringList{"--separator", ",", "-o", Path("x.png")} + c.arguments, c.input);
        EXPECT_EQ(failed.exitCode, 2);
        EXPECT_EQ(failed.err, c.err);
    }
    EXPECT_FALSE(QFile::exists(Path("x.png")));
}

// A band over the two flights: its legend names the median and the P5–P95 range, and its title
// says how many rows it was made of.
TEST_F(PlotProgram, BandOfTheRowsSaysWhatItWasMadeOf) {
    const ProgramRun run =
        Plot({"--separator", ",", "--band", "-o", Path("b.svg"), Path("flight.tsv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList texts = SvgTexts(Path("b.svg"));
    EXPECT_TRUE(texts.contains("Median"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("P5–P95")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Höhe in m")));
    EXPECT_TRUE(texts.contains("Geschwindigkeit in m/s"));
    // The second row lands first; after that the band is the first row's alone.
    const QStringList title = texts.filter(QString::fromUtf8("Median und P5–P95 über 2 Zeilen"));
    ASSERT_EQ(title.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(title.front().contains("die noch fliegen (zuletzt 1)"))
        << title.front().toStdString();
}

// The faces of a picture's texts, as the SVG names them.
QSet<QString> SvgTextFamilies(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QSet<QString> families;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QStringLiteral("text"))
            families << xml.attributes().value(QStringLiteral("font-family")).toString();
    return families;
}

// Every text of every kind of picture, the keys and the colour bar's included, names its face
// instead of taking the machine's default sans-serif (which can be the monospace face).
TEST_F(PlotProgram, EveryTextOfEveryPictureNamesItsFace) {
    {
        std::ofstream many(Path("many.tsv").toStdString());
        fixture::FlightShape shape;
        shape.every = 100;
        // Twelve rows, which the case below names the colour-map picture.
        fixture::WriteTrajectories(many, 12, shape, u',');
    }
    QByteArray results = "Edit5\tLabel14\tError\n";
    for (int i = 0; i < 40; ++i)
        results +=
            QByteArray::number(20 + i) + "\t" + QByteArray::number(150 + (i * 37) % 60) + ",5\t\n";
    // Each case's arguments follow the shared separator and output, and its input goes to standard
    // input.
    const struct {
        const char* name;
        QStringList arguments;
        QByteArray input;
    } cases[] = {
        {"flights", {Path("flight.tsv")}, {}},
        {"colour map", {Path("many.tsv")}, {}},
        {"band", {"--band", Path("flight.tsv")}, {}},
        {"xy", {"--x", "Edit5", "--y", "Label14", "-"}, results},
        {"histogram", {"--hist", "Label14", "-"}, results},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run =
            Plot(QStringList{"--separator", ",", "-o", Path("f.svg")} + c.arguments, c.input);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The set must hold exactly one family, so any text with another family or none fails.
        EXPECT_EQ(SvgTextFamilies(Path("f.svg")), QSet<QString>{QStringLiteral("Liberation Sans")});
    }
}

// Writing to a FIFO or through a symbolic link must write into it, not replace it with a regular
// file.
TEST_F(PlotProgram, AFifoStaysAFifoAndALinkALink) {
    // mkfifo returns 0 on success; the FIFO is readable and writable by the owner only.
    ASSERT_EQ(mkfifo(Path("pipe.png").toLocal8Bit().constData(), 0600), 0);
    QProcess process;
    process.start(QStringLiteral(VEKTRANO_PLOT_PATH),
                  {"--separator", ",", "-o", Path("pipe.png"), Path("flight.tsv")});
    QFile pipe(Path("pipe.png"));
    // Opening a FIFO for reading waits until a writer opens it, and the tool's write waits for a
    // reader, so the test must read before it waits for the tool to finish.
    ASSERT_TRUE(pipe.open(QIODevice::ReadOnly));
    // readAll returns once the tool closes its end, holding the whole picture.
    const QByteArray bytes = pipe.readAll();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // A PNG file starts with the byte 0x89 followed by "PNG".
    EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    // The path must still be the FIFO, not a regular file put in its place.
    EXPECT_FALSE(QFileInfo(Path("pipe.png")).isFile());

    // The link's target is relative, so it names flight.png in the link's own folder, which does
    // not exist yet.
    ASSERT_TRUE(QFile::link("flight.png", Path("link.png")));
    ASSERT_EQ(Plot({"--separator", ",", "-o", Path("link.png"), Path("flight.tsv")}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(Path("link.png")).isSymLink());
    // The picture went through the link into its target, at the default size.
    EXPECT_EQ(QImage(Path("flight.png")).size(), QSize(1200, 800));
}

// Runs the tool through the shell, which sets up its standard output as `redirection` says.
ProgramRun PlotThroughShell(const QString& folder, const QStringList& arguments,
                            const QString& redirection) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    // The tool's path becomes $0 and the arguments $@; exec replaces the shell with the tool, so
    // the exit code and outputs are the tool's own, with the redirection applied first.
    process.start(QStringLiteral("/bin/sh"), QStringList{"-c", "exec \"$0\" \"$@\" " + redirection,
                                                         QStringLiteral(VEKTRANO_PLOT_PATH)} +
                                                 arguments);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// /dev/stdout has no suffix: --format names the picture's; standard output is written as it is,
// and a write that fails (standard output closed, a full device) is exit 1 with the reason.
TEST_F(PlotProgram, StandardOutputTakesTheFormatNamedAndAFailedWriteIsExitOne) {
    const QStringList table{"--separator", ",", Path("flight.tsv")};
    // With -o /dev/stdout, --format png and standard output sent to the file "picture", the file
    // must decode as a 1200×800 PNG.
    ASSERT_EQ(PlotThroughShell(dir.path(),
                               QStringList{"-o", "/dev/stdout", "--format", "png"} + table,
                               "> picture")
                  .exitCode,
              0);
    EXPECT_EQ(QImage(Path("picture"), "PNG").size(), QSize(1200, 800));
    // The same with --format svg: the file must be an SVG with English titles.
    ASSERT_EQ(PlotThroughShell(dir.path(),
                               QStringList{"-o", "/dev/stdout", "--format", "svg"} + table,
                               "> picture")
                  .exitCode,
              0);
    EXPECT_TRUE(SvgTexts(Path("picture")).contains("Height in m"));
    // Without -o the format names the default picture.
    ASSERT_EQ(PlotThroughShell(dir.path(), QStringList{"--format", "svg"} + table, "").exitCode, 0);
    EXPECT_FALSE(SvgTexts(Path("flight.svg")).isEmpty());

    // /dev/stdout has no suffix, so without --format the format is unknown and the run is a usage
    // error.
    const ProgramRun unnamed =
        PlotThroughShell(dir.path(), QStringList{"-o", "/dev/stdout"} + table, "> picture");
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_TRUE(unnamed.err.startsWith("vektrano-plot: -o takes a file name ending in .png or "
                                       ".svg, or --format png or svg\n"));

    const struct Failed {
        const char* redirection;
        const char* reason;
    } failed[] = {{">&-", "Bad file descriptor"}, {"> /dev/full", "No space left on device"}};
    for (const Failed& c : failed) {
        SCOPED_TRACE(c.redirection);
        const ProgramRun run = PlotThroughShell(
            dir.path(), QStringList{"-o", "/dev/stdout", "--format", "png"} + table,
            QString::fromUtf8(c.redirection));
        // Each failed write is exit 1 with the system's reason appended to the path.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, QStringLiteral("vektrano-plot: cannot write '/dev/stdout': %1\n")
                               .arg(QString::fromUtf8(c.reason)));
    }
}

// A column from one end of a double's range to the other: bins, percentiles and ticks are
// numbers, and the bars and the curve are drawn across the whole plot. Subnormal values: Qt
// Charts drops an axis narrower than 1e-12, so they are drawn scaled too.
TEST_F(PlotProgram, ValuesAtTheEndsOfADoublesRange) {
    // Subnormal values: 5e-324 is the smallest positive double and 1e-323 twice it.
    const QByteArray subnormal = "Edit5\tLabel14\n1e-320\t5e-324\n2e-320\t1e-323\n3e-320\t0\n";
    ASSERT_EQ(Plot({"--separator", ",", "--x", "Edit5", "--y", "Label14", "-o", Path("t.svg"), "-"},
                   subnormal)
                  .exitCode,
              0);
    const QStringList tiny = SvgTexts(Path("t.svg"));
    // x ticks written with one decimal and the y value in its own notation; the caption for Edit5
    // stays the same.
    for (const char* text : {"Rakete Masse in Gramm", "1,0e-320", "2,0e-320", "1e-323"})
        EXPECT_TRUE(tiny.contains(QString::fromUtf8(text)))
            << text << " in " << tiny.join('|').toStdString();
    ASSERT_EQ(Plot({"--separator", ",", "--hist", "Label14", "-o", Path("t.svg"), "-"}, subnormal)
                  .exitCode,
              0);
    // The bin width cannot go below 5e-324, the smallest step between doubles near zero, so the
    // three bins are that wide.
    EXPECT_EQ(SvgTexts(Path("t.svg"))
                  .filter(QString::fromUtf8("Anzahl je Klasse: 3 Klassen zu 5e-324"))
                  .size(),
              1)
        << SvgTexts(Path("t.svg")).join('|').toStdString();

    // Values near the largest double: their span, 3.4e308, is itself larger than any double, so
    // computing it directly would overflow.
    const QByteArray table = "Edit5\tLabel14\n-1,7e308\t-1,7e308\n0\t0\n1,7e308\t1,7e308\n";
    const ProgramRun hist =
        Plot({"--separator", ",", "--hist", "Label14", "-o", Path("h.svg"), "-"}, table);
    ASSERT_EQ(hist.exitCode, 0) << hist.err.toStdString();
    const QStringList texts = SvgTexts(Path("h.svg"));
    // -1,53e308 is -1,7e308 moved a tenth of the way towards 0, the 5 % point of the three sorted
    // values interpolated linearly; P95 mirrors it.
    for (const char* text : {"P5 = -1,53e308", "P50 = 0", "P95 = 1,53e308", "-1,5e308", "1,5e308"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text)))
            << text << " in " << texts.join('|').toStdString();
    // Three bins of 1,13e308 cover the 3.4e308 span: 3.4 / 3 ≈ 1.133.
    EXPECT_EQ(texts.filter(QString::fromUtf8("Anzahl je Klasse: 3 Klassen zu 1,13e308")).size(), 1)
        << texts.join('|').toStdString();
    // Runs the x/y picture of the same table and returns its texts, so the checks below cover both
    // pictures.
    const QStringList xy = [&] {
        EXPECT_EQ(
            Plot({"--separator", ",", "--x", "Edit5", "--y", "Label14", "-o", Path("x.svg"), "-"},
                 table)
                .exitCode,
            0);
        return SvgTexts(Path("x.svg"));
    }();
    EXPECT_TRUE(xy.contains("-1e308") && xy.contains("1e308")) << xy.join('|').toStdString();
    // Neither picture may show a "nan" or "inf" from an overflowed step, in any letter case.
    for (const QStringList& all : {texts, xy})
        EXPECT_TRUE(all.filter("nan", Qt::CaseInsensitive).isEmpty() &&
                    all.filter("inf", Qt::CaseInsensitive).isEmpty())
            << all.join('|').toStdString();

    // The bars' fill and the curve reach both ends of the plot.
    const QColor bars(0x9e, 0xc5, 0xe6);
    // PNGs of both pictures at 600×400 for the pixel checks below.
    ASSERT_EQ(Plot({"--separator", ",", "--hist", "Label14", "--size", "600x400", "-o",
                    Path("h.png"), "-"},
                   table)
                  .exitCode,
              0);
    ASSERT_EQ(Plot({"--separator", ",", "--x", "Edit5", "--y", "Label14", "--size", "600x400", "-o",
                    Path("x.png"), "-"},
                   table)
                  .exitCode,
              0);
    const QImage histogram(Path("h.png")), curve(Path("x.png"));
    // The leftmost and rightmost columns holding any pixel near the colour; with none, left stays
    // the image width and right -1, which fails both checks.
    const auto columns = [](const QImage& image, const QColor& colour) {
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (NearColour(image.pixel(x, y), colour)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    for (const auto& [image, colour] : {std::pair{histogram, bars}, {curve, kFirstCurve}}) {
        const auto [left, right] = columns(image, colour);
        // The drawing must start within the first fifth of the width and end past four fifths, so
        // it spans the plot rather than collapsing to a point.
        EXPECT_LT(left, image.width() / 5);
        EXPECT_GT(right, image.width() * 4 / 5);
    }
}

// --version and --help write to standard output and exit 0; the version text is compared whole,
// the help only in parts.
TEST(PlotProgramInfo, VersionAndHelp) {
    const ProgramRun version = Plot({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vektrano-plot " VEKTRANO_VERSION "\n"
                           "Copyright (C) 2026 Vektrano developers\n"
                           "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n");
    const ProgramRun help = Plot({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: vektrano-plot [-o FILE.png|FILE.svg] [--size WxH]"));
    EXPECT_TRUE(help.out.contains("--separator C"));
    EXPECT_TRUE(help.out.contains("--format png|svg"));
}

} // namespace

// A measured flight over the height chart: its dots where its times and heights put them, none in
// the speed chart; a log that cannot be read draws nothing.
TEST_F(PlotProgram, MeasuredFlightDrawnOverTheHeights) {
    {
        // At rest, then one dot high up late in the flight, far from the curves.
        std::ofstream log(Path("log.csv").toStdString());
        // A semicolon-separated log: header, four rows, then one dot at the first row's summit
        // time and twice its height, so the dot lies well above the curve.
        log << "Zeit (s);H\xC3\xB6he (m)\n0;0\n0,05;0\n0,1;0\n0,15;10\n"
            << facts[0].climbTime << ";" << facts[0].climbHeight * 2 << "\n";
    }
    const ProgramRun run = Plot({"--separator", ",", "--size", "800x600", "--measured",
                                 Path("log.csv"), "-o", Path("m.png"), Path("flight.tsv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("launch after line 4")) << run.err.toStdString();
    const QImage image(Path("m.png"));
    // The dots are matched by this exact colour, not by NearColour, so antialiased curve pixels
    // are not counted.
    const QColor dot(0x20, 0x20, 0x20);
    // The dots' pixels: the highest lies in the top panel's upper part, about where the summit's
    // time is, and the speed panel has none.
    int top = image.height(), topX = -1, lowerPanel = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == dot) {
                if (y < top) {
                    top = y;
                    topX = x;
                }
                // Any dot pixel in the lower half, the speed panel, is counted and must stay at
                // zero.
                if (y > image.height() / 2)
                    ++lowerPanel;
            }
    // The curve's summit, left of the legend: the dot lies high above it at about its time.
    int summitY = -1, summitX = -1;
    // Only the left 70 % of the upper half is searched, so the legend's swatch of the same colour
    // is not mistaken for the summit. The break leaves the row; the outer loop ends once summitY
    // is set.
    for (int y = 0; y < image.height() / 2 && summitY < 0; ++y)
        for (int x = 0; x < image.width() * 7 / 10; ++x)
            if (NearColour(image.pixel(x, y), kFirstCurve)) {
                summitY = y;
                summitX = x;
                break;
            }
    ASSERT_GE(summitY, 0);
    // The highest dot must lie more than an eighth of the picture above the summit, 75 pixels at
    // 600 high.
    EXPECT_LT(top, summitY - image.height() / 8);
    // Horizontally, within 30 pixels of the summit's column.
    EXPECT_NEAR(topX, summitX, 30);
    EXPECT_EQ(lowerPanel, 0);

    // A log that cannot be opened is exit 1 and no picture is written.
    const ProgramRun bad = Plot({"--separator", ",", "--measured", Path("none.csv"), "-o",
                                 Path("n.png"), Path("flight.tsv")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(QFile::exists(Path("n.png")));
}

// The log options of vektrano-batch --fit: a unit the log says nowhere is asked for, and given.
TEST_F(PlotProgram, MeasuredFlightTakesTheLogOptions) {
    {
        // A tab-separated log with '.' decimals, an Altitude column and a Temp. column in
        // Fahrenheit; nothing in it says the height's unit.
        std::ofstream log(Path("feet.txt").toStdString());
        log << "Time\tAltitude\tTemp.\n0\t0\t58F\n0.05\t0\t58F\n0.1\t0\t58F\n0.15\t30\t58F\n"
            << facts[0].climbTime << "\t400\t58F\n";
    }
    // Without --height-unit, the tool stops with exit 2 and asks for the unit.
    const ProgramRun unsaid = Plot({"--separator", ",", "--measured", Path("feet.txt"), "-o",
                                    Path("f.png"), Path("flight.tsv")});
    EXPECT_EQ(unsaid.exitCode, 2);
    EXPECT_TRUE(unsaid.err.contains("give it with --height-unit m or --height-unit ft"))
        << unsaid.err.toStdString();
    // With ft given, the run succeeds and its report says the unit was taken as given.
    const ProgramRun given = Plot({"--separator", ",", "--measured", Path("feet.txt"),
                                   "--height-unit", "ft", "-o", Path("f.png"), Path("flight.tsv")});
    EXPECT_EQ(given.exitCode, 0) << given.err.toStdString();
    EXPECT_TRUE(given.err.contains("in ft (as given)")) << given.err.toStdString();
    // --height-unit alone, without --measured, is a usage error.
    const ProgramRun alone = Plot({"--height-unit", "ft", "-o", Path("f.png"), Path("flight.tsv")});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_TRUE(alone.err.contains("--height-unit goes with --measured"))
        << alone.err.toStdString();
    // A unit other than m or ft is refused.
    const ProgramRun wrong = Plot({"--measured", Path("feet.txt"), "--height-unit", "yd", "-o",
                                   Path("f.png"), Path("flight.tsv")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("option '--height-unit' takes m or ft"))
        << wrong.err.toStdString();
}
