#pragma once

#include "render/Renderer.h"

#include <QWidget>

#include <memory>

class PassthroughView;

// A live renderer for a source inside a layout: the editor and first-run
// previews and the handle's miniature. Source and starting rate are fixed at
// creation; `frozen` can change at any time and acts from the next frame.
// Clicks pass through to what lies behind.
class LivePreview final : public QWidget {
    Q_OBJECT

public:
    LivePreview(Renderer::Source source, int fps, bool frozen, QWidget* parent = nullptr);
    ~LivePreview() override;

    Renderer::Source source() const { return source_; }
    int fps() const { return fps_; }
    bool frozen() const { return renderer_->frozen; }
    void setFrozen(bool frozen) { renderer_->frozen = frozen; }

    Renderer& renderer() const { return *renderer_; }
    PassthroughView& view() const { return *view_; }

private:
    Renderer::Source source_;
    int fps_;
    std::unique_ptr<Renderer> renderer_;
    PassthroughView* view_;
};
