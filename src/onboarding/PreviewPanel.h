#pragma once

#include "model/Look.h"
#include "editor/controls/AccessibleControl.h"
#include "ui/AnimatedValue.h"

#include <QWidget>

class HandleDemo;
class LivePreview;

// The small dark chip over the preview that names the starter look shown.
// A new name cross-fades in.
class CaptionChip final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr qreal chipHeight = 22;

    explicit CaptionChip(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text, bool animated);
    // The chip's opacity as a whole (it fades with the step).
    void setOpacity(qreal opacity);
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString fadingText_;
    AnimatedValue crossFade_{1};
    qreal opacity_ = 1;
};

// The first-run window's left half: the live preview of the working look
// (editor source, 60 frames a second), the handle demonstration over it on
// step 1 and the caption chip on step 0, each fading with the step.
class PreviewPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 440;
    static constexpr int previewFps = 60;

    explicit PreviewPanel(QWidget* parent = nullptr);

    // None where no OpenGL context can be made (an ink panel stands in).
    LivePreview* preview() const { return preview_; }
    HandleDemo* demo() const { return demo_; }
    CaptionChip* caption() const { return caption_; }

    void setFrozen(bool frozen);
    bool isFrozen() const { return frozen_; }
    // Which layers show: the demonstration on step 1, the chip on step 0.
    void setStep(int step, bool animated);
    void setCaption(const QString& text, bool animated);
    void setEdge(Edge edge);
    void setStill(bool still);

    qreal demoOpacity() const { return demoOpacity_.value(); }
    qreal captionOpacity() const { return captionOpacity_.value(); }

Q_SIGNALS:
    // The preview painted its first rendered frame.
    void firstFramePainted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void applyOpacities();

    LivePreview* preview_ = nullptr;
    HandleDemo* demo_;
    CaptionChip* caption_;
    bool frozen_ = false;
    bool painted_ = false;
    AnimatedValue demoOpacity_{0};
    AnimatedValue captionOpacity_{1};
};
