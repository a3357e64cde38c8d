#pragma once

#include "support/TempDefaults.h"
#include "model/Store.h"
#include "platform/MotionPreference.h"
#include "render/RenderDevice.h"
#include "render/Renderer.h"
#include "render/programs/ProgramSet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A clean renderer over a store of its own (never the user's files), with the
// program's shaders or the probe shaders of tests/render/probes.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Renderer::contextAvailable()) << "needs an X server with OpenGL 3.3 (run under xvfb-run)";
        store = std::make_unique<Store>(*defaults);
        Renderer::setStore(store.get());
        Renderer::resetSharedState();
        MotionPreference::setOverride(false);
    }

    void TearDown() override {
        Renderer::setShaderFolder(QStringLiteral(":/shaders"));
        Renderer::resetSharedState();
        Renderer::setStore(nullptr);
        MotionPreference::setOverride(std::nullopt);
    }

    // Switches to the probe shaders (copied next to the program's vertex
    // shader, parameter block and the geometry stage that hands it on).
    void useProbes() {
        ASSERT_TRUE(probes.isValid());
        for (const char* name : {"vmain.vert", "params.glsl", "params.geom"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/shaders/") + QLatin1String(name), probes.filePath(QLatin1String(name))));
        const QString source = QStringLiteral(TOBRENVALT_SOURCE_DIR "/tests/render/probes/");
        for (const char* name : {"fmain.frag", "ffield.frag"})
            ASSERT_TRUE(QFile::copy(source + QLatin1String(name), probes.filePath(QLatin1String(name))));
        Renderer::setShaderFolder(probes.path());
    }

    // Builds the looks' shader programs for any size now; a live view draws a
    // look only once they are built.
    static void warmUp(const std::vector<Look>& looks) {
        std::vector<ProgramKey> keys;
        for (const Look& look : looks)
            for (float cell : {1.0f, 2.0f})
                for (const ProgramKey& key : programsOf(look, cell)) addProgram(keys, key);
        RenderDevice::require().programs().drawHereNow(keys);
    }

    // One offscreen image of look B (blended from `from`).
    QImage render(const Look& look, int width, int height, float referenceWidth = 1512, float blend = 1,
                  const std::optional<Look>& from = std::nullopt, double time = 4.0) {
        return Renderer::renderImages({look}, width, height, time, false, from, referenceWidth, blend).front();
    }

    TempDefaults defaults;
    std::unique_ptr<Store> store;
    QTemporaryDir probes;
};

// Writes a PNG of one colour into `dir` and returns its path.
inline QString writeImageFile(const QTemporaryDir& dir, const QString& name, int width, int height,
                              QRgb colour = qRgb(200, 100, 50)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

// A look that paints every pixel in one colour.
inline Look flatLook(Rgb colour, Dither dither = Dither::bayer8) {
    Look look;
    look.dither = dither;
    look.custom = std::vector<Rgb>{colour, colour};
    return look;
}
