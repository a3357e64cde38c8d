#include "render/LivePreview.h"

#include "render/PassthroughView.h"

#include <QVBoxLayout>

LivePreview::LivePreview(Renderer::Source source, int fps, bool frozen, QWidget* parent)
    : QWidget(parent), source_(source), fps_(fps), renderer_(std::make_unique<Renderer>(source)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    renderer_->frozen = frozen;
    view_ = renderer_->makeView(fps, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

LivePreview::~LivePreview() {
    // The view goes first: it must not tick into a renderer that is gone.
    delete view_;
}
