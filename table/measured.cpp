// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/measured.h"

#include "numtext/numtext.h"
#include "numtext/table_number.h"
#include "sim/flight.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace table {

namespace {

constexpr double kFeet = 0.3048; // m, exactly
// Lines before the data are held until the data starts; a file with more is no log.
constexpr std::size_t kMaxPreambleLines = 10000;
// The fewest points at rest that make a pad.
constexpr std::size_t kMinPadPoints = 3;

// Lower-cases ASCII letters and the three umlaut capitals byte by byte, so names and units compare
// without regard to case; adding 0x20 to the second byte of each pair gives the lower-case
// letter's UTF-8 (C3 A4, C3 B6, C3 BC), and the length never changes.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char& c = lower[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        // Ä Ö Ü in UTF-8: C3 84, C3 96, C3 9C.
        if (c == '\xC3' && i + 1 < lower.size() &&
            (lower[i + 1] == '\x84' || lower[i + 1] == '\x96' || lower[i + 1] == '\x9C'))
            lower[i + 1] = char(lower[i + 1] + 0x20);
    }
    return lower;
}

// Only spaces and tabs are trimmed; a carriage return or any other byte stays part of the text.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view line) {
    return TrimSpaces(line).empty();
}

// A cell: a number, an empty or NaN cell, or text.
struct Cell {
    // The kind starts as Text, so every early return in ReadCell that does not set it marks the
    // cell as text that is no number.
    enum class Kind { Number, Empty, Text } kind = Kind::Text;
    double value = 0;
};

// The one number grammar of tables and logs: an optional sign, digits with at most one decimal
// point or comma (never both, no grouping; a comma only where it does not separate the columns),
// an optional exponent.
Cell ReadCell(std::string_view text, char columnSeparator) {
    text = TrimSpaces(text);
    Cell cell;
    // Empty text and these three spellings of NaN read as an empty cell, which Data skips rather
    // than refuses.
    if (text.empty() || text == "NaN" || text == "nan" || text == "NAN") {
        cell.kind = Cell::Kind::Empty;
        return cell;
    }
    // plain is rebuilt for std::from_chars, which takes no leading '+' and only '.' as the point:
    // '-' is kept, '+' dropped, and a decimal comma becomes '.'. Example: "+3,5" with separator
    // ';' gives plain "3.5".
    std::string plain;
    std::size_t i = 0;
    if (text[0] == '+' || text[0] == '-') {
        if (text[0] == '-')
            plain += '-';
        i = 1;
    }
    std::size_t digits = 0;
    bool point = false;
    // The mantissa is digits with one point; a second point or comma ends the loop, and the
    // whole-text check below then makes "1.2.3" text. A comma counts as a point only when the
    // columns are not comma-separated.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
        } else if ((c == '.' || (c == ',' && columnSeparator != ',')) && !point) {
            plain += '.';
            point = true;
        } else {
            break;
        }
    }
    // A sign or point with no digit, such as "-" or ".", is text.
    if (digits == 0)
        return cell;
    // "1.5e-3" is copied as it stands; an 'e' with no digits after it, as in "2e" or "2e+", makes
    // the cell text.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        std::size_t exponent = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponent)
            plain += text[i];
        if (exponent == 0)
            return cell;
    }
    // Anything left after the number, such as a unit in "12m", makes the whole cell text rather
    // than a number with a tail.
    if (i != text.size())
        return cell;
    double value = 0;
    // from_chars reports an error for values beyond double's range, so "1e999" is text too; the
    // finiteness check keeps any infinity out.
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return cell;
    cell.kind = Cell::Kind::Number;
    cell.value = value;
    return cell;
}

bool IsNumber(std::string_view text, char columnSeparator) {
    return ReadCell(text, columnSeparator).kind == Cell::Kind::Number;
}

// Tab, semicolon, comma (and the spaces after it), else runs of spaces.
char SeparatorOf(std::string_view line) {
    // The first of tab, ';' and ',' found anywhere in the line wins, in that order: "1,5;2,5"
    // splits at ';' with decimal commas, "1.5,2.5" at ','. A line with none of them splits at runs
    // of spaces.
    for (const char c : {'\t', ';', ','})
        if (line.find(c) != std::string_view::npos)
            return c;
    return ' ';
}

// The fields, spaces around each and the quotes of a quoted one taken off.
void Split(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    // Spaces: a run of spaces and tabs is one separator, leading and trailing ones make no field,
    // and a field quoted at both ends loses its quotes; quotes do not hold spaces inside one
    // field.
    if (separator == ' ') {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i == line.size())
                break;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            std::string_view field = line.substr(start, i - start);
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            fields.push_back(field);
        }
        return;
    }
    // Other separators: each one ends a field, so "1,,2" gives three fields with an empty middle
    // and a trailing separator gives a last empty field. At least one field always results.
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::string_view field;
        std::size_t end = 0;
        // A quoted field runs to the next quote, separators inside it included; text between the
        // closing quote and the next separator is dropped.
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                field = line.substr(i);
                end = line.size();
            } else {
                field = line.substr(i + 1, close - i - 1);
                end = line.find(separator, close);
            }
        } else {
            end = line.find(separator, i);
            field = TrimSpaces(line.substr(i, end == std::string_view::npos ? end : end - i));
        }
        fields.push_back(field);
        // An end at or past the line's end stops the split; otherwise the next field starts just
        // after the separator.
        if (end == std::string_view::npos || end >= line.size())
            return;
        i = end + 1;
    }
}

// "Altitude (ft)", "Höhe [m]", "time_s", "Zeit/ms", "t s": the name and the unit, lower case.
struct ColumnName {
    // text keeps the header cell as written, trimmed, for messages and for matching a column
    // option; name and unit are lower case.
    std::string text, name, unit;
};

// The words that, after '_' or a space at the end of a name, are read as its unit.
bool IsUnitWord(std::string_view word) {
    for (const char* unit : {"s", "ms", "sec", "m", "ft", "feet", "meters", "metres"})
        if (word == unit)
            return true;
    return false;
}

