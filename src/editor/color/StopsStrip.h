#pragma once

#include "editor/controls/PaintCache.h"
#include "editor/controls/Press.h"
#include "model/Look.h"

#include <QWidget>

#include <vector>

class ColorActions;

// One colour of the palette being edited: a 28-point rounded square of the
// colour with a thin faint border, or a bright 2-point one while selected
// (Press style). To assistive technology "Colour <n>, hex RRGGBB".
class StopChip final : public Press {
    Q_OBJECT
public:
    static constexpr int side = 28;
    static constexpr qreal radius = 7;

    explicit StopChip(QWidget* parent = nullptr);

    Rgb colour() const { return colour_; }
    bool isSelected() const { return selected_; }
    // Position in the strip (from 0), colour and selection.
    void set(int index, Rgb colour, bool selected);

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    qreal focusRadius() const override { return radius; }

private:
    int index_ = -1;
    Rgb colour_ = 0;
    bool selected_ = false;
    PaintCache cache_;
};

// "Add a colour" and "Remove the last colour": a symbol on a faint 28-point
// rounded square, with the same text as tip and accessible name.
class StopIconButton final : public Press {
    Q_OBJECT
public:
    StopIconButton(QString symbol, QString text, std::function<void()> action, QWidget* parent = nullptr);

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    qreal focusRadius() const override { return 6; }

private:
    QString symbol_;
    PaintCache cache_;
};

// The palette editor's row of stops: a chip per colour, then "Add a colour"
// below five colours and "Remove the last colour" from three on, 6 points
// apart and flush left, 28 points high. Chips are kept and reused as the
// count changes. A hand-edited palette with more colours than fit shows
// narrower chips rather than running past the edge.
class StopsStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 6;

    explicit StopsStrip(ColorActions& actions, QWidget* parent = nullptr);

    // Follows the shown stops and the selected stop.
    void sync();

    int chipCount() const { return count_; }
    StopChip* chip(int index) const;
    StopIconButton* addButton() const { return add_; }
    StopIconButton* removeButton() const { return remove_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ColorActions& actions_;
    std::vector<StopChip*> chips_;
    int count_ = 0;
    StopIconButton* add_;
    StopIconButton* remove_;
};
