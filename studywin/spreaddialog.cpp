// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/spreaddialog.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "sim/start.h"
#include "study/text.h"
#include "studywin/dialogs.h"
#include "studywin/studycontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Digits only, as the study module reads a count or a seed: a whole number, in range or not.
bool WholeNumber(const QString& text) {
    // Only ASCII digits count: any length and leading zeros pass, while a sign, a space or an
    // empty text do not.
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// A parameter as it would be typed: the value and the tolerance are decimal numbers, so their sum
// is taken to 15 significant digits, 4,4 − 0,06 being 4,34 and not the double next to it.
double Typed(double x) {
    // Writes x with 15 significant digits and reads that back. Should the read-back fail, rounded
    // keeps x unchanged.
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), x,
                                       std::chars_format::general, 15);
    double rounded = x;
    std::from_chars(digits.data(), written.ptr, rounded);
    return rounded;
}

} // namespace

// Titles go into each combo in Distributions() order. Only a kind outside these three gives an
// empty title.
QString SpreadDialog::Title(SpreadKind kind) {
    switch (kind) {
    case SpreadKind::Normal:
        return tr("Normal");
    case SpreadKind::Uniform:
        return tr("Uniform");
    case SpreadKind::Triangular:
        return tr("Triangular");
    }
    return {};
}

QString SpreadDialog::Meaning(SpreadKind kind) {
    switch (kind) {
    case SpreadKind::Normal:
        return tr("the tolerance is two standard deviations, so about 95 % of the samples lie "
                  "within it");
    case SpreadKind::Uniform:
        return tr("every value within ± the tolerance is equally likely");
    case SpreadKind::Triangular:
        return tr("within ± the tolerance, most likely at the row's value");
    }
    return {};
}

// Lays out one grid row per field below a row of headings, with the samples and seed fields under
// it. ReadSpread takes each field's value from base_.
SpreadDialog::SpreadDialog(QWidget* parent, int baseRow, const RowTexts& base)
    : QDialog(parent), base_(base) {
    setWindowTitle(tr("Spread"));
    setAccessibleName(tr("Spread"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeBaseLabel(this, baseRow));

    auto* group = new QGroupBox(tr("Tolerances around the row's values (empty: not spread)"), this);
    auto* grid = new QGridLayout(group);
    const QStringList heads{tr("Field"), tr("Value"), tr("± Tolerance"), tr("in %"),
                            tr("Distribution")};
    for (int column = 0; column < heads.size(); ++column) {
        auto* head =
            new QLabel(QStringLiteral("<b>%1</b>").arg(heads[column].toHtmlEscaped()), group);
        grid->addWidget(head, 0, column);
    }
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        // Grid row 0 holds the headings.
        const int row = int(f) + 1;
        const QString caption = chart::FieldTitle(f);
        auto* label = new QLabel(caption, group);
        auto* value = new QLabel(FromView(base[f]), group);
        value->setAccessibleDescription(caption + QStringLiteral(": ") + tr("Value"));
        FieldEditors& editors = fields_[f];
        editors.tolerance = new QLineEdit(group);
        editors.tolerance->setAccessibleName(caption + QStringLiteral(": ") + tr("Tolerance"));
        editors.tolerance->setMaximumWidth(110);
        editors.percent = new QCheckBox(tr("%"), group);
        editors.percent->setAccessibleName(caption + QStringLiteral(": ") +
                                           tr("Tolerance in percent of the value"));
        editors.distribution = new QComboBox(group);
        // Items are added in Distributions() order, so a combo's current index is an index into
        // Distributions() in ReadSpread.
        for (const ::Distribution& distribution : Distributions())
            editors.distribution->addItem(Title(distribution.kind));
        editors.distribution->setAccessibleName(caption + QStringLiteral(": ") +
                                                tr("Distribution"));
        // On Linux a combo box's accessible name is its current text ("Normal" in every row):
        // a screen reader names it by the label it is labelled by, the row's field.
        editors.distribution->setAccessibleDescription(editors.distribution->accessibleName());
        label->setBuddy(editors.distribution);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        grid->addWidget(editors.tolerance, row, 2);
        grid->addWidget(editors.percent, row, 3);
        grid->addWidget(editors.distribution, row, 4);
    }
    // Only the field-name column stretches, so the editors keep their widths.
    grid->setColumnStretch(0, 1);
    layout->addWidget(group);

    QStringList meanings;
    for (const ::Distribution& distribution : Distributions())
        meanings << tr("%1: %2.").arg(Title(distribution.kind), Meaning(distribution.kind));
    auto* meaning = new QLabel(meanings.join(QLatin1Char(' ')), this);
    meaning->setWordWrap(true);
    meaning->setAccessibleDescription(tr("Distributions"));
    layout->addWidget(meaning);

    auto* form = new QFormLayout;
    samples_ = new QLineEdit(QString::number(kDefaultSamples), this);
    samples_->setAccessibleName(tr("Samples"));
    seed_ = new QLineEdit(QString::number(kDefaultSeed), this);
    seed_->setAccessibleName(tr("Seed"));
    form->addRow(tr("&Samples:"), samples_);
    form->addRow(tr("S&eed:"), seed_);
    layout->addLayout(form);
    // problem() reads this label, and gives an empty text while the label is hidden.
    problem_ = MakeProblemLabel(this);
    layout->addWidget(problem_);
    AddButtons(this, layout);
}

// No dialog opens while a study is running.
std::unique_ptr<SpreadDialog> SpreadDialog::Open(const StudyContext& context) {
    return context.running
               ? nullptr
               : std::make_unique<SpreadDialog>(context.parent, context.row, context.base);
}

StudyStart SpreadDialog::Start(const StudyContext& context) const {
    // Captures request_ as accept left it, so this is only useful after the dialog was accepted.
    return [request = request_, row = context.row](StudyController& controller) {
        controller.StartSpread(request, row);
    };
}

