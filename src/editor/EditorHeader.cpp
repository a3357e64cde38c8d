/*
 * Lays out the editor's top row and connects its buttons to the store. Undo and Shuffle act on the
 * store directly; its history signal comes back through refresh(), which enables Undo only while
 * there is something to undo. Close just runs the function it was given.
 */
#include "editor/EditorHeader.h"

#include "editor/ExportMenu.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/IconButton.h"
#include "model/Store.h"
#include "shell/BrandMark.h"

#include <QHBoxLayout>
#include <QLabel>

EditorHeader::EditorHeader(Store& store, std::function<void()> close, QWidget* parent)
    : QWidget(parent), store_(store) {
    setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    mark_ = new TobrenvaltMarkView(TobrenvaltMarkView::Ink::cream, 0, this);
    mark_->setFixedSize(18, 18);
    row->addWidget(mark_, 0, Qt::AlignVCenter);

    title_ = new QLabel(QStringLiteral("Tobrenvalt"), this);
    QFont font = ControlStyle::font(14, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    title_->setFont(font);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, Color::cream());
    title_->setPalette(palette);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    // The stretch takes the spare width and so pushes the buttons to the right end of the row.
    row->addStretch(1);

    undo_ = new IconButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), buttonSize,
                           [this] { store_.undo(); }, this);
    shuffle_ = new IconButton(QStringLiteral("shuffle"), QStringLiteral("Shuffle draft"), buttonSize,
                              [this] { shuffleDraft(); }, this);
    export_ = new ExportMenu(this);
    // `close` is moved into the button, so it must not be used below this line.
    close_ = new IconButton(QStringLiteral("xmark"), QStringLiteral("Close"), buttonSize, std::move(close), this);
    row->addWidget(undo_, 0, Qt::AlignVCenter);
    row->addWidget(shuffle_, 0, Qt::AlignVCenter);
    // The row takes the menu's button; the ExportMenu itself is not placed in the layout.
    row->addWidget(export_->button(), 0, Qt::AlignVCenter);
    row->addSpacing(4);
    row->addWidget(close_, 0, Qt::AlignVCenter);

    connect(&store_, &Store::historyChanged, this, &EditorHeader::refresh);
    // The signal reports only later changes, so the first state of Undo is set here.
    refresh();
}

void EditorHeader::refresh() { undo_->setEnabled(!store_.history().empty()); }

void EditorHeader::shuffleDraft() { store_.commitLook(Look::random(store_.look().imagePath)); }
