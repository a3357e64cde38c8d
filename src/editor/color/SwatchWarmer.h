#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class QWidget;

// Paints widgets once, off screen, a few per event-loop turn while the
// program is otherwise idle, so that each has drawn its cached picture
// before it is first scrolled into view. A swatch's first picture costs
// around a tenth of a millisecond (more on a loaded machine: Qt's raster
// engine hands its fills to a thread pool), a scrolled frame shows several
// new ones; its later paints copy the picture.
class SwatchWarmer final : public QObject {
    Q_OBJECT
public:
    static constexpr int perTurn = 6;

    explicit SwatchWarmer(QObject* parent = nullptr);

    // Paints `widgets` in order, from the next turn on (once; later calls
    // do nothing).
    void start(std::vector<QWidget*> widgets);
    bool isStarted() const { return started_; }
    bool isDone() const { return started_ && next_ >= widgets_.size(); }

private:
    void paintSome();

    std::vector<QWidget*> widgets_;
    size_t next_ = 0;
    bool started_ = false;
    QTimer timer_;
};