ColumnName ReadColumnName(std::string_view text) {
    ColumnName column;
    column.text = std::string(TrimSpaces(text));
    const std::string lower = Lower(column.text);
    std::string_view rest = lower;
    std::string_view unit;
    // A bracketed unit at the end comes first: "Altitude (ft)" gives name "altitude", unit "ft".
    // Without a matching opening bracket the text stays whole and has no unit.
    if (!rest.empty() && (rest.back() == ')' || rest.back() == ']')) {
        const char open = rest.back() == ')' ? '(' : '[';
        const std::size_t at = rest.rfind(open);
        if (at != std::string_view::npos) {
            unit = rest.substr(at + 1, rest.size() - at - 2);
            rest = rest.substr(0, at);
        }
    } else if (const std::size_t slash = rest.rfind('/'); slash != std::string_view::npos) {
        unit = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    } else {
        // Last, '_' is tried before ' ', and only a listed unit word splits: "time_s" and "t s"
        // split, "height agl" and "flight time" stay whole.
        for (const char mark : {'_', ' '}) {
            const std::size_t at = rest.rfind(mark);
            if (at != std::string_view::npos && IsUnitWord(rest.substr(at + 1))) {
                unit = rest.substr(at + 1);
                rest = rest.substr(0, at);
                break;
            }
        }
    }
    column.name = std::string(TrimSpaces(rest));
    unit = TrimSpaces(unit);
    // "m AGL", "ft MSL": the unit is the first word.
    column.unit = std::string(unit.substr(0, unit.find(' ')));
    return column;
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// Compared with ColumnName::name, already lower case and without its unit, so "Time (s)" and
// "time_ms" both match "time".
bool IsTimeName(const std::string& name) {
    return OneOf(name, {"time", "zeit", "t", "flight time", "flugzeit"});
}
// Names of a height above the pad, which ChooseColumns prefers over the altitude names below.
bool IsPadHeightName(const std::string& name) {
    return OneOf(name, {"height", "h\xC3\xB6he", "hoehe", "h", "agl", "height agl", "altitude agl",
                        "alt agl", "h\xC3\xB6he agl"});
}
bool IsAltitudeName(const std::string& name) {
    return OneOf(name, {"altitude", "alt", "altitude msl", "alt msl", "msl", "baro altitude",
                        "barometric altitude", "h\xC3\xB6he nn", "h\xC3\xB6he \303\274ber nn"});
}

// Units arrive lower case from ReadColumnName; anything unlisted gives nullopt, which ChooseUnits
// turns into a refusal.
std::optional<TimeUnit> TimeUnitOf(const std::string& unit) {
    if (OneOf(unit, {"s", "sec", "secs", "second", "seconds", "sek", "sekunden"}))
        return TimeUnit::Seconds;
    if (OneOf(unit, {"ms", "msec", "millis", "milliseconds", "millisekunden"}))
        return TimeUnit::Milliseconds;
    return std::nullopt;
}

std::optional<HeightUnit> HeightUnitOf(const std::string& unit) {
    if (OneOf(unit, {"m", "meter", "meters", "metre", "metres"}))
        return HeightUnit::Metres;
    // A lone ' counts as feet, as in a header "Alt (')".
    if (OneOf(unit, {"ft", "feet", "foot", "'"}))
        return HeightUnit::Feet;
    return std::nullopt;
}

void Append(std::string& out, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        out += part;
}

// Each refused value becomes a BadValue error carrying the detailed fault, with the offending text
// kept in error.text apart from the reason.
MeasuredError Refused(long long line, MeasuredFault fault, std::string_view value,
                      const std::string& reason) {
    MeasuredError error(line, Fault::BadValue, fault, reason);
    error.text = std::string(value);
    return error;
}

// "'Time', 'Altitude', 'Temp.'": the columns a refusal names (the first dozen).
std::string ColumnList(const std::vector<ColumnName>& names, std::size_t count) {
    // Columns are listed by their 1-based number with their header text when known: without a
    // header three columns give "1, 2, 3"; past twelve only "…" follows.
    std::string list;
    for (std::size_t i = 0; i < count && i < 12; ++i) {
        if (i > 0)
            list += ", ";
        list += std::to_string(i + 1);
        if (i < names.size() && !names[i].text.empty()) {
            list += ' ';
            list += QuoteHead(names[i].text);
        }
    }
    if (count > 12)
        list += ", …";
    return list;
}

// The lines of the reader, each split again at a lone carriage return (old Mac files).
class Lines {
  public:
    explicit Lines(LineReader& reader) : reader_(reader) {}
    // rest_ views the reader's current line and is handed out one piece at a time, so the reader
    // advances only once rest_ is used up. "a\rb" gives two lines; "a\r" gives one, since the
    // empty rest reads the next line. Each piece gets its own number.
    bool Next() {
        if (rest_.empty()) {
            if (!reader_.Next())
                return false;
            rest_ = reader_.line();
            if (rest_.empty()) {
                line_ = rest_;
                ++number_;
                return true;
            }
        }
        const std::size_t cr = rest_.find('\r');
        line_ = rest_.substr(0, cr);
        rest_ = cr == std::string_view::npos ? std::string_view() : rest_.substr(cr + 1);
        ++number_;
        return true;
    }
    std::string_view line() const { return line_; }
    long long number() const { return number_; }

  private:
    LineReader& reader_;
    std::string_view rest_, line_;
    long long number_ = 0;
};

// A line held before the data with its number; a blank line keeps an empty text so that preamble_
// still holds every line in order.
struct Preamble {
    long long number;
    std::string text;
};

// Takes a copy since nth_element reorders it. For an even count the lower middle is the largest
// element left of mid: {4,1,3,2} gives (3 + 2) / 2 = 2.5. An empty set gives 0.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(mid), values.end());
    double median = values[mid];
    if (values.size() % 2 == 0)
        median =
            (median + *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(mid))) / 2;
    return median;
}

