// The renderer's shader programs: a bounded set whose programs are built off
// the thread that asks for them, while a live view keeps showing its old look.
#include "RenderTestSupport.h"

#include "platform/VirtualTime.h"
#include "render/Readback.h"

#include <QDirIterator>
#include <QOpenGLFunctions_3_3_Core>
#include <QThread>

#include <algorithm>

namespace {
// A drawable of the renderer's context that frames are drawn into on demand.
class OffscreenView final : public FrameView {
public:
    explicit OffscreenView(QSize size) : size_(size) {
        Renderer::makeCurrent();
        made_ = target_.make(size.width(), size.height());
    }
    ~OffscreenView() override {
        Renderer::makeCurrent();
        target_.release();
    }
    bool made() const { return made_; }

    int preferredFramesPerSecond() const override { return fps_; }
    void setPreferredFramesPerSecond(int fps) override { fps_ = fps; }
    QSize drawableSize() const override { return size_; }
    std::optional<ScreenInfo> screen() const override { return std::nullopt; }
    bool isWindowVisible() const override { return true; }
    std::optional<GLuint> beginFrame() override {
        Renderer::makeCurrent();
        return target_.framebuffer;
    }
    void present() override {}

private:
    QSize size_;
    ColorTarget target_;
    bool made_ = false;
    int fps_ = 60;
};

Look lookOf(Pattern pattern, Dither dither) {
    Look look;
    look.pattern = pattern;
    look.dither = dither;
    return look;
}

// GL program objects alive in the renderer's context, counted by name.
int programObjectsAlive(GLuint highestName) {
    QOpenGLFunctions_3_3_Core& f = *RenderDevice::require().gl;
    int alive = 0;
    for (GLuint name = 1; name <= highestName; ++name) alive += f.glIsProgram(name) ? 1 : 0;
    return alive;
}
}  // namespace

class ProgramSetTest : public RenderTest {
protected:
    void TearDown() override {
        programs().setLimit(RenderDevice::programLimit);
        RenderTest::TearDown();
    }
    static ProgramSet& programs() { return RenderDevice::require().programs(); }
};

TEST_F(ProgramSetTest, ManyDistinctLooksLeaveAtMostTheBoundOfProgramsAlive) {
    const int bound = 5;
    programs().setLimit(bound);
    GLuint highestName = 0;
    for (int i = 0; i < 12; ++i) {
        // Cells of 8 pixels: each look needs a field and a main program.
        const Look look = lookOf(Pattern(i * 5 % Patterns::count), Dither(i % Dithers::count));
        ASSERT_FALSE(render(look, 48, 30, 48).isNull()) << i;
        for (const ProgramKey& key : programsOf(look, Renderer::cellSize(look, 48, 30, 48)))
            if (const ProgramSet::Program* program = programs().find(key)) highestName = std::max(highestName, program->id);
        EXPECT_LE(programs().size(), bound) << "after look " << i;
    }
    // Evicted programs are deleted, not only forgotten.
    EXPECT_LE(programObjectsAlive(highestName + 16), bound);
    EXPECT_GT(highestName, GLuint(bound)) << "more programs were made than the bound holds";
}

TEST_F(ProgramSetTest, ALookChangeIsBuiltOffTheCallingThreadWhileTheOldLookPlays) {
    VirtualTime time;
    VirtualTime::Scope scope(time);
    Renderer::resetSharedState();
    Renderer renderer(Renderer::Source::editor);
    OffscreenView view({64, 40});
    ASSERT_TRUE(view.made());

    const Look oldLook = lookOf(Pattern::flow, Dither::bayer8);
    store->setLook(oldLook);
    warmUp({oldLook});
    renderer.draw(view);
    ASSERT_TRUE(renderer.lastFrame());
    EXPECT_EQ(renderer.lastFrame()->lookB, oldLook);

    const Look newLook = lookOf(Pattern::gem, Dither::halftone);  // built by nothing before
    store->commitLook(newLook);
    renderer.draw(view);
    EXPECT_EQ(renderer.lastFrame()->lookB, oldLook) << "the old look keeps playing while the new one is built";

    const std::vector<ProgramKey> keys = programsOf(newLook, Renderer::cellSize(newLook, 64, 40, 1512));
    programs().waitFor(keys);
    renderer.draw(view);
    EXPECT_EQ(renderer.lastFrame()->lookB, oldLook) << "built, but not drawn on the renderer's context yet";
    programs().drawHereNow(keys);  // what the next idle moment does
    for (const ProgramKey& key : keys)
        EXPECT_NE(programs().builtOn(key), QThread::currentThreadId()) << key.name().toStdString();

    time.advance(0.5);  // the store's transition is under way, but nothing of it was shown
    renderer.draw(view);
    EXPECT_EQ(renderer.lastFrame()->lookA, oldLook);
    EXPECT_EQ(renderer.lastFrame()->lookB, newLook);
    EXPECT_EQ(renderer.lastFrame()->blend, 0.0f) << "the blend starts when the new look can be drawn";
    time.advance(1.1);
    renderer.draw(view);
    EXPECT_EQ(renderer.lastFrame()->blend, 1.0f);
}

// A program is built on a worker thread, but a shader that does not build
// still stops the program with the compiler's message, as at start-up.
TEST_F(ProgramSetTest, AShaderThatDoesNotCompileStopsTheProgramWithTheMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDirIterator shaders(QStringLiteral(":/shaders"), QDir::Files, QDirIterator::Subdirectories);
    while (shaders.hasNext()) {
        const QString source = shaders.next();
        const QString target = folder.filePath(source.mid(QStringLiteral(":/shaders/").size()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
    }
    QFile broken(folder.filePath(QStringLiteral("ffield.frag")));
    ASSERT_TRUE(broken.open(QIODevice::Append));
    broken.write("this is not GLSL\n");
    broken.close();
    EXPECT_EXIT(
        {
            Renderer::setShaderFolder(folder.path());
            render(lookOf(Pattern::flow, Dither::bayer8), 48, 30, 48);
        },
        testing::ExitedWithCode(1), "tobrenvalt: shader ffield.frag does not compile");
}
