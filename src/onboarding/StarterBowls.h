#pragma once

#include "model/Look.h"

#include <QString>

#include <vector>

// One starter look of the first run: its name (also its identity and the
// text shown for it) and the look.
struct Bowl {
    QString id;
    Look look;
};

// The six starter looks, built once: every field the default look's except
// pattern, palette, dither, pixel and levels (the palette row's colour count).
const std::vector<Bowl>& starterBowls();

// The starter look named `id`, none when no entry has that name.
const Bowl* bowlWithId(const QString& id);

// The name of the first starter look with the same pattern and palette row
// as `look`; empty when none matches.
QString bowlCaption(const Look& look);
