#include "platform/DesktopPicture.h"

#include <gtest/gtest.h>

namespace {

struct Choice {
    const char* xdgCurrentDesktop;
    bool swaySocket;
    const char* backend;
    bool perScreen;
};

void PrintTo(const Choice& choice, std::ostream* out) {
    *out << '"' << choice.xdgCurrentDesktop << '"' << (choice.swaySocket ? " with SWAYSOCK" : "");
}

class DesktopPictureChoice : public testing::TestWithParam<Choice> {};

TEST_P(DesktopPictureChoice, PicksTheBackendOfTheFirstKnownToken) {
    const Choice& choice = GetParam();
    DesktopSession session;
    session.environment = QProcessEnvironment();
    if (choice.swaySocket) session.environment.insert(QStringLiteral("SWAYSOCK"), QStringLiteral("/run/user/1/sway.sock"));
    const auto backend = DesktopPicture::forDesktop(QString::fromUtf8(choice.xdgCurrentDesktop), session);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->name(), QString::fromLatin1(choice.backend)) << choice.xdgCurrentDesktop;
    EXPECT_EQ(backend->perScreen(), choice.perScreen) << choice.xdgCurrentDesktop;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, DesktopPictureChoice,
    testing::Values(Choice{"GNOME", false, "gnome", false}, Choice{"ubuntu:GNOME", false, "gnome", false},
                    Choice{"Unity", false, "gnome", false}, Choice{"Unity:Unity7:ubuntu", false, "gnome", false},
                    Choice{"Budgie:GNOME", false, "gnome", false}, Choice{"gnome", false, "gnome", false},
                    Choice{"GNOME-Flashback:GNOME", false, "gnome", false},
                    Choice{"X-Cinnamon", false, "cinnamon", false}, Choice{"Cinnamon", false, "cinnamon", false},
                    Choice{"MATE", false, "mate", false}, Choice{"KDE", false, "kde", true},
                    Choice{"kde", false, "kde", true}, Choice{":KDE:", false, "kde", true},
                    Choice{"XFCE", false, "xfce", true}, Choice{"sway", false, "sway", true},
                    Choice{"", true, "sway", true}, Choice{"GNOME", true, "gnome", false},
                    Choice{"", false, "x11-root", false}, Choice{"i3", false, "x11-root", false},
                    Choice{"LXDE", false, "lxde", false}, Choice{"LXQt", false, "lxqt", false},
                    Choice{"lxqt", false, "lxqt", false}, Choice{"LXQt:GNOME", false, "lxqt", false},
                    Choice{"Openbox", false, "x11-root", false}, Choice{"LXQtish", false, "x11-root", false},
                    Choice{"GNOMEish", false, "x11-root", false},
                    Choice{"Hyprland", false, "x11-root", false}));

}  // namespace
