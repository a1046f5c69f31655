// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

// Asks through Qt's file dialogs and message boxes which file to use and what to do, returning an
// empty path when the dialog is cancelled. The open dialogs start in the directory of the table or
// measurement path given. Saving proposes the current path or a default name, and the chart dialog
// adds a suffix matching the chosen filter. The unsaved-changes box maps its buttons onto
// Document::Unsaved, and the separator question gives true only when its read button was clicked.
QString FileDialogs::OpenPath(QWidget* parent, const QString& current) {
    return QFileDialog::getOpenFileName(parent, tr("Open table"), QFileInfo(current).path(),
                                        tr("Tab-separated tables (*.tsv *.txt);;All files (*)"));
}

QString FileDialogs::SavePath(QWidget* parent, const QString& current) {
    // A known path is offered whole, so the dialog opens in its directory with its name already
    // filled in.
    return QFileDialog::getSaveFileName(parent, tr("Save table"),
                                        current.isEmpty() ? tr("launches.tsv") : current,
                                        tr("Tab-separated tables (*.tsv);;All files (*)"));
}

QString FileDialogs::ExportPath(QWidget* parent) {
    // Exporting always proposes results.tsv, whatever the table's path.
    return QFileDialog::getSaveFileName(parent, tr("Export results"), tr("results.tsv"),
                                        tr("Tab-separated tables (*.tsv);;All files (*)"));
}

QString FileDialogs::ChartPath(QWidget* parent) {
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(parent, tr("Save chart"), tr("chart.png"),
                                     tr("PNG picture (*.png);;SVG drawing (*.svg)"), &filter);
    // The suffix is added only when the typed name has none: "plot" with the SVG filter becomes
    // "plot.svg", while "plot.jpg" is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg")
                                                       : QStringLiteral(".png");
    return path;
}

QString FileDialogs::MeasurementPath(QWidget* parent, const QString& from) {
    return QFileDialog::getOpenFileName(parent, tr("Load measurement"), QFileInfo(from).path(),
                                        tr("Measured flights (*.csv *.tsv *.txt);;All files (*)"));
}

Document::Unsaved FileDialogs::AskUnsaved(QWidget* parent) {
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        parent, tr("Vektrano Studie"), tr("The table has unsaved changes. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Cancel, Escape or closing the box all give Cancel.
    return answer == QMessageBox::Save      ? Document::Unsaved::Save
           : answer == QMessageBox::Discard ? Document::Unsaved::Discard
                                            : Document::Unsaved::Cancel;
}

bool FileDialogs::AskConvert(QWidget* parent, const Document::Opening& opening) {
    const QChar other = opening.other, current = opening.current;
    QMessageBox ask(QMessageBox::Question, tr("Vektrano Studie"),
                    tr("The numbers in %1 are written with \u201c%2\u201d as the decimal "
                       "separator; this window reads \u201c%3\u201d, as the language setting "
                       "has it.")
                        .arg(QFileInfo(opening.path).fileName(), other, current),
                    QMessageBox::NoButton, parent);
    // The object name lets the box be found by name while it is open.
    ask.setObjectName(QStringLiteral("otherSeparatorBox"));
    ask.setInformativeText(tr("Read them with \u201c%1\u201d? They are then shown and saved "
                              "with \u201c%2\u201d.")
                               .arg(other, current));
    QPushButton* read =
        ask.addButton(tr("Read with \u201c%1\u201d").arg(other), QMessageBox::AcceptRole);
    // This button has no effect of its own: anything but the read button opens the file
    // unconverted.
    ask.addButton(tr("Open as it is"), QMessageBox::RejectRole);
    ask.setDefaultButton(read);
    ask.exec();
    // Closing the box without a button leaves clickedButton other than read, so the numbers are
    // taken as they are.
    return ask.clickedButton() == read;
}
