#pragma once

#include "editor/controls/PaintCache.h"
#include "editor/controls/Press.h"
#include "model/Palette.h"

#include <QWidget>

#include <functional>

class SwatchStripes;

// One palette of the Color tab: its colours as equal stripes (22 points high,
// rounded) above a row with its name, as wide as the cell and 45 points high.
// Clicking the stripes runs `action` (they shrink while held: Press). While
// the pointer is over the swatch its border brightens, and a palette of the
// user's own (with `onEdit`) shows a pencil and a trash icon at the right of
// the name row that run `onEdit` and `onDelete`. A selected swatch has a
// bright 1.5-point border and its name in full white.
//
// For assistive technology the stripes are the swatch: a button named
// "<name> palette", selected while selected, with the press action and the
// custom actions "Edit" and "Delete" when those actions are given.
//
// Built once per grid cell; the setters change it in place. The palette's
// group is not used.
class PaletteSwatch final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripesHeight = 22;
    static constexpr int spacing = 5;
    static constexpr int nameRowHeight = 18;
    static constexpr int fixedHeight = stripesHeight + spacing + nameRowHeight;
    static constexpr qreal radius = 6;
    static constexpr int iconSide = 18;

    // A built-in palette: no edit or delete.
    PaletteSwatch(Palette palette, bool selected, std::function<void()> action, QWidget* parent = nullptr);
    // A palette of the user's own; an empty function is an absent action.
    PaletteSwatch(Palette palette, bool selected, std::function<void()> onEdit, std::function<void()> onDelete,
                  std::function<void()> action, QWidget* parent = nullptr);

    const Palette& palette() const { return palette_; }
    bool isSelected() const { return selected_; }
    bool isHovered() const { return hover_; }
    bool canEdit() const { return bool(onEdit_); }
    bool canDelete() const { return bool(onDelete_); }
    // The pencil and trash are shown (hovered and editable).
    bool showsIcons() const { return hover_ && bool(onEdit_); }
    // Where the pencil and the trash are, in this widget's coordinates.
    QRectF editIconRect() const;
    QRectF deleteIconRect() const;
    SwatchStripes* stripes() const { return stripes_; }

    void setPalette(const Palette& palette);
    void setSelected(bool selected);
    void setAction(std::function<void()> action);
    void setOnEdit(std::function<void()> onEdit);
    void setOnDelete(std::function<void()> onDelete);

    QSize sizeHint() const override { return {96, fixedHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SwatchStripes;
    void setHover(bool hover);
    void runEdit();
    void runDelete();
    void updateAccessibleName();

    Palette palette_;
    bool selected_;
    std::function<void()> onEdit_;
    std::function<void()> onDelete_;
    bool hover_ = false;
    // The icon a press went down on: 0 none, 1 pencil, 2 trash.
    int pressedIcon_ = 0;
    SwatchStripes* stripes_;
};

// The stripes button of a PaletteSwatch (Press style, rounded hit shape).
class SwatchStripes final : public Press {
    Q_OBJECT
public:
    explicit SwatchStripes(PaletteSwatch* swatch);

    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    bool hitTest(const QPointF& position) const override;
    qreal focusRadius() const override { return PaletteSwatch::radius; }

private:
    void paintStripes(QPainter& painter, const QRectF& rect);

    PaletteSwatch* swatch_;
    PaintCache cache_;
};
