#pragma once

#include <QString>

#include <memory>

// Whether the program starts when the user logs in. The state lives only in
// the desktop's login items and is read from there every time.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual bool isEnabled() const = 0;
    // Each returns false with a readable reason in `error` when it failed.
    virtual bool enable(QString* error) = 0;
    virtual bool disable(QString* error) = 0;

    // The process-wide service: the XDG autostart entry unless a test set
    // another (not owned; nullptr puts the real one back).
    static LoginItemService& shared();
    static void setShared(LoginItemService* service);
};

// The XDG autostart entry $XDG_CONFIG_HOME/autostart/tobrenvalt.desktop. The
// entry counts as on when the file exists and is not marked Hidden=true.
class XdgAutostart final : public LoginItemService {
public:
    // `configHome` empty: the user's config folder; `program` empty: this
    // process's executable.
    explicit XdgAutostart(QString configHome = {}, QString program = {});

    QString entryPath() const;
    bool isEnabled() const override;
    bool enable(QString* error) override;
    bool disable(QString* error) override;

    // The entry's text for a program path.
    static QByteArray entryText(const QString& program);
    // One Exec argument quoted by the Desktop Entry rules, then escaped as a
    // string value of the file.
    static QString quoteExecArgument(const QString& argument);

private:
    QString configHome_;
    QString program_;
};
