#pragma once

#include <QWidget>

class ColorActions;
class ColorField;
class SmallButton;
class StopsStrip;

// The palette editor in its box on the Color tab: the stops strip, the colour
// field bound to the selected stop, and "From photo", "Cancel" and "Save";
// 10 points apart with 10 points of padding, on white 5 % in a rounded
// rectangle of radius 10. Its objectName "paletteEditor" is the id the editor
// scrolls to when an edit begins.
//
// The section shows it while the store holds a draft and calls sync() when
// the draft or the selected stop changes. A draft without colours (only a
// hand-edited settings file gives one) shows no colour field: there is no
// colour to edit until "Add a colour" makes one.
class PaletteEditorBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 10;
    static constexpr int spacing = 10;
    static constexpr qreal radius = 10;

    explicit PaletteEditorBox(ColorActions& actions, QWidget* parent = nullptr);

    void sync();

    StopsStrip* strip() const { return strip_; }
    ColorField* field() const { return field_; }
    SmallButton* photoButton() const { return photo_; }
    SmallButton* cancelButton() const { return cancel_; }
    SmallButton* saveButton() const { return save_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorActions& actions_;
    StopsStrip* strip_;
    ColorField* field_;
    SmallButton* photo_;
    SmallButton* cancel_;
    SmallButton* save_;
};
