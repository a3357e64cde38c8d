#pragma once

#include <QString>
#include <QWidget>

class TextBlock;

// A settings row: a title and a line of detail on the leading side, a
// control (the accessory) at the trailing end, 14 points of space above and
// below.
class SettingRow final : public QWidget {
    Q_OBJECT
public:
    SettingRow(const QString& title, const QString& detail, QWidget* accessory, QWidget* parent = nullptr);

    TextBlock* titleText() const { return title_; }
    TextBlock* detailText() const { return detail_; }
    QWidget* accessory() const { return accessory_; }

private:
    TextBlock* title_;
    TextBlock* detail_;
    QWidget* accessory_;
};
