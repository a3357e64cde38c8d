// The shader include resolver.
#include "render/ShaderSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// An ASSERT ends only this helper, and the calling test goes on with the failure recorded. The
// file closes on return, so its text is on disk before a load reads it.
void write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
}  // namespace

TEST(ShaderSource, PastesEachIncludeOnceRelativeToTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("parts")));
    // The second directive has spaces around its hash sign, which GLSL allows. Both main.frag and
    // parts/a.glsl ask for common.glsl, and the latter names it relative to the top folder, not to
    // parts.
    write(dir, QStringLiteral("main.frag"),
          "#version 330 core\n#include \"common.glsl\"\n  #  include \"parts/a.glsl\"\nvoid main() {}\n");
    write(dir, QStringLiteral("common.glsl"), "float common_() { return 1.0; }\n");
    write(dir, QStringLiteral("parts/a.glsl"), "#include \"common.glsl\"\nfloat a() { return common_(); }\n");

    const ShaderSource source = ShaderSource::load(dir.path(), QStringLiteral("main.frag"), QStringLiteral("#define X 3"));
    ASSERT_TRUE(source.error.isEmpty()) << source.error.toStdString();
    // The list is in order of first use, and a file's position in it is its number in the line
    // directives: 0 for main.frag, 1 for common.glsl.
    EXPECT_EQ(source.files, (QStringList{QStringLiteral("main.frag"), QStringLiteral("common.glsl"), QStringLiteral("parts/a.glsl")}));
    EXPECT_EQ(source.text.count(QStringLiteral("float common_()")), 1);
    EXPECT_FALSE(source.text.contains(QStringLiteral("#include")));
    // The defines come right after #version; line directives keep file and line.
    EXPECT_TRUE(source.text.startsWith(QStringLiteral("#version 330 core\n#define X 3\n#line 2 0\n#line 1 1\n")))
        << source.text.toStdString();
    EXPECT_TRUE(source.text.contains(QStringLiteral("#line 4 0\nvoid main() {}")));
    // GLSL needs a function declared before it is called, and a() calls common_().
    EXPECT_LT(source.text.indexOf(QStringLiteral("float common_()")), source.text.indexOf(QStringLiteral("float a()")));
}

// A file pasted inside a region the preprocessor skips keeps its lines but
// loses its #line directives; the including file's lines after the region must
// still be numbered as in the file.
TEST(ShaderSource, LinesAfterAConditionalAreNumberedAsInTheFile) {
    QTemporaryDir dir;
    write(dir, QStringLiteral("main.frag"),
          "#version 330 core\n#if 0\n#include \"skipped.glsl\"\n#else\n#endif\nvoid main() {}\n");
    write(dir, QStringLiteral("skipped.glsl"), "float a;\nfloat b;\n");
    const ShaderSource source = ShaderSource::load(dir.path(), QStringLiteral("main.frag"));
    ASSERT_TRUE(source.error.isEmpty()) << source.error.toStdString();
    EXPECT_TRUE(source.text.contains(QStringLiteral("#endif\n#line 6 0\nvoid main() {}"))) << source.text.toStdString();
    EXPECT_TRUE(source.text.contains(QStringLiteral("#else\n#line 5 0\n"))) << source.text.toStdString();
}

TEST(ShaderSource, MissingFilesAreNamed) {
    QTemporaryDir dir;
    write(dir, QStringLiteral("main.frag"), "#version 330 core\n#include \"gone.glsl\"\n");
    // The message names the including file too; the top file has none, so its message ends after
    // the name.
    EXPECT_EQ(ShaderSource::load(dir.path(), QStringLiteral("main.frag")).error,
              QStringLiteral("cannot read gone.glsl (included from main.frag)"));
    EXPECT_EQ(ShaderSource::load(dir.path(), QStringLiteral("nothing.frag")).error, QStringLiteral("cannot read nothing.frag"));
}

TEST(ShaderSource, TheProgramsShadersResolve) {
    // This resolves includes only and compiles nothing, so it needs no OpenGL context.
    for (const char* name : {"fmain.frag", "ffield.frag", "vmain.vert", "params.geom"}) {
        const ShaderSource source = ShaderSource::load(QStringLiteral(":/shaders"), QLatin1String(name));
        EXPECT_TRUE(source.error.isEmpty()) << name << ": " << source.error.toStdString();
    }
}
