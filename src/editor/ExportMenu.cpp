/*
 * Builds the list of export sizes from the present screens and shows it as a menu under a button.
 * A click reaches popUp through the scheduler, and a chosen entry carries only its two numbers
 * into a second scheduled call, which starts the export. The menu deletes itself on closing, so
 * each opening works with a new one.
 */
#include "editor/ExportMenu.h"

#include "editor/controls/IconButton.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "render/Wallpaper.h"

#include <QMenu>

namespace {

// "This display" without any screen.
constexpr double fallbackWidth = 3024;
constexpr double fallbackHeight = 1964;

// Menu texts treat "&" as a mnemonic marker.
QString menuText(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace

QString ExportSize::title() const {
    return QStringLiteral("%1  \u00B7  %2 \u00D7 %3")
        .arg(name)
        .arg(qint64(width))   // truncated toward zero
        .arg(qint64(height));
}

std::vector<ExportSize> exportSizes() {
    const std::vector<ScreenInfo> screens = Screens::list();
    ExportSize display{QStringLiteral("This display"), fallbackWidth, fallbackHeight};
    if (!screens.empty()) {
        const ScreenInfo& first = screens.front();
        // The product stays fractional: 1707 points at scale 1.5 give 2560.5, which the title
        // shows as 2560 while the export is handed 2560.5.
        display.width = first.geometry.width() * double(first.scale);
        display.height = first.geometry.height() * double(first.scale);
    }
    return {display,
            {QStringLiteral("6K"), 6016, 3384},
            {QStringLiteral("iPhone"), 1320, 2868},
            {QStringLiteral("Square"), 2048, 2048}};
}

ExportMenu::ExportMenu(QWidget* parent) : QObject(parent) {
    button_ = new IconButton(QStringLiteral("square.and.arrow.down"), QStringLiteral("Export PNG"), buttonSize, {},
                             parent);
    // From here the button owns this object, and `parent` owns the button.
    setParent(button_);
    // The button may be destroyed before the scheduled call runs; the guarded pointer is then null
    // and nothing opens.
    QPointer<ExportMenu> self(this);
    button_->setAction([self] {
        Scheduler::shared().after(0, [self] {
            if (self)
                self->popUp();
        });
    });
}

void ExportMenu::popUp() {
    // A second request while the menu is visible leaves it alone.
    if (menu())
        return;
    auto* menu = new QMenu(button_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Export PNG"));
    for (const ExportSize& size : exportSizes()) {
        QAction* item = menu->addAction(menuText(size.title()));
        const double width = size.width;
        const double height = size.height;
        connect(item, &QAction::triggered, menu, [width, height] {
            // After the menu has closed; the export takes the working look as
            // it is then and needs nothing of the editor.
            Scheduler::shared().after(0, [width, height] { Wallpaper::exportLook(width, height); });
        });
    }
    menu_ = menu;
    menu->popup(button_->mapToGlobal(QPoint(0, button_->height() + 4)));
}
