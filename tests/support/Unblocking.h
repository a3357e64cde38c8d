#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

// Runs `read` (which opens `fifo` somewhere inside) on a thread of its own and
// returns its result. Should it block on the FIFO, the test fails instead of
// hanging: after the wait a writer opens and closes the FIFO, which lets the
// blocked open() return and read an empty file.
template <typename Read>
auto withoutBlockingOn(const QString& fifo, Read&& read) {
    auto running = std::async(std::launch::async, std::forward<Read>(read));
    if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on the FIFO " << fifo.toStdString();
        const int unblock = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (unblock >= 0) ::close(unblock);
    }
    return running.get();
}
