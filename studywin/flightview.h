// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the study window's chart shows, without widgets: the chart mode, the flights of the chosen
// rows (each computed once per text of its row, off the window's thread, and kept), the plan of
// the flight chart (names and colours of vektrano-plot's rule), or a series' result.
#pragma once

#include "studywin/launchtable.h"
#include "studywin/run.h"
#include "studywin/studychart.h"

#include <QChart>
#include <QHash>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class FlightView : public QObject {
    Q_OBJECT

  public:
    // Path: height over the horizontal distance.
    enum class Mode { Height, Speed, Series, Path };
    // The most flights drawn at once; past a few dozen they are a band, coloured by the varied
    // value, past a few hundred one item paints them (chart::kBundleAbove).
    static constexpr int kMaxRows = 1000;

    explicit FlightView(const LaunchTableModel* model, QObject* parent = nullptr);
    // Waits for the flights still computing.
    ~FlightView() override;
    FlightView(const FlightView&) = delete;
    FlightView& operator=(const FlightView&) = delete;

    Mode mode() const { return mode_; }
    // What the chart shows: "Height over time", "Steighöhe in m over Rakete Masse in Gramm".
    QString Title(const std::optional<SeriesPlan>& series) const;
    void SetMode(Mode mode) { mode_ = mode; }
    // A new table: no flight kept.
    void Forget() { curves_.clear(); }

    // What else the chart shows beside the rows' flights.
    struct Extras {
        bool closedForm = false;
        const chart::Bands* band = nullptr; // a spread's band, where one is shown
        int bandRow = -1;                   // the row it was drawn around
        std::vector<chart::Point> measured; // a measured flight's points
        const std::optional<SeriesPlan>* series = nullptr;
    };
    // The chart of rows (the selected ones) in the current mode; null while the flights of all of
    // them are still computing, so the old chart stays until they are there.
    std::unique_ptr<QChart> MakeChart(const std::vector<int>& rows, const Extras& extras,
                                      const chart::ChartStyle& style);
    // The plan of the flight chart; keep holds the flights it points to.
    FlightPlan MakePlan(const std::vector<int>& rows, const Extras& extras,
                        std::vector<std::shared_ptr<const RowCurves>>& keep);

  Q_SIGNALS:
    // A flight asked for has arrived: the chart is due again.
    void CurvesArrived();

  private:
    void RequestCurves(int row);

    const LaunchTableModel* model_;
    Mode mode_ = Mode::Height;
    struct CachedCurves {
        quint64 generation = 0;
        std::shared_ptr<const RowCurves> curves; // null while computing
        // The flight of the texts before, shown faded while the new one is computed.
        std::shared_ptr<const RowCurves> previous;
    };
    QHash<quint64, CachedCurves> curves_;
};

// Names and colours the plan's curves as vektrano-plot does: named by the inputs that differ
// between the rows (their row where none does); past kColourMapAbove curves, coloured by the
// input that takes the most values (chart::ColourValues). texts: each curve's row texts.
void NameAndColour(FlightPlan& plan, const std::vector<RowTexts>& texts);
// As above over the first fieldCount fields of each (an angled table's fifteen).
void NameAndColour(FlightPlan& plan, const std::vector<FieldTexts>& fields, std::size_t fieldCount);