// The level of heights at rest, their median, and their noise: 1,4826 × the median absolute
// deviation of the steps from one point to the next, over √2, which a slow drift or a climb
// taken for rest does not inflate.
struct Level {
    double median = 0, spread = 0;
};

// The steps between neighbours, less their median step, make the noise, so a steady trend adds
// none: heights 0,1,2,3 have steps 1,1,1 and spread 0. A range of one point has no step and spread
// 0.
Level LevelOf(const std::vector<MeasuredPoint>& points, std::size_t from, std::size_t to) {
    std::vector<double> values;
    values.reserve(to - from);
    for (std::size_t i = from; i < to; ++i)
        values.push_back(points[i].height);
    Level level;
    level.median = Median(values);
    values.clear();
    for (std::size_t i = from + 1; i < to; ++i)
        values.push_back(points[i].height - points[i - 1].height);
    const double step = Median(values);
    for (double& d : values)
        d = std::fabs(d - step);
    // 1.4826 scales a median absolute deviation to a normal standard deviation, and a step between
    // two independent noisy points carries √2 times one point's noise.
    level.spread = 1.4826 * Median(std::move(values)) / std::numbers::sqrt2;
    return level;
}

// A rise "well above the noise": five robust spreads, and never less than a metre (a pad of
// quantised feet has no spread at all).
double Threshold(const Level& level) {
    // Example: a spread of 0.3 m gives 1.5 m; a spread of 0.1 m gives the 1 m floor.
    return std::max(5 * level.spread, 1.0);
}

// The pad is the run of points up to the last one within the pad's noise before the heights
// first pass half the apogee; its level is then measured again on that run alone, until the run
// settles. The ground after the landing likewise from the end.
void FindPadAndGround(MeasuredFlight& flight) {
    const std::vector<MeasuredPoint>& p = flight.points;
    const std::size_t n = p.size();
    // The apogee as the highest of a three-point median, so that one spike is no apogee.
    const auto smooth = [&](std::size_t i) {
        if (i == 0 || i + 1 >= n)
            return p[i].height;
        const double a = p[i - 1].height, b = p[i].height, c = p[i + 1].height;
        return std::max(std::min(a, b), std::min(std::max(a, b), c));
    };
    // The first index with the highest smoothed height is the apogee; a later tie keeps the
    // earlier one.
    std::size_t apogee = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (smooth(i) > smooth(apogee))
            apogee = i;
    const double top = smooth(apogee);

    // low is the lowest raw height up to the apogee; half is the first point reaching halfway from
    // low to top, never past the apogee.
    double low = top;
    for (std::size_t i = 0; i <= apogee; ++i)
        low = std::min(low, p[i].height);
    std::size_t half = 0;
    while (half < apogee && p[half].height < low + (top - low) / 2)
        ++half;
    // [0, padEnd) is the pad: at first the leading points below a tenth of the rise, then only
    // those up to the last within the pad's noise before the half (never more). Fewer than
    // three points are no pad: the log starts at the launch or in the air.
    std::size_t below = 0;
    // Worked: heights 0,0,0,0,3,12,40,160,… with low 0 and top 300: below stops at 40 (six points
    // under 30), half at 160 (index 7). Pass one measures median 0, spread 0, threshold 1 m;
    // walking back from index 7 past 40, 12 and 3 leaves 4, so padEnd is 4. Pass two gives 4 again
    // and stops; launch is index 3.
    while (below < half && p[below].height < low + (top - low) / 10)
        ++below;
    std::size_t padEnd = below;
    Level pad;
    // last is capped at below, the first guess; the loop stops when a pass gives the same end,
    // after eight passes, or once fewer than three points are left.
    for (int pass = 0; pass < 8 && padEnd >= kMinPadPoints; ++pass) {
        pad = LevelOf(p, 0, padEnd);
        std::size_t last = half;
        while (last > 0 && p[last - 1].height > pad.median + Threshold(pad))
            --last;
        last = std::min(last, below);
        if (last == padEnd)
            break;
        padEnd = last;
    }
    if (padEnd >= kMinPadPoints) {
        pad = LevelOf(p, 0, padEnd);
        flight.padFound = true;
        flight.baseline = pad.median + 0.0; // never -0
        flight.padSpread = pad.spread;
        // launch is the index of the last pad point; ReadMeasuredFlight puts the launch halfway
        // between it and the next point.
        flight.launch = padEnd - 1;
    } else {
        // No pad to measure: the first point is taken as the pad's level.
        pad = {};
        flight.launch = 0;
        // With no pad the spread stays 0, so the rise must clear the 1 m floor above the first
        // point.
        flight.baseline = p[0].height;
    }
    // apogee 0 means no later point ever smooths higher than the first.
    if (apogee == 0 || top <= flight.baseline + Threshold(pad))
        throw MeasuredError(p.back().line, Fault::NoRows, MeasuredFault::NeverRises,
                            "the height never rises above the pad's noise: no flight");

    // The ground is found the same way from the end: fall is the last point still at or above
    // halfway between the lowest height after the apogee and the top, and the points after it are
    // the first guess.
    double lowAfter = top;
    for (std::size_t i = apogee; i < n; ++i)
        lowAfter = std::min(lowAfter, p[i].height);
    std::size_t fall = n - 1;
    while (fall > apogee && p[fall].height < lowAfter + (top - lowAfter) / 2)
        --fall;
    std::size_t groundStart = fall + 1;
    // Each pass measures the ground on [groundStart, n) and moves groundStart to the first point
    // after fall not above that level plus its threshold; if the last point is still above
    // halfway, groundStart is n and no ground is found.
    for (int pass = 0; pass < 8 && groundStart < n; ++pass) {
        const Level ground = LevelOf(p, groundStart, n);
        std::size_t first = fall + 1;
        while (first < n && p[first].height > ground.median + Threshold(ground))
            ++first;
        if (first == groundStart)
            break;
        groundStart = first;
    }
    flight.groundFound = groundStart < n;
    // landing is the index of the first ground point, or n when there is none.
    flight.landing = groundStart;
}

