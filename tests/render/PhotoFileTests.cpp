// Photo paths come from hand-edited settings or files in Photos that something
// replaced: whatever stands there, loading a photo never blocks or streams.
#include "RenderTestSupport.h"
#include "render/PhotoLoader.h"
#include "support/Unblocking.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using PhotoFileTest = RenderTest;

TEST_F(PhotoFileTest, SpecialFilesFailWithoutBlockingAndLinksToPicturesLoad) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toFifo = dir.filePath(QStringLiteral("to-pipe.jpg"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    const QString device = dir.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));

    for (const QString& path : {fifo, toFifo, device}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(withoutBlockingOn(fifo, [&] { return PhotoLoader::load(path, 2048); }).isNull());
        if (HasFailure()) return;  // it blocked: the renderer, on this thread, would hang
        // The renderer's own path: the look draws without the photo.
        EXPECT_FALSE(Renderer::photoTexture(path));
        EXPECT_TRUE(Renderer::photoFailed(path));
    }

    const QString picture = writeImageFile(dir, QStringLiteral("real.png"), 12, 8);
    const QString toPicture = dir.filePath(QStringLiteral("to-real.png"));
    ASSERT_TRUE(QFile::link(picture, toPicture));
    EXPECT_EQ(PhotoLoader::load(toPicture, 2048).size(), QSize(12, 8));
}

}  // namespace
