// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's study thread: Cancel stops it and says so once it has returned, closing the window
// (Quit too) stops and joins it, whatever the study.

#include "studywin/studyrunner.h"
#include "studywin/studywindow.h"
#include "studywin_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <sys/types.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A study that never ends by itself: it waits for its stop token (a minute at most, so a window
// that never asks fails the test instead of hanging it), then, where told to, for a release.
class EndlessStudy {
  public:
    explicit EndlessStudy(bool holdAfterStop = false) : held_(holdAfterStop) {}

    StudyRunner::Work Work() {
        return [this](std::stop_token stop) {
            thread_ = gettid();
            started_ = true;
            // Registered before the lock is taken: a stop requested already runs the callback
            // here at once, and it takes the lock itself.
            const std::stop_callback wake(stop, [this] {
                std::lock_guard guard(mutex_);
                changed_.notify_all();
            });
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, 60s, [&] { return stop.stop_requested(); });
            stopped_ = stop.stop_requested();
            changed_.wait_for(lock, 60s, [&] { return !held_; });
            returned_ = true;
            return StudyRunner::Delivery([this] { delivered_ = true; });
        };
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    bool Started() const { return started_; }
    bool Stopped() const { return stopped_; }
    bool Returned() const { return returned_; }
    bool Delivered() const { return delivered_; }
    // The study's thread is gone from the process.
    bool ThreadEnded() const {
        return thread_ != 0 &&
               !QDir(QStringLiteral("/proc/self/task")).exists(QString::number(thread_));
    }
    bool WaitStarted() {
        QElapsedTimer timer;
        timer.start();
        while (!started_ && timer.elapsed() < 10000)
            QTest::qWait(1);
        return started_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_;
    std::atomic<pid_t> thread_{0};
    std::atomic<bool> started_{false}, stopped_{false}, returned_{false};
    bool delivered_ = false; // on the test's thread
};

// How many threads the process has besides Qt's pools: a study's threads are std::threads, which
// carry the name of the thread that made them, the main thread's; Qt names its pools' threads
// "Thread (pooled)", and they stay a while when idle.
int ThreadCount() {
    const auto name = [](const QString& task) {
        QFile comm(task + QStringLiteral("/comm"));
        return comm.open(QIODevice::ReadOnly) ? comm.readAll() : QByteArray();
    };
    const QDir tasks(QStringLiteral("/proc/self/task"));
    const QByteArray main = name(tasks.filePath(QString::number(getpid())));
    int count = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        count += name(tasks.filePath(task)) == main ? 1 : 0;
    return count;
}

TEST(StudyRunnerTest, ShutdownStopsAndJoinsTheStudyAndDeliversNothing) {
    EndlessStudy study;
    {
        StudyRunner runner;
        QSignalSpy finished(&runner, &StudyRunner::Finished);
        ASSERT_TRUE(runner.Start(study.Work()));
        EXPECT_FALSE(runner.Start(EndlessStudy().Work())) << "one study at a time";
        ASSERT_TRUE(study.WaitStarted());
        runner.Shutdown();
        EXPECT_TRUE(study.Stopped());
        EXPECT_TRUE(study.ThreadEnded());
        EXPECT_FALSE(runner.Running());
        QCoreApplication::processEvents();
        EXPECT_FALSE(study.Delivered());
        EXPECT_EQ(finished.count(), 0);
    }
    // The destructor shuts down as well.
    EndlessStudy left;
    {
        StudyRunner runner;
        ASSERT_TRUE(runner.Start(left.Work()));
        ASSERT_TRUE(left.WaitStarted());
    }
    EXPECT_TRUE(left.Stopped());
    EXPECT_TRUE(left.ThreadEnded());
}

TEST(StudyRunnerTest, CancelStopsTheStudyAndFinishesOnceItHasReturned) {
    StudyRunner runner;
    QSignalSpy finished(&runner, &StudyRunner::Finished);
    EndlessStudy study(true);
    ASSERT_TRUE(runner.Start(study.Work()));
    ASSERT_TRUE(study.WaitStarted());
    runner.Cancel();
    EXPECT_TRUE(runner.Running()) << "still holds its thread";
    EXPECT_TRUE(runner.Cancelling());
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 0);
    study.Release();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(study.Stopped());
    EXPECT_TRUE(study.Delivered());
    EXPECT_TRUE(study.ThreadEnded());
    EXPECT_FALSE(runner.Running());

    // The next study starts afresh: not stopped, and not said to be cancelled.
    bool stoppedAtOnce = true;
    ASSERT_TRUE(runner.Start([&stoppedAtOnce](const std::stop_token& stop) {
        stoppedAtOnce = stop.stop_requested();
        return StudyRunner::Delivery();
    }));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(stoppedAtOnce);
    EXPECT_FALSE(finished.at(1).at(0).toBool());
}

class StudyThreadTest : public OpenWindowTest {
  protected:
    QPushButton* Cancel() {
        return window_->findChild<QPushButton*>(QStringLiteral("cancelStudy"));
    }
};

// Cancel asks the study to stop; the bar and the button stay until it has returned, and only then
// does the status bar say it was cancelled.
TEST_F(StudyThreadTest, CancelSaysCancelledOnceTheStudyHasStopped) {
    EndlessStudy study(true);
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    ASSERT_TRUE(window_->studies()->Start(study.Work()));
    ASSERT_TRUE(study.WaitStarted());
    ASSERT_TRUE(Cancel()->isVisible());
    QTest::mouseClick(Cancel(), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(study.Stopped());
    EXPECT_TRUE(window_->StudyRunning());
    EXPECT_TRUE(Cancel()->isVisible());
    EXPECT_FALSE(Cancel()->isEnabled());
    EXPECT_NE(window_->statusBar()->currentMessage(), QStringLiteral("Search cancelled"));
    study.Release();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(window_->statusBar()->currentMessage(), QStringLiteral("Search cancelled"));
    EXPECT_FALSE(window_->StudyRunning());
    EXPECT_FALSE(Cancel()->isVisible());
    EXPECT_TRUE(Cancel()->isEnabled());
    EXPECT_TRUE(study.ThreadEnded());
}

// Quit (and any close) stops the study and waits for its thread before the window is gone.
TEST_F(StudyThreadTest, QuitStopsAndJoinsAStudyThatNeverEnds) {
    EndlessStudy study;
    ASSERT_TRUE(window_->studies()->Start(study.Work()));
    ASSERT_TRUE(study.WaitStarted());
    window_->action(QStringLiteral("actionQuit"))->trigger();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(study.Stopped());
    EXPECT_TRUE(study.Returned());
    EXPECT_TRUE(study.ThreadEnded());
    EXPECT_FALSE(window_->StudyRunning());
}

// A real study with many threads: closing the window leaves none of them.
TEST_F(StudyThreadTest, ClosingDuringASpreadLeavesNoThreadOfIt) {
    const SpreadRequest request = Edit5Spread(model().Texts(0), QStringLiteral("100000"));
    auto* progress = window_->findChild<QProgressBar*>(QStringLiteral("studyProgress"));
    ASSERT_NE(progress, nullptr);
    const int before = ThreadCount();
    window_->StartSpread(request);
    ASSERT_TRUE(window_->StudyRunning());
    QElapsedTimer timer;
    timer.start();
    while (progress->value() <= 0 && timer.elapsed() < 60000)
        QTest::qWait(5);
    ASSERT_GT(progress->value(), 0);
    ASSERT_GT(ThreadCount(), before);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->StudyRunning());
    EXPECT_LE(ThreadCount(), before);
    EXPECT_LT(progress->value(), 100000) << "the samples ran to their end";
}

} // namespace
