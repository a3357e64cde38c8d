#pragma once

#include <QObject>

#include <functional>

// The application-wide events the shell answers, in one filter on the
// application object:
// - a quit request (QEvent::Quit, sent by QCoreApplication::quit() and the
//   session manager) is taken over, so Qt never closes the windows as if the
//   user had; the shell quits on its own terms instead;
// - the main menu's shortcuts: Quit (Ctrl+Q) and Close (Ctrl+W closes the
//   active window when it has a close button);
// - a palette change.
class ApplicationEvents final : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> quit;
        std::function<void()> paletteChanged;
    };

    explicit ApplicationEvents(Handlers handlers, QObject* parent = nullptr);
    ~ApplicationEvents() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handlers handlers_;
};
