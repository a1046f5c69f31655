// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/studyrunner.h"

#include <QMetaObject>

#include <utility>

StudyRunner::~StudyRunner() {
    Shutdown();
}

bool StudyRunner::Start(Work work) {
    if (running_)
        return false;
    if (thread_.joinable())
        thread_.join(); // a study shut down, or one whose delivery was dropped
    running_ = true;
    cancelled_ = false;
    const unsigned long long study = ++study_;
    thread_ = std::jthread([this, study, work = std::move(work)](std::stop_token stop) {
        Delivery delivery = work(std::move(stop));
        // Dropped by Qt when the runner is gone; it is not before this thread is joined.
        QMetaObject::invokeMethod(
            this, [this, study, delivery = std::move(delivery)] { Deliver(study, delivery); },
            Qt::QueuedConnection);
    });
    Q_EMIT Started();
    return true;
}

void StudyRunner::Cancel() {
    if (!running_ || cancelled_)
        return;
    cancelled_ = true;
    thread_.request_stop();
}

void StudyRunner::Shutdown() {
    ++study_; // what is still queued is not delivered
    running_ = false;
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void StudyRunner::Deliver(unsigned long long study, const Delivery& delivery) {
    if (study != study_ || !running_)
        return;
    // The thread has only its return left.
    thread_.join();
    running_ = false;
    if (delivery)
        delivery();
    Q_EMIT Finished(std::exchange(cancelled_, false));
}
