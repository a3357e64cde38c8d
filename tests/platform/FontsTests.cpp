#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

// The bundled files load and every weight the interface uses resolves to
// Inter itself, not to a fallback the font matcher picked.
TEST(Fonts, InterfaceFontIsTheBundledInterAtEachWeight) {
    EXPECT_EQ(Fonts::interfaceFamily(), QStringLiteral("Inter"));
    for (QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        const QFont font = Fonts::interfaceFont(11, weight);
        const QFontInfo resolved(font);
        EXPECT_EQ(resolved.family(), QStringLiteral("Inter")) << weight;
        EXPECT_EQ(resolved.pixelSize(), 11) << weight;
        EXPECT_EQ(resolved.weight(), weight) << weight;
    }
    // Heavier weights really are different faces: their text is wider.
    const qreal regular = QFontMetricsF(Fonts::interfaceFont(20, QFont::Normal)).horizontalAdvance("Tobrenvalt");
    const qreal bold = QFontMetricsF(Fonts::interfaceFont(20, QFont::Bold)).horizontalAdvance("Tobrenvalt");
    EXPECT_GT(bold, regular);
}

// The first-run titles' display face is the bundled Modak, not a fallback.
TEST(Fonts, TitleFontIsTheBundledModak) {
    EXPECT_EQ(Fonts::titleFamily(), QStringLiteral("Modak"));
    const QFontInfo resolved(Fonts::titleFont(40));
    EXPECT_EQ(resolved.family(), QStringLiteral("Modak"));
    EXPECT_EQ(resolved.pixelSize(), 40);
}
