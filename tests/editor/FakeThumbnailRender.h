#pragma once

#include "editor/ThumbnailCache.h"
#include "model/Look.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// A stand-in for the offscreen render: records each batch and its
// arguments, and answers with one small picture per look (or none for looks
// it is told to fail).
struct FakeRender {
    struct Call {
        std::vector<Look> looks;
        int width, height;
        double time;
        bool useEditorPhase;
        std::optional<Look> from;
        float referenceWidth, blend;
    };
    std::vector<Call> calls;
    std::vector<Look> failing;
    int shortBy = 0;  // answers this many images fewer than asked
    std::function<void(size_t looks)> onRender;  // runs during each batch

    ThumbnailCache::Render function() {
        return [this](const std::vector<Look>& looks, int width, int height, double time, bool useEditorPhase,
                      const std::optional<Look>& from, float referenceWidth, float blend) {
            calls.push_back({looks, width, height, time, useEditorPhase, from, referenceWidth, blend});
            if (onRender)
                onRender(looks.size());
            std::vector<QImage> images;
            for (size_t i = 0; i + size_t(shortBy) < looks.size(); ++i) {
                const bool fails = std::find(failing.begin(), failing.end(), looks[i]) != failing.end();
                QImage image(width, height, QImage::Format_RGB32);
                image.fill(qRgb(int(i % 256), 0, 0));
                images.push_back(fails ? QImage() : image);
            }
            return images;
        };
    }
};
