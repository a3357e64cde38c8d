#pragma once

#include "model/Look.h"

#include <QHash>
#include <QImage>

#include <functional>
#include <optional>
#include <vector>

// The key of a look's thumbnail, and the look that is drawn for it: the look
// at scale 1, warp 1, speed 0, no grain, no vignette and seed 12, the other
// ten fields kept. Looks that differ only in those six share one picture, so
// dragging their sliders never asks for a render.
Look thumbnailKey(const Look& look);

// Still thumbnails of looks for the editor's tiles, rendered offscreen in
// batches and kept for the rest of the run (memory only). Each batch renders
// every missing key in one submission at 176 by 108 pixels, at the fixed
// animation phase 4, each look by itself, with the reference width 520. The
// cache holds at most 240 pictures: a batch that would take it past that
// empties it first (there is no other eviction). A render that fails leaves
// no entry, so the next request tries again. Main thread only.
class ThumbnailCache {
public:
    // Renderer::renderImages's shape: looks, width, height, phase, whether to
    // read the editor's phase, a look to blend from, reference width, blend.
    using Render = std::function<std::vector<QImage>(const std::vector<Look>& looks, int width, int height,
                                                     double time, bool useEditorPhase,
                                                     const std::optional<Look>& from, float referenceWidth,
                                                     float blend)>;

    static constexpr int width = 176;
    static constexpr int height = 108;
    static constexpr double phase = 4.0;
    static constexpr float referenceWidth = 520;
    static constexpr int limit = 240;

    // Whether a key's picture can be rendered now without waiting for its
    // shader programs to be built, and the request that has them built in
    // the background.
    struct Readiness {
        std::function<bool(const Look& key)> isReady;
        std::function<void(const std::vector<Look>& keys)> prepare;
    };

    // Renders with Renderer::renderImages unless given another render.
    explicit ThumbnailCache(Render render = {});

    // The process-wide cache the editor's tabs use.
    static ThumbnailCache& shared();

    // Replaces the render (tests); an empty one means Renderer::renderImages
    // with the renderer's own readiness. Another render is always ready
    // unless given a readiness of its own.
    void setRender(Render render, Readiness readiness = {});

    // The renderer's own: Renderer::isWarm and Renderer::warm at the
    // thumbnails' size.
    static Readiness rendererReadiness();

    // Whether the key's picture renders now without waiting for a build
    // (always, without a renderer); asks for what the keys need.
    bool isReady(const Look& key) const;
    void prepare(const std::vector<Look>& keys) const;

    // Makes sure every look has its picture, rendering the missing keys
    // (each once, in the order given) in one batch.
    void prefetch(const std::vector<Look>& looks);
    // The look's picture, rendered now if missing; null when the render
    // failed.
    QImage cached(const Look& look);

    // Whether the cache holds a picture for this look's key.
    bool contains(const Look& look) const;
    int count() const { return int(images_.size()); }
    void clear() { images_.clear(); }

private:
    Render render_;
    Readiness readiness_;
    QHash<Look, QImage> images_;
};

// The shared cache's prefetch and lookup.
void prefetchThumbnails(const std::vector<Look>& looks);
QImage cachedThumbnail(const Look& look);
