// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the study window suites: the comma as separator for every test, waiting for a
// table's runs to end while the event loop turns, and answering the boxes a test makes.
#pragma once

#include "numtext/numtext.h"
#include "studywin/launchtable.h"
#include "studywin/spreaddialog.h"
#include "studywin/studywindow.h"
#include "studywin/u16.h"
#include "tests/support/separator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class StudyTest : public CommaSeparatorTest {};

// True when every row is computed within the time.
// A run at the step bound takes half a second optimised, and a minute or more under the
// sanitizers without optimisation.
inline constexpr int kStepBoundWait = 300000;

inline bool WaitUntilComputed(const LaunchTableModel& model, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (model.ComputingCount() > 0 && timer.elapsed() < milliseconds)
        QTest::qWait(5);
    QCoreApplication::processEvents();
    return model.ComputingCount() == 0;
}

// Answers every message box while it is alive, keeping what each said.
class BoxAnswerer {
  public:
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said_ << box->text();
                box->close();
            }
        });
        timer_.start(20);
    }
    const QStringList& said() const { return said_; }

  private:
    QTimer timer_;
    QStringList said_;
};

// A study window shown, active and computed, closed without a question afterwards.
class OpenWindowTest : public StudyTest {
  protected:
    void SetUp() override {
        StudyTest::SetUp();
        window_ = std::make_unique<StudyWindow>();
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        ASSERT_TRUE(WaitUntilComputed(model()));
    }
    void TearDown() override {
        model().undoStack()->setClean(); // no question on closing
        window_.reset();
        StudyTest::TearDown();
    }
    LaunchTableModel& model() { return *window_->model(); }
    std::unique_ptr<StudyWindow> window_;
};

// The spread dialog's request for Edit5 normal ± 8 % around texts, with `samples` samples.
inline SpreadRequest Edit5Spread(const RowTexts& texts, const QString& samples) {
    SpreadDialog dialog(nullptr, 0, texts);
    dialog.tolerance(4)->setText(QStringLiteral("8"));
    dialog.percent(4)->setChecked(true);
    dialog.samples()->setText(samples);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.problem().toStdString();
    return dialog.request();
}

inline LaunchEntry EntryWith(std::initializer_list<std::pair<std::size_t, QString>> changes) {
    LaunchEntry entry{LaunchTableModel::DefaultTexts(), {}};
    for (const auto& [field, text] : changes)
        entry.texts.Set(field, ToU16(text));
    return entry;
}
