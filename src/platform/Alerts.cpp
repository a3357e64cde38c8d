#include "platform/Alerts.h"

#include "platform/X11Session.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

AlertPresenter* sharedOverride = nullptr;

QMessageBox::Icon iconFor(Alert::Style style) {
    switch (style) {
    case Alert::Style::warning: return QMessageBox::Warning;
    case Alert::Style::critical: return QMessageBox::Critical;
    case Alert::Style::informational: break;
    }
    return QMessageBox::Information;
}

// Puts the accessory between the texts and the buttons. QMessageBox rebuilds
// its layout when its texts change, so this runs after they are all set.
void insertAccessory(QMessageBox& box, QWidget* accessory) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!grid || !buttons) {
        box.layout()->addWidget(accessory);
        return;
    }
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(buttons);
    // The texts sit in the last column; the accessory lines up with them.
    grid->addWidget(accessory, row, grid->columnCount() - 1, 1, 1);
    grid->addWidget(buttons, row + 1, column, rowSpan, columnSpan);
    accessory->show();
}

// The message in the larger, bold type native alerts give their primary
// text, so it stands apart from the informative text below it.
void setMessageApart(QMessageBox& box) {
    auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!message)
        return;
    QFont font = message->font();
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * 1.2));
    else
        font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setWeight(QFont::Bold);
    message->setFont(font);
}

// Fronts the box once it is mapped: on every workspace and active.
class FrontOnShow final : public QObject {
public:
    explicit FrontOnShow(QWidget* focus) : focus_(focus) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QPointer<QWidget> widget = qobject_cast<QWidget*>(watched);
            QPointer<QWidget> focus = focus_;
            QTimer::singleShot(0, widget, [widget, focus] {
                if (!widget)
                    return;
                X11Session::setOnAllWorkspaces(widget->windowHandle());
                widget->raise();
                widget->activateWindow();
                if (focus)
                    focus->setFocus(Qt::OtherFocusReason);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> focus_;
};

}  // namespace

AlertPresenter& AlertPresenter::shared() {
    if (sharedOverride)
        return *sharedOverride;
    static MessageBoxPresenter presenter;
    return presenter;
}

void AlertPresenter::setShared(AlertPresenter* presenter) { sharedOverride = presenter; }

int runModalAlert(const Alert& alert) { return AlertPresenter::shared().present(alert); }

int MessageBoxPresenter::present(const Alert& alert) {
    const std::optional<quint32> previouslyActive = X11Session::activeWindow();
    QPointer<QWidget> previousWidget = QApplication::activeWindow();

    // On the heap: a nested event loop must never see its widget deleted
    // under it, so the box goes away only after the run.
    QPointer<QMessageBox> box = new QMessageBox;
    box->setWindowTitle(QStringLiteral("Tobrenvalt"));
    box->setIcon(iconFor(alert.style));
    box->setText(alert.message);
    box->setInformativeText(alert.informative);
    // The modality first: setting it drops the stay-on-top hint. A dialog
    // with a title and a close button only: window managers that honour the
    // hints offer neither minimise nor maximise.
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::WindowStaysOnTopHint);

    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < titles.size(); ++i)
        buttons.push_back(box->addButton(titles[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box->setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    // Escape and the close button land on a hidden button of their own, so
    // they can never count as the first (default) button.
    QPushButton* dismiss = box->addButton(QMessageBox::Cancel);
    dismiss->hide();
    box->setEscapeButton(dismiss);

    if (alert.accessory)
        insertAccessory(*box, alert.accessory);
    setMessageApart(*box);
    // Sized to its contents, never resized or maximised.
    box->layout()->setSizeConstraint(QLayout::SetFixedSize);

    FrontOnShow fronting(alert.initialFocus);
    box->installEventFilter(&fronting);
    box->winId();
    X11Session::setOnAllWorkspaces(box->windowHandle());
    if (alert.initialFocus)
        alert.initialFocus->setFocus(Qt::OtherFocusReason);

    box->exec();

    int response = AlertResponse::dismissed;
    if (box) {
        QAbstractButton* clicked = box->clickedButton();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (clicked == buttons[i])
                response = AlertResponse::firstButton + int(i);
        box->removeEventFilter(&fronting);
        if (alert.accessory) {
            alert.accessory->hide();
            alert.accessory->setParent(nullptr);
        }
        box->hide();
        box->deleteLater();
    }

    if (previousWidget)
        previousWidget->activateWindow();
    else if (previouslyActive)
        X11Session::activate(*previouslyActive);
    return response;
}
