#include "render/WallpaperWriter.h"

#include "render/Wallpaper.h"

#include <QMetaObject>

WallpaperWriter::WallpaperWriter() { thread_.setObjectName(QString::fromLatin1(threadName)); }

WallpaperWriter::~WallpaperWriter() { stop(); }

void WallpaperWriter::start() {
    if (thread_.isRunning()) return;
    delete worker_;
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    // The worker goes with its thread's end, on that thread.
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start(QThread::LowPriority);
}

void WallpaperWriter::write(Batch batch, QObject* receiver, Done done) {
    start();
    // The receiver outlives the worker's use of it: its owner stops the writer
    // before letting it go. Results still queued when it goes are dropped.
    QMetaObject::invokeMethod(
        worker_,
        [batch = std::move(batch), receiver, done = std::move(done)]() mutable {
            std::vector<bool> written = writeAll(batch);
            batch = {};  // the images are not needed any more
            QMetaObject::invokeMethod(
                receiver, [done = std::move(done), written = std::move(written)] { done(written); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void WallpaperWriter::drain() {
    if (!thread_.isRunning()) return;
    // Batches run in order, so an empty one queued last returns after them.
    QMetaObject::invokeMethod(worker_, [] {}, Qt::BlockingQueuedConnection);
}

void WallpaperWriter::stop() {
    if (!thread_.isRunning()) return;
    drain();
    thread_.quit();
    thread_.wait();
    worker_ = nullptr;  // deleted by the finished connection
}

std::vector<bool> WallpaperWriter::writeAll(const Batch& batch) {
    std::vector<bool> written;
    written.reserve(batch.paths.size());
    for (size_t i = 0; i < batch.paths.size(); ++i)
        written.push_back(i < batch.images.size() && Wallpaper::tryWritePNG(batch.images[i], batch.paths[i]));
    return written;
}
