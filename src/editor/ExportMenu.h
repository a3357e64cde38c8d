#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class IconButton;
#include <QMenu>
class QWidget;

// One size the working look can be exported at, in pixels.
struct ExportSize {
    QString name;
    double width = 0;
    double height = 0;

    // "6K  ·  6016 × 3384": the name, then width and height truncated.
    QString title() const;
};

// The export sizes in menu order: "This display" (the first screen of the
// screen list in device pixels, 3024 by 1964 without a screen), "6K",
// "iPhone", "Square". Worked out afresh at each call.
std::vector<ExportSize> exportSizes();

// The header's export button ("square.and.arrow.down" on a 26-point disc,
// tip and accessible name "Export PNG") and the menu of sizes it opens. The
// menu opens one event-loop turn after the click, its items are built as it
// opens, and a chosen size is exported one turn after the menu has closed:
// the save panel never runs inside the button's or the menu's own event
// handling, and nothing of the editor is needed once the export has begun.
class ExportMenu final : public QObject {
    Q_OBJECT
public:
    static constexpr qreal buttonSize = 26;

    explicit ExportMenu(QWidget* parent);

    IconButton* button() const { return button_; }
    // The open menu; none while closed.
    QMenu* menu() const { return menu_ && menu_->isVisible() ? menu_.data() : nullptr; }

    // Opens the menu below the button now (the button defers this).
    void popUp();

private:
    IconButton* button_;
    QPointer<QMenu> menu_;
};
