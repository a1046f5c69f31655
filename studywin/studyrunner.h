// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one study at a time, without widgets: it runs on a thread of its own until it
// returns or its stop token is asked, hands what it found to the owner's thread, and is stopped
// and joined when the owner shuts it down, so no study outlives the window or keeps a core busy
// after Quit.
#pragma once

#include <QObject>

#include <functional>
#include <stop_token>
#include <thread>

class StudyRunner : public QObject {
    Q_OBJECT

  public:
    // Runs on the owner's thread once the study has returned.
    using Delivery = std::function<void()>;
    // The study itself, on its own thread: it returns when done or soon after stop is requested.
    using Work = std::function<Delivery(std::stop_token stop)>;

    explicit StudyRunner(QObject* parent = nullptr) : QObject(parent) {}
    // Shuts down.
    ~StudyRunner() override;
    StudyRunner(const StudyRunner&) = delete;
    StudyRunner& operator=(const StudyRunner&) = delete;

    // Starts work; false, and nothing started, while another study runs.
    bool Start(Work work);
    // From Start until the delivery: a cancelled study runs until it has returned.
    bool Running() const { return running_; }
    bool Cancelling() const { return running_ && cancelled_; }
    // Asks the study to stop; Finished follows once it has returned.
    void Cancel();
    // Asks the study to stop and waits for its thread to end; nothing is delivered afterwards.
    void Shutdown();

  Q_SIGNALS:
    void Started();
    // After the delivery; cancelled when Cancel came first.
    void Finished(bool cancelled);

  private:
    void Deliver(unsigned long long study, const Delivery& delivery);

    std::jthread thread_;
    bool running_ = false;
    bool cancelled_ = false;
    unsigned long long study_ = 0; // counts the studies started: a late delivery is dropped
};