std::string Num(double value) {
    return FormatTableNumber(value, DecimalSeparator());
}

// A figure of a message: three decimals are enough for a reader.
std::string Rounded(double value) {
    // Rounds to thousandths; a result of -0 compares equal to 0 and is printed as 0, so -0.0004
    // gives "0".
    const double rounded = std::round(value * 1000) / 1000;
    return Num(rounded == 0 ? 0.0 : rounded);
}

const char* UnitName(HeightUnit unit) {
    return unit == HeightUnit::Metres ? "m" : "ft";
}

// "line 7", "lines 1-14", "33 lines from 7 to 359".
std::string LineSpan(const SkippedLines& skip) {
    // A count equal to the span means consecutive lines; Skip merges separate runs of one reason,
    // which gives the third form.
    if (skip.count == 1)
        return "line " + std::to_string(skip.first);
    if (skip.last - skip.first + 1 == skip.count)
        return "lines " + std::to_string(skip.first) + "-" + std::to_string(skip.last);
    return std::to_string(skip.count) + " lines from " + std::to_string(skip.first) + " to " +
           std::to_string(skip.last);
}

// Reads one log in a single pass: lines go to Before until a start of data is confirmed, Start
// then settles separator, header, columns and units from the held lines, and Data turns each later
// line into a point in seconds and metres.
class Reader {
  public:
    Reader(LineReader& reader, const MeasuredOptions& options)
        : lines_(reader), options_(options) {}

    MeasuredFlight Read() {
        while (lines_.Next()) {
            if (!started_)
                Before(lines_.line(), lines_.number());
            else
                Data(lines_.line(), lines_.number());
        }
        // With no confirmed start at the end: no line at all is EmptyInput, no numeric line is
        // NoData, and a last numeric line followed only by blanks starts the data anyway.
        if (!started_) {
            if (preamble_.empty())
                throw EmptyInput();
            if (!candidate_)
                throw MeasuredError(lines_.number(), Fault::NoRows, MeasuredFault::NoData,
                                    "no line of numbers: no data in the file");
            Start(candidate_->at);
        }
        return std::move(flight_);
    }

  private:
    // Before the data: a line of numbers followed by another with as many fields starts it.
    void Before(std::string_view line, long long number) {
        // The limit is checked before holding the line, so the line after 10000 held ones fails,
        // blank lines counted.
        if (preamble_.size() == kMaxPreambleLines) {
            MeasuredError error(number, Fault::NoRows, MeasuredFault::NoData,
                                "no data in the first " + std::to_string(kMaxPreambleLines) +
                                    " lines");
            error.expected = kMaxPreambleLines;
            throw error;
        }
        // Blank lines are held but neither drop nor make a candidate, so blanks between two
        // numeric lines do not keep them from starting the data.
        if (IsBlank(line)) {
            preamble_.push_back({number, {}});
            return;
        }
        const char separator = SeparatorOf(line);
        Split(line, separator, fields_);
        // Only the first field decides whether a line is numeric: "12.5,100" is, "Time,Alt" is
        // not.
        const bool numbers = IsNumber(fields_.front(), separator);
        // A second numeric line with the candidate's separator and field count confirms it: the
        // data begin at the candidate, and this line is read as the next data line.
        if (numbers && candidate_ && candidate_->separator == separator &&
            candidate_->fields == fields_.size()) {
            Start(candidate_->at);
            Data(line, number);
            return;
        }
        preamble_.push_back({number, std::string(line)});
        // Any other non-blank line drops the candidate; a numeric one becomes the new candidate at
        // the index just pushed.
        candidate_.reset();
        if (numbers)
            candidate_ = Candidate{preamble_.size() - 1, separator, fields_.size()};
    }

    // The data start at preamble_[at]; the line before it, if not blank, may name the columns.
    void Start(std::size_t at) {
        // started_ is set first so that later lines go to Data, which needs the separator, fields
        // and columns settled here.
        started_ = true;
        // A copy, as preamble_ is moved away below.
        const Preamble first = preamble_[at];
        firstDataLine_ = first.number;
        const char separator = SeparatorOf(first.text);
        flight_.columnSeparator = separator;
        Split(first.text, separator, fields_);
        dataFields_ = fields_.size();
        // dataFields_ keeps the raw count every data line must match, while count, the columns
        // that can be chosen, drops trailing empty fields: "12.3,4.5," has three fields and two
        // columns.
        std::size_t count = fields_.size();
        // A trailing separator ("12.3,") makes no column.
        while (count > 1 && TrimSpaces(fields_[count - 1]).empty())
            --count;
        // The line just before the data, or past blank lines and comments the nearest other.
        std::size_t named = at;
        // The line right before the data is tried as the header even if it starts with '#'; past a
        // blank line, '#' lines count as comments and the nearest other non-blank line is tried.
        // With none, named stays at and there is no header.
        if (at > 0 && !preamble_[at - 1].text.empty()) {
            named = at - 1;
        } else {
            for (std::size_t i = at; i-- > 0;)
                if (!preamble_[i].text.empty() && preamble_[i].text.front() != '#') {
                    named = i;
                    break;
                }
        }
        const bool header =
            named < at && ReadHeader(preamble_[named].text, separator, fields_.size());
        // Lines before the header, or before the data without one, are metadata: scanned for the
        // height's unit and reported as one skipped span from the first held line to the line
        // before.
        const std::size_t metadata = header ? named : at;
        for (std::size_t i = 0; i < metadata; ++i)
            ScanMetadata(preamble_[i]);
        if (metadata > 0)
            flight_.skipped.push_back({SkippedLines::Why::Metadata, preamble_.front().number,
                                       preamble_[metadata].number - preamble_.front().number,
                                       preamble_[metadata].number - 1});
        const long long headerLine = header ? preamble_[named].number : first.number;
        ChooseColumns(count, header);
        ChooseUnits(headerLine);
        // held takes over the preamble's strings so the first data line's text outlives Data's
        // views of it; clear gives the moved-from preamble_ a known empty state.
        std::vector<Preamble> held = std::move(preamble_);
        preamble_.clear();
        // The first data line is read only now, as Data needs the columns and units just chosen.
        Data(held[at].text, held[at].number);
    }