QString SpreadDialog::problem() const {
    return problem_->isHidden() ? QString() : problem_->text();
}

// Returns a problem text, or an empty text on success. An empty tolerance means the field is not
// spread: nothing is appended. Otherwise at most one Spread is appended.
QString SpreadDialog::ReadSpread(std::size_t field, std::vector<Spread>& spreads) const {
    const FieldEditors& editors = fields_[field];
    const QString typed = editors.tolerance->text().trimmed();
    if (typed.isEmpty())
        return {};
    const QString caption = chart::FieldName(field);
    double tolerance = 0;
    try {
        tolerance = double(ParseStudyNumber(ToU16(typed), NumberPart::Value));
    } catch (const StudyUsageError&) {
        return tr("%1: the tolerance \u201c%2\u201d is not a number.").arg(caption, typed);
    }
    // The negated test also refuses NaN.
    if (!(tolerance > 0) || !std::isfinite(tolerance))
        return tr("%1: the tolerance is not above zero.").arg(caption);
    double value = 0;
    try {
        // Anything ReadField throws is taken as an unreadable value.
        value = ReadField(base_[field]);
    } catch (...) {
        return tr("%1: the row's value \u201c%2\u201d is not a number.")
            .arg(caption, FromView(base_[field]));
    }
    if (editors.percent->isChecked()) {
        // The percentage is of the value's magnitude. For 4,4 at 5 %, the tolerance is 0,22, and a
        // negative value gives a positive tolerance too.
        tolerance = std::fabs(value) * tolerance / 100;
        if (!(tolerance > 0))
            return tr("%1: a percentage of the value 0 spreads nothing; give the tolerance as an "
                      "amount.")
                .arg(caption);
    }
    const ::Distribution& distribution =
        Distributions()[std::size_t(std::max(editors.distribution->currentIndex(), 0))];
    std::array<double, 3> parameters = distribution.fromTolerance(value, tolerance);
    // Only the distribution's own parameters are rounded to typed form; any unused slots are left
    // as fromTolerance gave them.
    for (std::size_t k = 0; k < distribution.ParameterCount(); ++k)
        parameters[k] = Typed(parameters[k]);
    const Spread spread{field, distribution.kind, parameters};
    // Only a tolerance too large or too small for the value's double is left to refuse.
    if (!SpreadFault(spread).empty())
        return tr("%1: the tolerance does not fit the value %2.")
            .arg(caption, FromView(base_[field]));
    spreads.push_back(spread);
    return {};
}

// Fields are read in order, and the first problem stops the reading and focuses that field's
// tolerance. Samples come next, then the seed. request_ is set only when all three have been read,
// so a refused accept leaves the earlier request_ as it was.
void SpreadDialog::accept() {
    SpreadRequest request;
    std::vector<Spread> spreads;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        if (const QString problem = ReadSpread(f, spreads); !problem.isEmpty()) {
            ShowProblem(problem_, problem);
            fields_[f].tolerance->setFocus();
            return;
        }
    }
    if (spreads.empty()) {
        ShowProblem(problem_, tr("Give at least one field a tolerance."));
        return;
    }
    request.plan = MakeSpreadPlan(std::move(spreads)); // each field once: it cannot refuse them
    const QString samples = samples_->text().trimmed();
    try {
        // When the parse throws, an all-digit text other than "0" becomes one past the window's
        // limit, and anything else becomes 0. The three checks below then choose the message:
        // "99999999999999999999" is too many, "0" is out of range, and "abc" is no whole number.
        request.samples = ParseSampleCount(ToU16(samples));
    } catch (const StudyUsageError&) {
        // Digits past what the batch tool draws: more than the window draws too.
        request.samples =
            WholeNumber(samples) && samples != QStringLiteral("0") ? kMaxWindowSamples + 1 : 0;
    }
    // Also catches a parsed count that the batch tool accepts but the window does not.
    if (request.samples > kMaxWindowSamples) {
        // A whole number, only too large for the window.
        ShowProblem(problem_, tr("Samples: %1 is more than the window draws (at most %2; "
                                 "vektrano-batch draws more).")
                                  .arg(samples)
                                  .arg(kMaxWindowSamples));
        samples_->setFocus();
        return;
    }
    // 0 with a digits-only text can only be "0".
    if (request.samples == 0 && WholeNumber(samples)) {
        ShowProblem(problem_, tr("Samples: %1 is out of range: the window draws 1 to %2 samples.")
                                  .arg(samples)
                                  .arg(kMaxWindowSamples));
        samples_->setFocus();
        return;
    }
    if (request.samples == 0) {
        ShowProblem(problem_, tr("Samples: \u201c%1\u201d is not a whole number from 1 to %2 "
                                 "(vektrano-batch draws more).")
                                  .arg(samples_->text())
                                  .arg(kMaxWindowSamples));
        samples_->setFocus();
        return;
    }
    try {
        // A digits-only seed that fails to parse is out of range; any other text is no whole
        // number. Both messages give the range 0 to the largest std::uint64_t.
        request.seed = ParseSeed(ToU16(seed_->text().trimmed()));
    } catch (const StudyUsageError&) {
        const QString seed = seed_->text().trimmed();
        ShowProblem(problem_, (WholeNumber(seed)
                                   ? tr("Seed: %1 is out of range: a seed is a whole number "
                                        "from 0 to %2.")
                                   : tr("Seed: \u201c%1\u201d is not a whole number from 0 to %2."))
                                  .arg(seed_->text())
                                  .arg(std::numeric_limits<std::uint64_t>::max()));
        seed_->setFocus();
        return;
    }
    request_ = std::move(request);
    QDialog::accept();
}
