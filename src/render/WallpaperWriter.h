#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <vector>

// The write queue "tobrenvalt.wallpaper-write": one worker thread that writes
// batches of PNG files in the order they were handed over. It gets the images
// and paths by value and touches nothing else; each batch's written flags come
// back by a queued call on `receiver`'s thread, and are dropped when the
// receiver is gone. The receiver's owner stops the writer before the receiver.
class WallpaperWriter {
public:
    struct Batch {
        std::vector<QImage> images;  // a null image is not written
        std::vector<QString> paths;  // index for index with images
    };
    using Done = std::function<void(std::vector<bool> written)>;

    static constexpr const char* threadName = "tobrenvalt.wallpaper-write";

    WallpaperWriter();
    ~WallpaperWriter();
    WallpaperWriter(const WallpaperWriter&) = delete;
    WallpaperWriter& operator=(const WallpaperWriter&) = delete;

    // Writes the batch on the worker; `done` runs on receiver's thread after.
    void write(Batch batch, QObject* receiver, Done done);
    // Blocks until every batch handed over so far has been written (their
    // results are queued to the receivers, not yet delivered).
    void drain();
    // Drains, then stops the thread; a later write starts it again.
    void stop();

    // Writes each pair with Wallpaper::tryWritePNG.
    static std::vector<bool> writeAll(const Batch& batch);

private:
    void start();

    QThread thread_;
    QObject* worker_ = nullptr;  // lives on thread_
};
