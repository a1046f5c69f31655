// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The top-level form: a window at its designed outer position and size whose controls keep their
// places when it grows and scroll together when it is smaller than they need.
#pragma once

#include <QRect>
#include <QScrollArea>

class TForm : public QScrollArea {
    Q_OBJECT
  public:
    explicit TForm(QWidget* parent = nullptr);

    // The widget that holds the controls: uic's setupUi builds the layout into it.
    QWidget* ClientArea() const { return client_; }
    // The largest right and bottom edge over the visible controls: what the window scrolls over.
    QSize ContentExtent() const;
    // The outer bounds, frame included, that the form opens with.
    QRect DesignedBounds() const { return designed_; }

    // Adapts the layout, once, to a screen of another density than the design's: the window
    // font grows with the density, and when the height of "0" in it differs from the designed
    // text height every control's edges and the own fonts of controls grow in that ratio.
    void AdaptToDensity(int pixelsPerInch);

    // Gives the focus to the first control in tab order that can take it.
    void SelectFirst();

  protected:
    // Completes loading after setupUi(ClientArea()): takes over the layout's caption, turns its
    // point-sized fonts into pixel heights with a fallback family, re-measures the labels, adapts
    // to the screen density and places the window.
    void FinishLoading();

    // Scrolls a control reached with the keyboard wholly into view, not just its caret.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Watch(QObject* child);
    void UpdateExtent();
    void ApplyFrameMargins();
    int DesignProperty(const char* name, int fallback) const;

    QWidget* client_;
    QRect designed_;
    bool densityAdapted_ = false;
    bool outerSizeApplied_ = false;
};

// Rounds a * b / c to the nearest integer, halves away from zero; c must not be 0.
int MulDiv(int a, int b, int c);
