#pragma once

#include <QString>

#include <optional>

// Asks for a name with a text field holding `suggested`. Nothing when the
// user cancels; the suggestion when the field is left blank; else the text
// without the blanks around it.
std::optional<QString> promptForName(const QString& title, const QString& suggested);

// Opens a well-formed address that names its scheme in the user's browser
// (or the scheme's handler); anything else opens nothing.
void openLink(const QString& address);

// Turns launch at login on or off. True when the login item's state
// afterwards is the one asked for; a failure is shown to the user.
bool setLaunchAtLogin(bool on);
