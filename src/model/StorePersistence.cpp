// Store persistence: reading every key at start, the debounced save of the
// working look and the list saves.
#include "model/Store.h"

#include "platform/Defaults.h"

#include <QtDebug>

namespace {

const QString keyLook = QStringLiteral("look");
const QString keyDesktop = QStringLiteral("desktop");
const QString keyDesktopHistory = QStringLiteral("desktopHistory");
const QString keyMotion = QStringLiteral("motion");
const QString keyAppliedMotion = QStringLiteral("appliedMotion");
const QString keyCustomPalettes = QStringLiteral("customPalettes");
const QString keyPresets = QStringLiteral("presets");
const QString keyShuffleMinutes = QStringLiteral("shuffleMinutes");
const QString keyEdge = QStringLiteral("edge");
const QString keyHandleHidden = QStringLiteral("handleHidden");

// Enough side copies for any realistic run of damaged launches; past this
// the value is left where it is (the next save of the list replaces it).
constexpr int maxUnreadableCopies = 20;

}  // namespace

QString Store::unreadableKey(const QString& key, int attempt) {
    QString side = key + QStringLiteral(".unreadable");
    if (attempt > 1)
        side += QLatin1Char('-') + QString::number(attempt);
    return side;
}

// Reading writes nothing back, except the side copy of a look or list that
// cannot be read: the stored value itself stays until the member is next set.
void Store::load() {
    look_ = loadLook(keyLook).value_or(Look());
    previous_ = look_;
    desktop_ = loadLook(keyDesktop);
    motion_ = defaults_.boolValue(keyMotion).value_or(true);
    appliedMotion_ = defaults_.boolValue(keyAppliedMotion).value_or(false);
    customPalettes_ = loadList(keyCustomPalettes, &LookCoding::decodePalettes);
    desktopHistory_ = loadList(keyDesktopHistory, &LookCoding::decodeLooks);
    presets_ = loadList(keyPresets, &LookCoding::decodePresets);
    shuffleMinutes_ = defaults_.intValue(keyShuffleMinutes).value_or(0);
    edge_ = defaults_.intValue(keyEdge) == int64_t(1) ? Edge::right : Edge::left;
    handleHidden_ = defaults_.boolValue(keyHandleHidden).value_or(false);
}

std::optional<Look> Store::loadLook(const QString& key) {
    if (!defaults_.contains(key))
        return std::nullopt;
    if (auto data = defaults_.dataValue(key))
        if (auto look = Look::fromJson(*data))
            return look;
    keepUnreadable(key);
    return std::nullopt;
}

template <typename List>
List Store::loadList(const QString& key, std::optional<List> (*decode)(const QByteArray&)) {
    if (!defaults_.contains(key))
        return {};
    if (auto data = defaults_.dataValue(key))
        if (auto list = decode(*data))
            return std::move(*list);
    keepUnreadable(key);
    return {};
}

// Copies the raw stored value aside: to the first side key that is free, or
// not at all when one of them already holds this very value.
void Store::keepUnreadable(const QString& key) {
    const auto raw = defaults_.value(key);
    if (!raw)
        return;
    for (int attempt = 1; attempt <= maxUnreadableCopies; ++attempt) {
        const QString side = unreadableKey(key, attempt);
        const auto existing = defaults_.value(side);
        if (existing && Defaults::identical(*existing, *raw))
            return;
        if (!existing) {
            defaults_.set(side, *raw);
            qWarning().noquote() << "Store: stored" << key << "cannot be read; kept a copy under" << side;
            return;
        }
    }
    qWarning().noquote() << "Store: stored" << key << "cannot be read and no side key is free";
}

void Store::saveData(const QString& key, const std::optional<QByteArray>& data) {
    if (data)
        defaults_.set(key, *data);
    else
        defaults_.remove(key);
}

void Store::scheduleSave() {
    if (saveWork_)
        saveWork_->cancel();
    saveWork_ = Scheduler::shared().after(saveDelay, [this, copy = look_] { saveLook(copy); });
}

void Store::saveLook(const Look& look) { saveData(keyLook, look.toJson()); }

void Store::flushSave() {
    if (!saveWork_)
        return;
    saveWork_->cancel();
    saveWork_ = nullptr;
    saveLook(look_);
}

void Store::saveDesktopHistory() { saveData(keyDesktopHistory, LookCoding::encodeLooks(desktopHistory_)); }

void Store::saveCustomPalettes() { saveData(keyCustomPalettes, LookCoding::encodePalettes(customPalettes_)); }

void Store::savePresets() { saveData(keyPresets, LookCoding::encodePresets(presets_)); }
