/*
 * Every lookup first reduces the look to its key, and pictures are rendered and stored under that
 * key alone. cached() answers from the hash and otherwise sends a batch of one through prefetch(),
 * the one place that renders. setRender() sets the render and its readiness as a pair. prefetch()
 * does not consult the readiness, so a caller that must not wait for shader builds asks isReady()
 * and prepare() first, with keys already reduced.
 */
#include "editor/ThumbnailCache.h"

#include "render/Renderer.h"

#include <algorithm>

Look thumbnailKey(const Look& look) {
    Look key = look;
    key.scale = 1;
    key.warp = 1;
    key.speed = 0;
    key.grain = 0;
    key.vignette = 0;
    key.seed = 12;
    return key;
}

ThumbnailCache::ThumbnailCache(Render render) { setRender(std::move(render)); }

ThumbnailCache& ThumbnailCache::shared() {
    static ThumbnailCache cache;
    return cache;
}

ThumbnailCache::Readiness ThumbnailCache::rendererReadiness() {
    const QSize size(ThumbnailCache::width, ThumbnailCache::height);
    return {[size](const Look& key) {
                return !Renderer::contextAvailable() || Renderer::isWarm(key, size, ThumbnailCache::referenceWidth);
            },
            [size](const std::vector<Look>& keys) {
                if (Renderer::contextAvailable())
                    Renderer::warm(keys, size, ThumbnailCache::referenceWidth);
            }};
}

// With an empty `render` the `readiness` argument is ignored and the renderer's own is used.
void ThumbnailCache::setRender(Render render, Readiness readiness) {
    if (!render) {
        render_ = &Renderer::renderImages;
        readiness_ = rendererReadiness();
        return;
    }
    render_ = std::move(render);
    readiness_ = std::move(readiness);
}

bool ThumbnailCache::isReady(const Look& key) const { return !readiness_.isReady || readiness_.isReady(key); }

void ThumbnailCache::prepare(const std::vector<Look>& keys) const {
    if (readiness_.prepare && !keys.empty())
        readiness_.prepare(keys);
}

void ThumbnailCache::prefetch(const std::vector<Look>& looks) {
    std::vector<Look> pending;
    for (const Look& look : looks) {
        Look key = thumbnailKey(look);
        // Two looks that differ only in grain give one key, so the second is skipped here and the
        // batch holds no duplicates.
        if (images_.contains(key) || std::find(pending.begin(), pending.end(), key) != pending.end())
            continue;
        pending.push_back(std::move(key));
    }
    if (pending.empty())
        return;
    // Exactly 240 still fits: 230 held and 10 pending are kept together, 230 and 11 empty the
    // cache first.
    if (images_.size() + qsizetype(pending.size()) > limit)
        images_.clear();
    const std::vector<QImage> images =
        render_(pending, width, height, phase, false, std::nullopt, referenceWidth, 1.0f);
    // Should the render return fewer images than looks, the keys left over simply stay missing.
    const size_t paired = std::min(pending.size(), images.size());
    for (size_t i = 0; i < paired; ++i) {
        if (images[i].isNull())
            images_.remove(pending[i]);
        else
            images_.insert(pending[i], images[i]);
    }
}

QImage ThumbnailCache::cached(const Look& look) {
    const Look key = thumbnailKey(look);
    if (const auto found = images_.constFind(key); found != images_.constEnd())
        return *found;
    prefetch({key});
    // After a failed render the key has no entry, and value() then gives a null QImage.
    return images_.value(key);
}

bool ThumbnailCache::contains(const Look& look) const { return images_.contains(thumbnailKey(look)); }

void prefetchThumbnails(const std::vector<Look>& looks) { ThumbnailCache::shared().prefetch(looks); }

QImage cachedThumbnail(const Look& look) { return ThumbnailCache::shared().cached(look); }
