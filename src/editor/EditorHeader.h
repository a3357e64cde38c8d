#pragma once

#include <QWidget>

#include <functional>

class ExportMenu;
class IconButton;
class QLabel;
class Store;
class TobrenvaltMarkView;

// The editor's top row, 26 points high, 8 apart: the cream brand mark
// (18 by 18), "Tobrenvalt" in 14 semibold cream, then at the right Undo
// (disabled while the undo history is empty), Shuffle (a new random look
// that keeps the working look's photo, with undo), the export menu and,
// 4 points further out, Close. Undo and Shuffle change only the working
// look. The buttons' tips hang below the row, over the preview.
class EditorHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 26;
    static constexpr qreal buttonSize = 26;

    EditorHeader(Store& store, std::function<void()> close, QWidget* parent = nullptr);

    TobrenvaltMarkView* mark() const { return mark_; }
    QLabel* title() const { return title_; }
    IconButton* undoButton() const { return undo_; }
    IconButton* shuffleButton() const { return shuffle_; }
    ExportMenu* exportMenu() const { return export_; }
    IconButton* closeButton() const { return close_; }

    void shuffleDraft();

private:
    void refresh();

    Store& store_;
    TobrenvaltMarkView* mark_;
    QLabel* title_;
    IconButton* undo_;
    IconButton* shuffle_;
    ExportMenu* export_;
    IconButton* close_;
};
