// Shows the edge handle's panel on the current X display for a while, for
// screenshots: edge_preview [handle|quick|open] [left|right] [seconds] [row]
// (row: the quick row under the pointer). Uses a store in a temporary folder
// with a random desktop look.
#include "Backdrop.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/PointerSource.h"
#include "render/Renderer.h"
#include "shell/EdgeController.h"
#include "shell/QuickActions.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class PlacedPointer final : public PointerSource {
public:
    QPoint position() const override { return at; }
    QPoint at{-1000, -1000};
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString modeName = args.value(1, QStringLiteral("quick"));
    const Edge edge = args.value(2) == QLatin1String("right") ? Edge::right : Edge::left;
    const double seconds = args.value(3, QStringLiteral("5")).toDouble();
    const int row = args.value(4, QStringLiteral("-1")).toInt();

    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    Store store(defaults);
    Renderer::setStore(&store);
    store.setEdge(edge);
    store.newWallpaper();
    store.newWallpaper();  // a history, so "Previous wallpaper" is enabled

    // Something to see through the panel's transparent parts.
    Backdrop backdrop;

    PlacedPointer pointer;
    EdgeController::Environment environment;
    environment.store = &store;
    environment.pointer = &pointer;
    EdgeController controller(environment);
    controller.paceMiniature();
    controller.setInstalled(true);
    controller.install();
    const EdgeState::Mode mode = modeName == QLatin1String("open")     ? EdgeState::Mode::open
                                 : modeName == QLatin1String("handle") ? EdgeState::Mode::handle
                                                                       : EdgeState::Mode::quick;
    controller.setMode(mode);
    if (row >= 0) {
        const QRectF handle = controller.screenRect(EdgeState::Mode::handle);
        pointer.at = QPointF(handle.center().x(), handle.bottom() + 10 + 36 * row + 18).toPoint();
        Q_EMIT pointer.moved();
    }
    if (qEnvironmentVariableIsSet("EDGE_PREVIEW_TRACE")) {
        auto* trace = new QTimer(&app);
        QObject::connect(trace, &QTimer::timeout, [&controller] {
            EdgeRoot* root = controller.panel()->root();
            qInfo() << root->shapeRect() << root->shapeOpacity() << root->quickActions()->columnOpacity();
        });
        trace->start(250);
    }
    QTimer::singleShot(int(seconds * 1000), &app, &QApplication::quit);
    const int status = QApplication::exec();
    controller.teardownPanel();
    Renderer::setStore(nullptr);
    return status;
}