    // A header: the names of as many columns as the data have, "#" before them (AltOS), or
    // "Data: (Time, Altitude, …)" (PerfectFlite).
    bool ReadHeader(std::string_view line, char separator, std::size_t count) {
        std::string_view text = TrimSpaces(line);
        std::vector<std::string_view> names;
        std::string layout;
        // "Data:" in any case marks this form: the names in the parentheses split at commas
        // whatever the data's separator, and their count is not checked against the columns.
        if (Lower(text.substr(0, 5)) == "data:") {
            text = TrimSpaces(text.substr(5));
            if (!text.empty() && text.front() == '(' && text.back() == ')')
                text = text.substr(1, text.size() - 2);
            Split(text, ',', names);
            layout = "PerfectFlite";
        } else {
            // Otherwise one leading '#' is taken off, and the names must be exactly as many as the
            // data's fields.
            if (!text.empty() && text.front() == '#')
                text.remove_prefix(1);
            Split(text, separator, names);
            if (names.size() != count)
                return false;
        }
        std::vector<ColumnName> read;
        for (std::string_view name : names) {
            // A name that reads as a number makes the line no header, and nothing is kept.
            if (IsNumber(name, separator))
                return false;
            read.push_back(ReadColumnName(name));
        }
        // names_ holds owned strings because names views preamble_ text, which Start gives up.
        names_ = std::move(read);
        flight_.layout = layout;
        if (names_.size() >= 3 && names_[0].name == "version" && names_[1].name == "serial" &&
            names_[2].name == "flight")
            flight_.layout = "AltOS";
        return true;
    }

    // What the lines before the data say of the height's unit: the ' after the numbers of key
    // lines ("Apogee: 1983' AGL"), or prose ("Samples are Altitude in Meters").
    void ScanMetadata(const Preamble& line) {
        // Only the first line with each kind of evidence is kept. A digit followed by ' anywhere
        // marks feet; a phrase must follow a space, so "Samples are Altitude in Meters" matches "
        // in meters" after Lower.
        const std::string lower = Lower(line.text);
        for (std::size_t i = 1; i < lower.size(); ++i)
            if (lower[i] == '\'' && lower[i - 1] >= '0' && lower[i - 1] <= '9' && !keyFeet_)
                keyFeet_ = line.number;
        for (const char* metres : {" in meters", " in metres", " in meter", " in metre"})
            if (lower.find(metres) != std::string::npos && !proseMetres_)
                proseMetres_ = line.number;
        for (const char* feet : {" in feet", " in ft"})
            if (lower.find(feet) != std::string::npos && !proseFeet_)
                proseFeet_ = line.number;
    }

    // A number is 1-based and must lie within the data's columns: "--time-column 2" gives index 1.
    // A name matches a header cell in any case, as written ("Altitude (ft)") or without its unit
    // ("altitude"); without a header no name matches. Each failure is a NoSuchColumn refusal
    // listing the columns.
    std::size_t Choose(const char* option, const ColumnChoice& choice, std::size_t count) const {
        const auto refused = [&](const std::string& reason) {
            MeasuredError error =
                Refused(FirstDataLine(), MeasuredFault::NoSuchColumn,
                        choice.number > 0 ? std::to_string(choice.number) : choice.name, reason);
            error.name = option;
            error.count = choice.number;
            error.expected = count;
            error.columns = ColumnList(names_, count);
            return error;
        };
        if (choice.number > 0) {
            if (choice.number > count)
                throw refused(std::string("option '") + option + "': no column " +
                              std::to_string(choice.number) + ": the data have " +
                              std::to_string(count) + " (" + ColumnList(names_, count) + ")");
            return choice.number - 1;
        }
        const std::string wanted = Lower(choice.name);
        for (std::size_t i = 0; i < names_.size() && i < count; ++i)
            if (Lower(names_[i].text) == wanted || names_[i].name == wanted)
                return i;
        throw refused(std::string("option '") + option + "': no column named " +
                      QuoteHead(choice.name) + " among " + ColumnList(names_, count));
    }

