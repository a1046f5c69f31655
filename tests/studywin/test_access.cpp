// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the study window: through Qt's accessibility interfaces, as the
// platform's bridge reads them.

#include "chart/language.h"
#include "studywin/dialogs.h"
#include "studywin/fitdialog.h"
#include "studywin/measureddialog.h"
#include "studywin/spreaddialog.h"
#include "studywin_fixture.h"

#include <QAbstractAxis>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Checks what a screen reader gets from the study window and its dialogs by reading Qt's
// accessibility interfaces directly. Each test runs on OpenWindowTest's shown, active and computed
// window. Labels are compared with their visible text, with markup and mnemonic ampersands taken
// off. Dialog problem lines, each distribution box's label relation and description, and the chart
// view's name and description are checked against what the widgets show. Heard returns a
// placeholder text instead of failing when an object has no interface, so a missing interface
// shows up in the mismatch message.
QString Heard(QObject* object, QAccessible::Text text = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(text) : QStringLiteral("(no interface)");
}

// A label's text as it reads, its markup taken off.
QString PlainText(const QLabel& label) {
    // The document parses the label's text as HTML, so rich text such as "<b>Mass</b>" reads as
    // "Mass".
    QTextDocument document;
    document.setHtml(label.text());
    // A plain-text label keeps its raw text, because HTML parsing would treat characters like '<'
    // or '&' as markup.
    return label.textFormat() == Qt::PlainText ? label.text() : document.toPlainText();
}

void ExpectLabelsSayTheirText(QWidget& top) {
    for (QLabel* label : top.findChildren<QLabel*>()) {
        // A label with no text gives nothing to compare its name against.
        if (label->text().isEmpty())
            continue;
        QString text = PlainText(*label);
        // The ampersand is removed from both sides, so "&From:" and a name of "From:" count as
        // equal whichever form Qt reports.
        text.remove(QLatin1Char('&')); // a buddy's mnemonic
        EXPECT_EQ(Heard(label).remove(QLatin1Char('&')), text)
            << top.metaObject()->className() << ": " << text.toStdString();
    }
}

class StudyAccessTest : public OpenWindowTest {};

} // namespace

TEST_F(StudyAccessTest, LabelsAreHeardByTheirText) {
    ExpectLabelsSayTheirText(*window_);
    SeriesDialog series(window_.get(), 0);
    BestValueDialog best(window_.get(), 0);
    TargetValueDialog target(window_.get(), -1);
    SpreadDialog spread(window_.get(), 0, model().Texts(0));
    FitDialog fit(window_.get(), 0, 100);
    MeasuredDialog measured(window_.get(), QStringLiteral("log.txt"),
                            QByteArrayLiteral("t\th\n0\t0\n1\t10\n2\t15\n"));
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&series, &best, &target, &spread, &fit, &measured})
        ExpectLabelsSayTheirText(*dialog);

    // The problem a dialog shows is heard as itself, "Starting from row 1: …" as itself.
    best.from()->setText(QStringLiteral("x"));
    // "x" is not a number, so accepting fails and the dialog shows its problem instead of closing.
    best.accept();
    // This relies on the problem label being the last QLabel child that findChildren returns.
    const auto* problem = best.findChildren<QLabel*>().back();
    ASSERT_FALSE(problem->isHidden());
    EXPECT_EQ(Heard(const_cast<QLabel*>(problem)), problem->text());
    EXPECT_TRUE(problem->text().contains(QStringLiteral("\u201cx\u201d")));
    EXPECT_EQ(Heard(const_cast<QLabel*>(problem), QAccessible::Description),
              QStringLiteral("Problem"));
    // The first label is the dialog's base line, which names the row the study starts from.
    const auto* base = best.findChildren<QLabel*>().front();
    EXPECT_TRUE(Heard(const_cast<QLabel*>(base)).startsWith(QStringLiteral("Starting from row 1")));
}

TEST_F(StudyAccessTest, EachDistributionIsLabelledByItsField) {
    SpreadDialog dialog(window_.get(), 0, model().Texts(0));
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        SCOPED_TRACE(f);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog.distribution(f));
        ASSERT_NE(box, nullptr);
        QStringList labels;
        // A box may have several labelling widgets; it passes if any of their names is the field's
        // title.
        for (const auto& [label, relation] : box->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        EXPECT_TRUE(labels.contains(chart::FieldTitle(f))) << labels.join(u'|').toStdString();
        EXPECT_EQ(box->text(QAccessible::Description),
                  chart::FieldTitle(f) + QStringLiteral(": Distribution"));
    }
}

TEST_F(StudyAccessTest, TheChartSaysWhatItShows) {
    QSignalSpy drawn(window_.get(), &StudyWindow::ChartRedrawn);
    model().InsertLaunches(1, {EntryWith({{3, QStringLiteral("6")}})}, QStringLiteral("row"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    window_->table()->selectAll();
    // Each wait returns on a redraw or after 100 ms, so this bounds the wait at about 20 s until
    // the description names field 3 at least twice.
    for (int i = 0;
         i < 200 &&
         Heard(window_->chartView(), QAccessible::Description).count(chart::FieldName(3)) < 2;
         ++i)
        drawn.wait(100);
    EXPECT_EQ(Heard(window_->chartView()), QStringLiteral("Chart: Height over time"));
    const QString description = Heard(window_->chartView(), QAccessible::Description);
    // Its axes with their ranges, and its curves by what tells them apart.
    const QList<QAbstractAxis*> axes = window_->chartView()->chart()->axes();
    // Index 0 is read as the across axis and index 1 as the up axis in the checks below.
    ASSERT_EQ(axes.size(), 2);
    EXPECT_TRUE(
        description.contains(QStringLiteral("across: %1 from 0 to ").arg(axes[0]->titleText())))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("up: %1 from 0 to ").arg(axes[1]->titleText())))
        << description.toStdString();
    EXPECT_TRUE(description.contains(chart::FieldName(3) + QStringLiteral(" = 6")))
        << description.toStdString();

    // The mode change must trigger a redraw within 5 s before the new chart name can be read.
    window_->SetChartMode(StudyWindow::ChartMode::Speed);
    ASSERT_TRUE(drawn.wait(5000));
    EXPECT_EQ(Heard(window_->chartView()), QStringLiteral("Chart: Speed over time"));
}
