/*
 * Registers the bundled Inter and Modak files with Qt and builds fonts from the family names they
 * yield. Each name is worked out once in a static local, so a fallback is remembered too. Without
 * Modak, titleFamily uses interfaceFamily, which in turn falls back to the application's font.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFonts, "tobrenvalt.fonts")
}

QString Fonts::interfaceFamily() {
    // Registered once, on first use, so start-up pays nothing for panels that
    // never show.
    static const QString family = [] {
        QString found;
        // Any one weight that loads is enough to supply the name; with several, the last one
        // loaded sets it.
        for (const char* weight : {"Regular", "Medium", "SemiBold", "Bold"}) {
            const int id =
                QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Inter-%1.otf").arg(QLatin1String(weight)));
            // A failed load returns id -1, which has no families, so that weight is passed over.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                found = families.first();
        }
        if (found.isEmpty()) {
            qCWarning(lcFonts) << "the bundled Inter font cannot be loaded; using the default font";
            found = QGuiApplication::font().family();
        }
        return found;
    }();
    return family;
}

QString Fonts::titleFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Modak-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(lcFonts) << "the bundled Modak font cannot be loaded; using the interface font";
            return interfaceFamily();
        }
        return families.first();
    }();
    return family;
}

QFont Fonts::titleFont(int pixelSize) {
    QFont font(titleFamily());
    font.setPixelSize(pixelSize);
    return font;
}

QFont Fonts::interfaceFont(int pixelSize, QFont::Weight weight) {
    QFont font(interfaceFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}