    void ChooseColumns(std::size_t count, bool header) {
        // find returns the first column, within the data's count, whose lower-case name passes the
        // test.
        const auto find = [&](auto&& is) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < names_.size() && i < count; ++i)
                if (is(names_[i].name))
                    return i;
            return std::nullopt;
        };
        // The time.
        if (options_.rate) {
            flight_.time.source = Source::Rate;
            flight_.rate = *options_.rate;
        } else if (options_.timeColumn) {
            timeIndex_ = Choose("--time-column", *options_.timeColumn, count);
            flight_.time.source = Source::Option;
        } else if (header) {
            timeIndex_ = find(IsTimeName);
            flight_.time.source = Source::Name;
        } else if (count >= 2) {
            timeIndex_ = 0;
            flight_.time.source = Source::Position;
        }
        // With one column and no rate no position is left for the time, hence its own message.
        if (!timeIndex_ && !options_.rate) {
            const std::string found = ColumnList(names_, count);
            MeasuredError error =
                Refused(FirstDataLine(), MeasuredFault::NoTimeColumn, found,
                        count == 1 ? std::string("one value per line and no time: give the "
                                                 "rate with --rate HZ")
                                   : "no time among the columns " + found +
                                         ": choose one with --time-column NAME|N, or give "
                                         "--rate HZ");
            error.count = count;
            error.columns = found;
            throw error;
        }
        // The height: one above the pad before an altitude above sea level.
        std::optional<std::size_t> height;
        // The height: the option, else a height above the pad by name, then an altitude name;
        // without a header the second column when the time is the first, otherwise the first.
        if (options_.heightColumn) {
            height = Choose("--height-column", *options_.heightColumn, count);
            flight_.height.source = Source::Option;
        } else if (header) {
            height = find(IsPadHeightName);
            if (!height)
                height = find(IsAltitudeName);
            flight_.height.source = Source::Name;
        } else {
            height = timeIndex_ ? (*timeIndex_ == 0 && count >= 2 ? 1 : 0) : 0;
            flight_.height.source = Source::Position;
        }
        if (!height) {
            const std::string found = ColumnList(names_, count);
            MeasuredError error = Refused(FirstDataLine(), MeasuredFault::NoHeightColumn, found,
                                          "no height among the columns " + found +
                                              ": choose one with --height-column NAME|N");
            error.count = count;
            error.columns = found;
            throw error;
        }
        heightIndex_ = *height;
        // The name and the sea-level flag come only from a header; without one the column is known
        // by number alone.
        if (heightIndex_ < names_.size()) {
            flight_.height.name = names_[heightIndex_].text;
            flight_.aboveSeaLevel = IsAltitudeName(names_[heightIndex_].name);
        }
        flight_.height.number = heightIndex_ + 1;
        if (timeIndex_) {
            if (*timeIndex_ < names_.size())
                flight_.time.name = names_[*timeIndex_].text;
            flight_.time.number = *timeIndex_ + 1;
        }
    }

    long long FirstDataLine() const { return firstDataLine_; }

    void ChooseUnits(long long headerLine) {
        // When the layout was recognised from version, serial and flight, a unit the file does not
        // name is marked Source::Layout and the flight's unit fields are left as they are.
        const bool altos = flight_.layout == "AltOS";
        // The time's.
        if (options_.timeUnit) {
            flight_.timeUnit = *options_.timeUnit;
            flight_.timeUnitSource = Source::Option;
        } else if (timeIndex_ && *timeIndex_ < names_.size() && !names_[*timeIndex_].unit.empty()) {
            const std::string& unit = names_[*timeIndex_].unit;
            const std::optional<TimeUnit> time = TimeUnitOf(unit);
            if (!time)
                throw Refused(headerLine, MeasuredFault::UnknownTimeUnit, unit,
                              "unknown unit " + QuoteHead(unit) + " of the time (s or ms)");
            flight_.timeUnit = *time;
            flight_.timeUnitSource = Source::Name;
        } else if (altos) {
            flight_.timeUnitSource = Source::Layout;
        }
        // The height's, never taken for granted.
        if (options_.heightUnit) {
            flight_.heightUnit = *options_.heightUnit;
            flight_.heightUnitSource = Source::Option;
            return;
        }
        // The height's unit in order: header unit, the recognised layout, a ' after a number in
        // the metadata (feet), then prose naming exactly one of metres or feet. Prose naming both
        // or neither leaves the unit unknown and the log is refused.
        if (heightIndex_ < names_.size() && !names_[heightIndex_].unit.empty()) {
            const std::string& unit = names_[heightIndex_].unit;
            const std::optional<HeightUnit> height = HeightUnitOf(unit);
            if (!height)
                throw Refused(headerLine, MeasuredFault::UnknownHeightUnit, unit,
                              "unknown unit " + QuoteHead(unit) + " of the height (m or ft)");
            flight_.heightUnit = *height;
            flight_.heightUnitSource = Source::Name;
        } else if (altos) {
            flight_.heightUnitSource = Source::Layout;
        } else if (keyFeet_) {
            flight_.heightUnit = HeightUnit::Feet;
            flight_.heightUnitSource = Source::KeyLines;
            flight_.heightUnitLine = *keyFeet_;
        } else if (proseMetres_.has_value() != proseFeet_.has_value()) {
            flight_.heightUnit = proseFeet_ ? HeightUnit::Feet : HeightUnit::Metres;
            flight_.heightUnitSource = Source::Prose;
            flight_.heightUnitLine = proseFeet_ ? *proseFeet_ : *proseMetres_;
        } else {
            // The message names the column as "column 2" plus its header text, and error.count
            // holds the same 1-based number.
            std::string column = "column " + std::to_string(heightIndex_ + 1);
            if (!flight_.height.name.empty())
                Append(column, {" ", QuoteHead(flight_.height.name)});
            MeasuredError error(headerLine, Fault::BadValue, MeasuredFault::NoHeightUnit,
                                "the file says nowhere in which unit the height (" + column +
                                    ") is: give it with --height-unit m or --height-unit ft");
            error.name = column;
            error.count = heightIndex_ + 1;
            error.text = flight_.height.name;
            throw error;
        }
    }

    void Skip(SkippedLines::Why why, long long number) {
        for (SkippedLines& skipped : flight_.skipped)
            if (skipped.why == why) {
                ++skipped.count;
                skipped.last = number;
                return;
            }
        flight_.skipped.push_back({why, number, 1, number});
    }

    void Data(std::string_view line, long long number) {
        if (firstDataLine_ == 0)
            firstDataLine_ = number;
        // Blank lines among the data are ignored, not counted as skipped.
        if (IsBlank(line))
            return;
        const char separator = flight_.columnSeparator;
        Split(line, separator, fields_);
        // A summary line: no number, or words first and not the data's count of fields.
        const bool numbers = std::any_of(fields_.begin(), fields_.end(), [&](std::string_view f) {
            return IsNumber(f, separator);
        });
        const bool words = ReadCell(fields_.front(), separator).kind == Cell::Kind::Text;
        if (!numbers || (words && fields_.size() != dataFields_)) {
            Skip(SkippedLines::Why::NotData, number);
            return;
        }
        if (fields_.size() != dataFields_)
            throw FieldCountError(number, fields_.size(), dataFields_);
        const std::size_t needed = std::max(timeIndex_.value_or(0), heightIndex_) + 1;
        if (fields_.size() < needed) {
            MeasuredError error(number, Fault::BadValue, MeasuredFault::FewFields,
                                std::to_string(fields_.size()) +
                                    (fields_.size() == 1 ? " field" : " fields") +
                                    ", the height or time is in column " + std::to_string(needed));
            error.count = fields_.size();
            error.expected = needed;
            throw error;
        }
        // The sample index advances for every line reaching here, even one skipped below, so with
        // --rate a line's time follows its place: at 10 Hz the third such line is at 0.2 s.
        const std::size_t sample = samples_++;
        Cell time;
        if (timeIndex_) {
            time = ReadCell(fields_[*timeIndex_], separator);
            if (time.kind == Cell::Kind::Text)
                throw Refused(number, MeasuredFault::NotATime, fields_[*timeIndex_],
                              QuoteHead(fields_[*timeIndex_]) + " is not a time");
        } else {
            time.kind = Cell::Kind::Number;
            time.value = double(sample) / flight_.rate;
        }
        const Cell height = ReadCell(fields_[heightIndex_], separator);
        if (height.kind == Cell::Kind::Text)
            throw Refused(number, MeasuredFault::NotAHeight, fields_[heightIndex_],
                          QuoteHead(fields_[heightIndex_]) + " is not a height");
        // An empty or NaN time or height cell skips the line instead of refusing it.
        if (time.kind == Cell::Kind::Empty || height.kind == Cell::Kind::Empty) {
            Skip(SkippedLines::Why::EmptyCell, number);
            return;
        }
        // Example: 1500 ms gives 1.5 s and 1983 ft gives 604.4184 m.
        const double seconds =
            flight_.timeUnit == TimeUnit::Seconds ? time.value : time.value / 1000;
        const double metres =
            flight_.heightUnit == HeightUnit::Metres ? height.value : height.value * kFeet;
        std::vector<MeasuredPoint>& points = flight_.points;
        if (!points.empty()) {
            // An exact repeat of the last point is skipped; any other time not after the last,
            // even an equal one with another height, is refused.
            if (seconds == points.back().time && metres == points.back().height) {
                Skip(SkippedLines::Why::Repeated, number);
                return;
            }
            if (!(seconds > points.back().time)) {
                const std::string_view text = timeIndex_ ? fields_[*timeIndex_] : "";
                throw Refused(number, MeasuredFault::TimeNotAfter, text,
                              "the time " + QuoteHead(text) + " is not after the line before's");
            }
        }
        // The cap is checked before adding, so maxPoints points are accepted and the next one
        // throws.
        if (points.size() == options_.maxPoints) {
            MeasuredError error(number, Fault::BadValue, MeasuredFault::TooManyPoints,
                                "more than " + std::to_string(options_.maxPoints) +
                                    " points: the most a fit takes");
            error.expected = options_.maxPoints;
            throw error;
        }
        // Each point keeps its line number for messages and for Description.
        points.push_back({seconds, metres, number});
    }

    // A numeric line waiting for a match: its index in preamble_, its separator and its field
    // count.
    struct Candidate {
        std::size_t at;
        char separator;
        std::size_t fields;
    };

    Lines lines_;
    const MeasuredOptions& options_;
    MeasuredFlight flight_;
    std::vector<Preamble> preamble_;
    std::optional<Candidate> candidate_;
    // Reused for every split; it views the line just split and is valid only while that line's
    // text lives.
    std::vector<std::string_view> fields_;
    std::vector<ColumnName> names_;
    // The first metadata line numbers showing feet by a key line, or metres or feet in prose.
    std::optional<long long> keyFeet_, proseMetres_, proseFeet_;
    std::optional<std::size_t> timeIndex_;
    // samples_ counts data lines for --rate times; dataFields_ is the raw field count every data
    // line must have.
    std::size_t heightIndex_ = 0, samples_ = 0, dataFields_ = 0;
    long long firstDataLine_ = 0;
    bool started_ = false;
};

