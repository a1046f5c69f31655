// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/flightview.h"
#include "studywin/u16.h"

#include "chart/curvenames.h"
#include "chart/language.h"
#include "runtime/utf.h"
#include "sim/start.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace {

// Resolution of the curves kept per row: about the chart's width in pixels.
constexpr std::size_t kCurveColumns = 1200;

} // namespace

FlightView::FlightView(const LaunchTableModel* model, QObject* parent)
    : QObject(parent), model_(model) {}

// The global pool is shared by the whole process, so this waits for every task started there, not
// only this view's curve runs, and it blocks the window's thread until they end.
FlightView::~FlightView() {
    // The curve runs hold no pointer to the view beyond their queued deliveries, which Qt drops
    // with it; wait for them so no run outlives the process's objects.
    QThreadPool::globalInstance()->waitForDone();
}

// Each row's texts are turned into field views and only the first kFieldCount fields are named
// over, so this overload never brings angled fields into a curve's name.
void NameAndColour(FlightPlan& plan, const std::vector<RowTexts>& texts) {
    std::vector<FieldTexts> fields;
    fields.reserve(texts.size());
    for (const RowTexts& row : texts)
        fields.push_back(row.Views());
    NameAndColour(plan, fields, kFieldCount);
}

// Only the first min(curves, fields) curves get a flight entry, and the later loops index
// plan.curves by the flights, so a shorter fields list leaves the remaining curves unnamed rather
// than reading past its end.
void NameAndColour(FlightPlan& plan, const std::vector<FieldTexts>& fields,
                   std::size_t fieldCount) {
    // The rows as vektrano-plot reads them from a table with all these input columns.
    chart::Trajectories rows;
    for (std::size_t f = 0; f < fieldCount; ++f)
        rows.inputFields.push_back(f);
    for (std::size_t i = 0; i < plan.curves.size() && i < fields.size(); ++i) {
        chart::FlightCurves flight;
        // Rows are numbered from 1 for naming, as the table's row header shows them: row index 4
        // is named as row 5.
        flight.row = plan.curves[i].row + 1;
        for (std::size_t f = 0; f < fieldCount; ++f)
            flight.inputs.push_back(ToUtf8(fields[i][f]));
        rows.flights.push_back(std::move(flight));
    }
    const std::vector<std::size_t> varied = chart::VariedInputs(rows);
    for (std::size_t i = 0; i < rows.flights.size(); ++i)
        plan.curves[i].name = chart::CurveName(rows, varied, rows.flights[i]);
    // At or below kColourMapAbove curves the names alone tell them apart, so colourValue and
    // colourTitle are left as the plan already had them.
    if (plan.curves.size() <= kColourMapAbove)
        return;
    const chart::CurveColours colours = chart::ColourValues(rows, varied);
    for (std::size_t i = 0; i < rows.flights.size(); ++i)
        plan.curves[i].colourValue = colours.values[i];
    plan.colourTitle = colours.title;
}

std::unique_ptr<QChart> FlightView::MakeChart(const std::vector<int>& rows, const Extras& extras,
                                              const chart::ChartStyle& style) {
    // Series mode ignores rows; both the pointer and the optional it points to must be set before
    // a series chart is made.
    if (mode_ == Mode::Series)
        return extras.series && *extras.series
                   ? MakeSeriesChart(*model_, **extras.series, style)
                   : MakeEmptyChart(tr("Add a series (Study ▸ Series) to chart a result "
                                       "over a field."));
    // keep owns the flights whose raw pointers the plan's curves hold, so it must stay alive until
    // MakeFlightChart has read them.
    std::vector<std::shared_ptr<const RowCurves>> keep;
    const FlightPlan plan = MakePlan(rows, extras, keep);
    // Null only when nothing can be drawn yet and nothing failed: three selected rows all still
    // computing with no earlier flight give computingRows 3 and null, but one failed row among
    // them makes a chart, so the failure shows.
    if (plan.curves.empty() && plan.computingRows > 0 && plan.failedRows == 0)
        return nullptr;
    return MakeFlightChart(plan, style);
}

// The cache is keyed by row id and versioned by the row's generation; an entry whose curves are
// still null but whose generation matches counts as already on its way.
void FlightView::RequestCurves(int row) {
    const quint64 id = model_->RowId(row), generation = model_->Generation(row);
    const auto found = curves_.constFind(id);
    if (found != curves_.constEnd() && found->generation == generation)
        return; // there or on its way
    std::shared_ptr<const RowCurves> previous;
    // The newest finished flight becomes previous: the old generation's curves if they arrived,
    // else that entry's own previous, so a row edited twice in quick succession still shows its
    // last finished flight.
    if (found != curves_.constEnd())
        previous = found->curves ? found->curves : found->previous;
    // Replacing the entry with the new generation makes any delivery of the older run fail the
    // generation check below and be dropped.
    curves_.insert(id, CachedCurves{generation, nullptr, std::move(previous)});
    // The texts are copied into the task so the worker never reads the model; the QPointer lets a
    // delivery that arrives after the view is gone do nothing.
    QPointer<FlightView> self(this);
    RowTexts texts = model_->Texts(row);
    std::optional<AngledTexts> angled;
    if (const AngledTexts* some = model_->Angled(row))
        angled = *some;
    const long long number = row + 1;
    QThreadPool::globalInstance()->start([self, id, generation, number, texts = std::move(texts),
                                          angled = std::move(angled)] {
        auto curves = std::make_shared<const RowCurves>(
            ComputeCurves(RunFields(texts, angled ? &*angled : nullptr), number, kCurveColumns));
        // The delivery runs on the application object's thread, so curves_ is only ever touched
        // there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, generation, curves] {
                if (!self)
                    return;
                auto entry = self->curves_.find(id);
                // An entry removed by Forget or replaced by a newer generation drops this result.
                if (entry == self->curves_.end() || entry->generation != generation)
                    return;
                entry->curves = curves;
                Q_EMIT self->CurvesArrived();
            },
            Qt::QueuedConnection);
    });
}

