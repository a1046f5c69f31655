// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/closedform.h"

#include "numtext/numtext.h"
#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "sim/flight.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 64, "the closed form is computed at x87 extended precision");

namespace {

// The flight's start height, at the precision the closed form is computed in.
constexpr long double kLaunchHeight = kStartHeight;

// arcosh(exp(x)) = x + ln(1 + √(1 − e^(−2x))) for x ≥ 0: no exp that can overflow for a large
// x (it tends to x + ln 2), and no cancellation for a small one (it tends to √(2x)).
long double ArcoshOfExp(long double x) {
    return x + std::log1p(std::sqrt(-std::expm1(-2 * x)));
}

// A text for a long double: the nearest double's layout; beyond the double range the layout's INF.
double ForLayout(long double x) {
    return static_cast<double>(x);
}

constexpr bool AllComputed() {
    for (const table::ResultColumn& column : table::ColumnsOf(table::ResultGroup::ClosedForm))
        if (column.layout == table::ColumnLayout::RunText)
            return false;
    return true;
}
static_assert(AllComputed(), "a closed-form column is a number laid out, not a run's text");

} // namespace

std::optional<ClosedFormResult> ClosedForm(const ClosedFormInput& in) {
    const long double v0 = in.launchSpeed, m = in.mass, g = in.gravity;
    const long double D = static_cast<long double>(in.rocketDiameterCm) / 100;
    const long double A = (Pi / 4) * D * D;
    // In the order the flight forms its drag: ((0.5 × ρ) × A) × Cw.
    const long double k = 0.5L * in.airDensity * A * in.dragCoefficient;
    if (!(g > 0) || !(k >= 0) || !(m > 0))
        return std::nullopt;

    ClosedFormResult r{};
    if (k == 0) {
        const long double hUp = v0 * v0 / (2 * g);
        const long double H = kLaunchHeight + hUp;
        r.climbHeight = H;
        r.climbTime = v0 / g;
        r.flightTime = r.climbTime + std::sqrt(2 * H / g);
        r.impactSpeed = std::sqrt(2 * g * H);
        return r;
    }
    // log1p: k·v0²/(m·g) is tiny for a light drag, where ln(1 + x) would lose it.
    const long double hUp = m / (2 * k) * std::log1p(k * v0 * v0 / (m * g));
    const long double H = kLaunchHeight + hUp;
    const long double timeScale = std::sqrt(m / (g * k));
    r.climbHeight = H;
    r.climbTime = timeScale * std::atan(v0 * std::sqrt(k / (m * g)));
    const long double x = k * H / m;
    r.flightTime = r.climbTime + timeScale * ArcoshOfExp(x);
    r.impactSpeed = std::sqrt(m * g / k) * std::sqrt(-std::expm1(-2 * x));
    return r;
}

std::vector<ClosedFormPoint> ClosedFormCurve(const ClosedFormInput& in, int samples) {
    std::vector<ClosedFormPoint> points;
    const std::optional<ClosedFormResult> result = ClosedForm(in);
    if (!result)
        return points;
    const long double origin = ClimbTime(1);
    const long double v0 = in.launchSpeed, m = in.mass, g = in.gravity;
    const long double D = static_cast<long double>(in.rocketDiameterCm) / 100;
    const long double A = (Pi / 4) * D * D;
    const long double k = 0.5L * in.airDensity * A * in.dragCoefficient;
    const long double H = result->climbHeight, tc = result->climbTime;
    const long double fall = result->flightTime - tc;
    const auto add = [&](long double t, long double h, long double v) {
        points.push_back({double(origin + t), double(h), double(v)});
    };
    points.reserve(2 * std::size_t(samples) + 1);
    for (int i = 0; i <= samples; ++i) {
        const long double t = tc * i / samples;
        if (k == 0) {
            add(t, kLaunchHeight + v0 * t - g * t * t / 2, v0 - g * t);
        } else {
            const long double scale = std::sqrt(m / (g * k)), terminal = std::sqrt(m * g / k);
            const long double phi0 = std::atan(v0 / terminal), phi = phi0 - t / scale;
            add(t, kLaunchHeight + m / k * std::log(std::cos(phi) / std::cos(phi0)),
                terminal * std::tan(phi));
        }
    }
    for (int i = 1; i <= samples; ++i) {
        const long double s = fall * i / samples;
        if (k == 0) {
            add(tc + s, H - g * s * s / 2, -g * s);
        } else {
            const long double scale = std::sqrt(m / (g * k)), terminal = std::sqrt(m * g / k);
            add(tc + s, H - m / k * std::log(std::cosh(s / scale)),
                -terminal * std::tanh(s / scale));
        }
    }
    return points;
}

std::optional<ClosedFormInput> ClosedFormInputOf(const FieldTexts& fields, const RunRecord& run) {
    const std::optional<double> launchSpeed = run.Value(ResultLabel::Label9);
    if (!launchSpeed)
        return std::nullopt;
    const auto read = [&fields](std::size_t fieldNumber) {
        return ReadField(fields[fieldNumber - 1]);
    };
    try {
        ClosedFormInput in{};
        in.launchSpeed = *launchSpeed;
        in.mass = Store(Ext(read(5)) / 1000);
        in.gravity = read(10);
        in.airDensity = read(6);
        in.dragCoefficient = read(7);
        in.rocketDiameterCm = read(8);
        return in;
    } catch (const Exception&) {
        // The run failed at this field too; our checked arithmetic leaves no flag behind.
        return std::nullopt;
    }
}

ClosedFormColumnTexts ClosedFormTexts(const std::optional<ClosedFormResult>& result) {
    ClosedFormColumnTexts texts;
    if (!result)
        return texts;
    // On the model's clock, as Label20 and Label22 are, so a difference is the step's error alone.
    const long double origin = ClimbTime(1);
    // By each column's index in its group.
    const std::array<long double, std::tuple_size_v<ClosedFormColumnTexts>> values{
        result->climbHeight, origin + result->climbTime, origin + result->flightTime,
        result->impactSpeed};
    for (const table::ResultColumn& column : table::ColumnsOf(table::ResultGroup::ClosedForm)) {
        const long double x = values[column.index];
        switch (column.layout) {
        case table::ColumnLayout::Fixed2:
            texts[column.index] = FormatFixed(ForLayout(x), 10, 2);
            break;
        case table::ColumnLayout::RunText: // none: AllComputed
        case table::ColumnLayout::General:
            texts[column.index] = FormatGeneral(ForLayout(x));
            break;
        }
    }
    return texts;
}

ClosedFormColumnTexts ClosedFormColumns(const FieldTexts& fields, const RunRecord& run) {
    const std::optional<ClosedFormInput> input = ClosedFormInputOf(fields, run);
    return ClosedFormTexts(input ? ClosedForm(*input) : std::nullopt);
}