// The words Description puts after a column or unit to say how it was settled.
const char* SourceText(Source source) {
    switch (source) {
    case Source::Name:
        return "from the name";
    case Source::Layout:
        return "the layout's";
    case Source::KeyLines:
        return "the ' of the key lines";
    case Source::Prose:
        return "said in the text";
    case Source::Option:
        return "as given";
    case Source::Position:
        return "by position";
    case Source::Default:
        return "said nowhere: taken as s";
    case Source::Rate:
        return "from the rate";
    }
    return "";
}

// "column N", the header text through QuoteHead when known, and the source only when the column
// came from an option or by position.
std::string ColumnText(const MeasuredColumn& column) {
    std::string text = "column " + std::to_string(column.number);
    if (!column.name.empty())
        Append(text, {" ", QuoteHead(column.name)});
    if (column.source == Source::Option || column.source == Source::Position)
        Append(text, {" (", SourceText(column.source), ")"});
    return text;
}

} // namespace

// Only a whole positive decimal number is a column number: "3" gives 3, while "0", "-1", "+3", "
// 3" and "2a" are names.
ColumnChoice ParseColumnChoice(std::string_view text) {
    ColumnChoice choice;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && number > 0)
        choice.number = number;
    else
        choice.name = std::string(text);
    return choice;
}

std::optional<double> ReadMeasuredNumber(std::string_view text) {
    // The grammar of the logs' numbers, a point or a comma alike.
    const Cell cell = ReadCell(text, '\0');
    // Empty text and NaN read as empty cells and so give nullopt like any text.
    if (cell.kind != Cell::Kind::Number)
        return std::nullopt;
    return cell.value;
}

