// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/help.h"

#include <QDialog>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

// The %1 is filled with the build's VEKTRANO_VERSION as a literal string, so the translated text
// keeps one placeholder.
QString StudyHelp::AboutText() {
    return tr("<p><b>Vektrano Studie %1</b></p>"
              "<p>Vektrano Studie compares launches of the Vektrano calculator side by side, runs "
              "series, best and target values, and charts their flights. Its tables are the ones "
              "vektrano-batch reads.</p>"
              "<p>Free software under the GNU General Public License, version 3 or any later "
              "version (GPL-3.0-or-later). It comes with no warranty.</p>")
        .arg(QStringLiteral(VEKTRANO_VERSION));
}

// The page is three translated texts joined, each translated on its own; the last is the same text
// MeasurementHelpText returns, so the measured-flight and fit help cannot differ between the two.
QString StudyHelp::HelpText() {
    return tr("<h3>The table</h3>"
              "<p>Each row is one launch: type its ten fields and the results follow. A row that "
              "fails is marked red; its error shows in the tooltip of every cell and in the "
              "status bar. The chart shows the flights of the selected rows.</p>"
              "<h3>Series</h3>"
              "<p>Adds a row for every value of one field from From to To by Step, or for every "
              "pair of values of two fields. The other fields keep the values of the current row. "
              "The chart then shows the chosen result over the varied field.</p>"
              "<h3>Best value</h3>"
              "<p>Searches the range From to To of one field for the value that makes a result "
              "largest or smallest, the other fields kept as in the current row, and adds the "
              "row it finds, marked with a star.</p>"
              "<h3>Target value</h3>"
              "<p>Searches the range From to To of one field for the value at which a result "
              "reaches the target, the other fields kept as in the current row, and adds that "
              "row, marked with a star.</p>"
              "<p>A search runs in the background: the bar below the table shows it, and Cancel "
              "stops it.</p>") +
           tr("<h3>Spread</h3>"
              "<p>Draws samples of the current row with chosen fields spread around their values "
              "by a tolerance, as an amount or a percentage, normal (the tolerance as two "
              "standard deviations), uniform or triangular, and runs each. The panel below shows "
              "the summary of every result over the samples, failed samples counted, and the "
              "histogram of one result; the flight chart shows the median and the P5–P95 band of "
              "the samples' flights. Export samples writes them as vektrano-batch --spread "
              "--inputs does.</p>") +
           MeasurementHelpText();
}

// Public so the measured-flight and fit help can be shown apart from the full page.
QString StudyHelp::MeasurementHelpText() {
    return tr("<h3>Measured flight</h3>"
              "<p>Study \u25b8 Load measurement reads a flight's times and heights, as an "
              "altimeter exports them or typed by hand: two columns separated by tabs, semicolons "
              "or commas, with a header naming time and height and their units (s or ms, m or ft) "
              "or without one (s and m). The launch, the last point before the height first rises, "
              "is put at the model's launch. The points are drawn over the height chart.</p>"
              "<h3>Fit</h3>"
              "<p>Searches one or two fields, each in its range From to To, for the values whose "
              "heights at the measured times come nearest the measured heights (least squares), "
              "the other fields kept as in the current row. The row found is added, marked with a "
              "star; the panel under the chart shows each value with its 95% interval, how far "
              "the points lie from the model, and those differences over time. A value on the end "
              "of its range is no fit: widen the range.</p>");
}

// A modal message box: it returns only when the user closes it.
void StudyHelp::About(QWidget* parent) {
    QMessageBox::about(parent, tr("About Vektrano Studie"), AboutText());
}

// help is a QPointer, so it becomes null once the dialog is destroyed, for example with its
// parent, and the next call builds a new one; otherwise the existing dialog is reused as it was
// left.
void StudyHelp::Show(QWidget* parent, QPointer<QDialog>& help) {
    if (!help) {
        help = new QDialog(parent);
        help->setObjectName(QStringLiteral("helpDialog"));
        help->setWindowTitle(tr("Help on the studies"));
        auto* layout = new QVBoxLayout(help);
        auto* text = new QTextBrowser(help);
        text->setAccessibleName(tr("Help"));
        // The page is rendered once, when the dialog is built; a reused dialog keeps the text it
        // was built with.
        text->setHtml(HelpText());
        layout->addWidget(text);
        help->resize(560, 520);
    }
    // Showing, raising and activating together bring an existing dialog that was hidden or behind
    // other windows to the front with focus.
    help->show();
    help->raise();
    help->activateWindow();
}
