#pragma once

#include "model/Look.h"
#include "shell/EdgeState.h"
#include "ui/AnimatedValue.h"
#include "ui/PressButton.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QuickTip;
class Store;

// One row of the quick column: a round icon button whose hover look follows
// the edge state's hovered row (the controller tracks the pointer), with a
// tip beside the column that names what it does.
class QuickButton final : public PressButton {
    Q_OBJECT
public:
    static constexpr int side = 34;

    // `tipParent` holds the tip, which reaches beyond the column.
    QuickButton(int index, QWidget* tipParent, QWidget* parent = nullptr);

    int index() const { return index_; }
    QString symbol() const { return symbol_; }
    QString label() const { return label_; }
    void setSymbol(const QString& symbol);
    void setLabel(const QString& label);

    // Whether the pointer is on this row (eased over 0.15 s).
    void setRowHovered(bool hovered, bool animated);
    bool isRowHovered() const { return rowHovered_; }
    // The opacity of the whole column, applied on top of the button's own.
    void setColumnOpacity(qreal opacity);
    // Which side of the column the tip goes to: right of it on the left edge.
    void setEdge(Edge edge);

    QuickTip* tip() const { return tip_; }
    // The icon's opacity and the disc's right now.
    qreal iconOpacity() const;
    qreal discOpacity() const;

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    bool hitTest(const QPointF& position) const override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void placeTip();

    int index_;
    QString symbol_;
    QString label_;
    bool rowHovered_ = false;
    qreal columnOpacity_ = 1;
    AnimatedValue hover_{0};
    QuickTip* tip_;
    Edge edge_ = Edge::left;
};

// The hover tip of a quick button: its label on a small dark capsule with a
// soft shadow, sliding in from the handle's side as it fades in. Never takes
// the pointer.
class QuickTip final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal height = 26;
    static constexpr qreal padding = 10;
    static constexpr qreal slide = 4;
    // How far the tip's near side sits from the button's, towards the
    // screen's middle.
    static constexpr qreal offset = 50;

    explicit QuickTip(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // Where the capsule rests (parent coordinates) and which way it slides.
    void setResting(const QRectF& capsule, Edge edge);
    void setPresent(bool present, bool animated);
    bool isPresent() const { return present_; }
    qreal presence() const { return presence_.value(); }
    // The capsule as drawn right now (parent coordinates).
    QRectF capsule() const;
    QSizeF capsuleSize() const;

Q_SIGNALS:
    void drawnAreaChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    QString text_;
    QRectF resting_;
    Edge edge_ = Edge::left;
    bool present_ = false;
    AnimatedValue presence_{0};
};

// The quick column: five buttons 36 points apart (New wallpaper, Previous
// wallpaper, the desktop's motion, Presets, Open editor), their labels,
// symbols and enabled states kept up to date from the store. Fades in and
// out as a whole.
class QuickActions final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> showPresetsMenu;
        std::function<void()> openEditor;
    };

    static constexpr int spacing = 2;
    static constexpr int rowCount = EdgeState::quickRowCount;

    // The tips live in `tipParent` (the panel's root) so they reach beyond
    // the column.
    QuickActions(EdgeState& state, Store& store, Actions actions, QWidget* tipParent, QWidget* parent = nullptr);

    QuickButton* button(int index) const { return buttons_.at(size_t(index)); }
    // Height of the five rows.
    static int columnHeight() { return rowCount * QuickButton::side + (rowCount - 1) * spacing; }

    void setShown(bool shown, bool animated);
    bool isShown() const { return shown_; }
    qreal columnOpacity() const { return opacity_.value(); }
    void setEdge(Edge edge);

    // Plays the desktop look (the working look without one) with the
    // opposite motion, keeping the history.
    void toggleDesktopMotion();

Q_SIGNALS:
    void drawnAreaChanged();

private:
    void refresh();
    void hoverChanged(bool animated);

    EdgeState& state_;
    Store& store_;
    Actions actions_;
    std::vector<QuickButton*> buttons_;
    AnimatedValue opacity_{0};
    bool shown_ = false;
};