// Returns an empty string when the option is taken, else a message: "--rate 0" is refused as not
// above 0, and "--time-offset -2,5" sets -2.5.
std::string SetMeasuredOption(std::string_view name, std::string_view text,
                              MeasuredOptions& options) {
    const std::string option = "option '--" + std::string(name) + "'";
    if (name == "time-column" || name == "height-column") {
        if (text.empty())
            return option + " takes a column's name or number";
        (name == "time-column" ? options.timeColumn : options.heightColumn) =
            ParseColumnChoice(text);
    } else if (name == "time-unit") {
        if (text != "s" && text != "ms")
            return option + " takes s or ms";
        options.timeUnit = text == "s" ? TimeUnit::Seconds : TimeUnit::Milliseconds;
    } else if (name == "height-unit") {
        if (text != "m" && text != "ft")
            return option + " takes m or ft";
        options.heightUnit = text == "m" ? HeightUnit::Metres : HeightUnit::Feet;
    } else if (name == "rate" || name == "time-offset") {
        const std::optional<double> number = ReadMeasuredNumber(text);
        const bool rate = name == "rate";
        if (!number || (rate && !(*number > 0)))
            return option + " takes " +
                   (rate ? "a number of points a second above 0" : "a number of seconds") +
                   ", not " + QuoteHead(text);
        (rate ? options.rate : options.timeOffset) = *number;
    } else {
        return "unknown option '--" + std::string(name) + "'";
    }
    // The pair is checked after each option, so the clash is reported when the second of them is
    // given.
    if (options.rate && options.timeColumn)
        return "'--rate' and '--time-column' exclude each other";
    return {};
}

std::string Points(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " point" : " points");
}

// One line saying how the log was read: layout, separator, time and height with units and their
// sources, the skipped spans, pad, landing and time shift.
std::string MeasuredFlight::Description() const {
    std::string text;
    if (!layout.empty())
        Append(text, {layout, " layout, "});
    text += "columns separated by ";
    text += columnSeparator == '\t'  ? std::string("tabs")
            : columnSeparator == ' ' ? std::string("spaces")
                                     : std::string("'") + columnSeparator + "'";
    text += "; time: ";
    if (time.source == Source::Rate) {
        Append(text, {Num(rate), " Hz (--rate)"});
    } else {
        Append(text, {ColumnText(time), " in ", timeUnit == TimeUnit::Seconds ? "s" : "ms", " (",
                      SourceText(timeUnitSource), ")"});
    }
    Append(text, {"; height: ", ColumnText(height), aboveSeaLevel ? " (an altitude)" : "", " in ",
                  UnitName(heightUnit), " (", SourceText(heightUnitSource)});
    if (heightUnitLine > 0)
        Append(text, {", line ", std::to_string(heightUnitLine)});
    text += "); ";
    text += Points(points.size());
    for (const SkippedLines& skip : skipped) {
        text += "; ";
        switch (skip.why) {
        case SkippedLines::Why::Metadata:
            Append(text, {LineSpan(skip), " skipped (before the data)"});
            break;
        case SkippedLines::Why::NotData:
            Append(text, {LineSpan(skip), " skipped (not data)"});
            break;
        case SkippedLines::Why::EmptyCell:
            Append(text, {LineSpan(skip), " skipped (an empty cell)"});
            break;
        case SkippedLines::Why::Repeated:
            Append(text, {LineSpan(skip), " skipped (the point repeated)"});
            break;
        }
    }
    // Heights are held in metres; dividing by kFeet shows the baseline and spread in the file's
    // own unit, 0.3048 m as 1 ft.
    const double unit = heightUnit == HeightUnit::Metres ? 1 : kFeet;
    // The pad holds launch + 1 points, as launch is the index of its last one.
    if (padFound)
        Append(text, {"; pad baseline ", Rounded(baseline / unit), " ", UnitName(heightUnit),
                      " (median of ", Points(launch + 1), ", spread ", Rounded(padSpread / unit),
                      " ", UnitName(heightUnit), ") taken off; launch after line ",
                      std::to_string(points[launch].line),
                      " (where the heights leave the pad's noise for good)"});
    else
        text += "; no pad: the first point taken as its level, the launch at it";
    if (groundFound)
        Append(text, {"; landing at line ", std::to_string(points[landing].line)});
    else
        text += "; no landing: in the air to the last point";
    Append(text, {"; ", Points(FlightPoints()), " in the flight; times shifted by ", Num(offset),
                  " s", offsetGiven ? " (--time-offset)" : " (from the launch; fitted)"});
    return text;
}

// The log is read, the pad and ground are found on heights as read in metres, and only then are
// all heights shifted so the pad's baseline becomes kStartHeight.
MeasuredFlight ReadMeasuredFlight(LineReader& reader, double launchTime,
                                  const MeasuredOptions& options) {
    MeasuredFlight flight = Reader(reader, options).Read();
    if (flight.points.size() < kMinMeasuredPoints) {
        // The line after the last one read, since the shortage shows only at the end.
        MeasuredError error(reader.number() + 1, Fault::NoRows, MeasuredFault::TooFewPoints,
                            Points(flight.points.size()) + ", a fit needs " +
                                std::to_string(kMinMeasuredPoints));
        error.count = flight.points.size();
        error.expected = kMinMeasuredPoints;
        throw error;
    }
    FindPadAndGround(flight);
    for (MeasuredPoint& point : flight.points)
        point.height = point.height - flight.baseline + kStartHeight;
    if (flight.FlightPoints() < kMinMeasuredPoints) {
        MeasuredError error(
            flight.points[flight.launch].line, Fault::NoRows, MeasuredFault::TooFewPoints,
            Points(flight.FlightPoints()) + " between the launch and the landing, a fit needs " +
                std::to_string(kMinMeasuredPoints));
        error.count = flight.FlightPoints();
        error.expected = kMinMeasuredPoints;
        throw error;
    }
    // A given --time-offset is used as it is; otherwise the offset is set so the launch falls at
    // launchTime.
    if (options.timeOffset) {
        flight.offset = *options.timeOffset;
        flight.offsetGiven = true;
    } else {
        // The launch lies between the last point on the pad and the next: halfway is the start.
        const std::vector<MeasuredPoint>& p = flight.points;
        // Example: the last pad point at 4.90 s and the next at 4.95 s put the launch at 4.925 s,
        // and with launchTime 0 the offset is -4.925 s; without a pad the first point's time is
        // the launch.
        const double launch =
            flight.padFound ? (p[flight.launch].time + p[flight.launch + 1].time) / 2 : p[0].time;
        flight.offset = launchTime - launch;
    }
    return flight;
}

} // namespace table