FlightPlan FlightView::MakePlan(const std::vector<int>& selected, const Extras& extras,
                                std::vector<std::shared_ptr<const RowCurves>>& keep) {
    FlightPlan plan;
    // Every mode other than Height and Path maps to Speed.
    plan.quantity = mode_ == Mode::Height ? FlightQuantity::Height
                    : mode_ == Mode::Path ? FlightQuantity::Path
                                          : FlightQuantity::Speed;
    plan.closedForm = extras.closedForm;
    plan.limit = kMaxRows;
    plan.band = extras.band;
    plan.bandRow = extras.bandRow;
    if (plan.quantity == FlightQuantity::Height)
        plan.measured = extras.measured;
    std::vector<int> rows;
    // A row that has finished with an error is counted as failed and never asked for curves; one
    // still computing is kept whatever its old error.
    for (const int row : selected) {
        if (!model_->IsComputing(row) && !model_->ErrorText(row).isEmpty())
            ++plan.failedRows;
        else
            rows.push_back(row);
    }
    // The cut comes after failed rows are removed: 1005 remaining rows give beyondLimit 5 and the
    // first 1000 are kept.
    if (int(rows.size()) > kMaxRows) {
        plan.beyondLimit = int(rows.size()) - kMaxRows;
        rows.resize(std::size_t(kMaxRows));
    }
    std::vector<int> drawn;
    for (const int row : rows) {
        FlightCurve curve;
        curve.row = row;
        if (model_->IsComputing(row)) {
            // Its curves are asked for once its results are in: the two runs would share the
            // cores the window needs.
            const auto found = curves_.constFind(model_->RowId(row));
            std::shared_ptr<const RowCurves> old;
            if (found != curves_.constEnd())
                old = found->curves ? found->curves : found->previous;
            // With no earlier flight, or only a failed one, a computing row is counted rather than
            // drawn; otherwise its old flight is drawn marked as computing.
            if (!old || old->failed) {
                ++plan.computingRows;
                continue;
            }
            curve.curves = old.get();
            curve.computing = true;
            keep.push_back(old);
            plan.curves.push_back(curve);
            drawn.push_back(row);
            continue;
        }
        // The request first makes sure an entry for the current generation exists, so the lookup
        // below never inserts a blank one.
        RequestCurves(row);
        const CachedCurves& cached = curves_[model_->RowId(row)];
        // Finished and good is drawn; finished and failed is counted; not yet arrived falls back
        // to the previous flight drawn as computing; otherwise the row is counted as computing.
        if (cached.curves && !cached.curves->failed) {
            curve.curves = cached.curves.get();
            keep.push_back(cached.curves);
        } else if (cached.curves) {
            ++plan.failedRows; // its curves ended in the error its results are still coming with
            continue;
        } else if (cached.previous && !cached.previous->failed) {
            curve.curves = cached.previous.get();
            curve.computing = true;
            keep.push_back(cached.previous);
        } else {
            ++plan.computingRows;
            continue;
        }
        plan.curves.push_back(curve);
        drawn.push_back(row);
    }
    // An angled field left empty is named by the value its run takes, the default.
    const DefaultTexts defaults;
    // drawn gains a row exactly when plan.curves gains a curve, so fields lines up one to one with
    // the curves NameAndColour names.
    std::vector<FieldTexts> fields;
    fields.reserve(drawn.size());
    for (const int row : drawn) {
        fields.push_back(model_->Fields(row));
        for (std::size_t f = kFieldCount; f < kAllFieldCount; ++f)
            if (fields.back()[f].empty())
                fields.back()[f] = defaults[f];
    }
    // Angled fields enter the names only while the table shows the angled columns.
    NameAndColour(plan, fields, model_->HasAngledColumns() ? kAllFieldCount : kFieldCount);
    return plan;
}

// Series mode falls out of the switch to the titles built from the series plan.
QString FlightView::Title(const std::optional<SeriesPlan>& series) const {
    switch (mode_) {
    case Mode::Height:
        return tr("Height over time");
    case Mode::Speed:
        return tr("Speed over time");
    case Mode::Path:
        return tr("Height over distance");
    case Mode::Series:
        break;
    }
    if (series)
        return tr("%1 over %2")
            .arg(chart::ResultName(series->label), chart::FieldName(series->xField));
    // Without a series plan the Series mode has only this generic title.
    return tr("Series result");
}
