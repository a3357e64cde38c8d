// Shows the program's alerts as a user sees them, for screenshots:
//   alert_preview [prompt|failure] [seconds] [picture.png]
// "prompt" is the name prompt with its field, "failure" a warning with a
// message and an informative text. With picture.png, the alert (as the
// screen shows it, window manager's frame included) is written there.
#include "platform/Alerts.h"
#include "shell/Prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString which = args.value(1, QStringLiteral("prompt"));
    const double seconds = args.value(2, QStringLiteral("5")).toDouble();
    const QString picture = args.value(3);

    QTimer::singleShot(int(seconds * 1000), [picture] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!picture.isEmpty()) {
            const QRect frame = box->frameGeometry().adjusted(-8, -30, 8, 8);
            QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(picture);
        }
        box->close();
    });
    if (which == QLatin1String("failure")) {
        Alert alert;
        alert.message = QStringLiteral("Could not save that PNG");
        alert.informative = QStringLiteral("The 6016x3384 image could not be rendered. Try a smaller size.");
        alert.style = Alert::Style::warning;
        runModalAlert(alert);
    } else {
        promptForName(QStringLiteral("Save as preset"), QStringLiteral("Flow on Ember"));
    }
    return 0;
}
