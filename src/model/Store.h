#pragma once

#include "model/Look.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Defaults;
class RandomSource;

// The one observable model of the looks and settings. Main thread only.
//
// A plain set compares with the stored value and emits the member's signal only
// when it changed, but always runs the member's follow-up (save or callback).
// An in-place change goes through an edit… function that always emits and
// always runs the follow-up, once.
class Store final : public QObject {
    Q_OBJECT

public:
    // The shared instance, made on first use from Defaults::standard().
    static Store& shared();
    // A store over the given defaults (tests make their own).
    explicit Store(Defaults& defaults, QObject* parent = nullptr);
    ~Store() override;

    Defaults& defaults() const { return defaults_; }

    // The working look (debounced save 0.4 s after the last set).
    const Look& look() const { return look_; }
    void setLook(const Look& look);
    // The look the editor blends from, and when that blend began (media clock).
    const Look& previous() const { return previous_; }
    double transitionStart() const { return transitionStart_; }

    // Undo history of the working look, newest last, at most 40; run only.
    const std::vector<Look>& history() const { return history_; }
    void setHistory(const std::vector<Look>& history);

    // The look on the desktop; none until the first apply.
    const std::optional<Look>& desktop() const { return desktop_; }
    void setDesktop(const std::optional<Look>& desktop);
    // Earlier desktop looks, oldest first, at most 40.
    const std::vector<Look>& desktopHistory() const { return desktopHistory_; }
    void setDesktopHistory(const std::vector<Look>& history);
    const std::optional<Look>& desktopPrevious() const { return desktopPrevious_; }
    double desktopTransitionStart() const { return desktopTransitionStart_; }

    // The editor's still (false) or animated (true) choice; whether the desktop
    // plays animated.
    bool motion() const { return motion_; }
    void setMotion(bool motion);
    bool appliedMotion() const { return appliedMotion_; }
    void setAppliedMotion(bool motion);

    // The palette edit: draft colours, the user palette being edited (none for a
    // new one) and the working look's custom colours from before the edit.
    const std::optional<std::vector<Rgb>>& draftStops() const { return draftStops_; }
    void setDraftStops(const std::optional<std::vector<Rgb>>& stops);
    void editDraftStops(const std::function<void(std::vector<Rgb>&)>& change);
    const std::optional<int>& draftStopsIndex() const { return draftStopsIndex_; }
    void setDraftStopsIndex(const std::optional<int>& index);
    const std::optional<std::vector<Rgb>>& stopsBeforeEdit() const { return stopsBeforeEdit_; }
    void setStopsBeforeEdit(const std::optional<std::vector<Rgb>>& stops);

    // The user's palettes and presets; in-place edits notify and save once.
    const std::vector<std::vector<Rgb>>& customPalettes() const { return customPalettes_; }
    void setCustomPalettes(const std::vector<std::vector<Rgb>>& palettes);
    void editCustomPalettes(const std::function<void(std::vector<std::vector<Rgb>>&)>& change);
    const std::vector<Preset>& presets() const { return presets_; }
    void setPresets(const std::vector<Preset>& presets);
    void editPresets(const std::function<void(std::vector<Preset>&)>& change);

    int64_t shuffleMinutes() const { return shuffleMinutes_; }
    void setShuffleMinutes(int64_t minutes);
    Edge edge() const { return edge_; }
    void setEdge(Edge edge);
    bool handleHidden() const { return handleHidden_; }
    void setHandleHidden(bool hidden);

    // Where newWallpaper draws its random looks (nullptr: the system source).
    void setRandomSource(RandomSource* source) { random_ = source; }

    // Called after every apply to the desktop, with continueEditorPhase.
    std::function<void(bool)> onApply;
    // Called after every set of shuffleMinutes, edge or handleHidden.
    std::function<void()> onChange;

    // Saving.
    void scheduleSave();
    void saveDesktopHistory();
    void saveCustomPalettes();
    void savePresets();
    // At quit: writes the working look at once if any save was scheduled.
    void flushSave();
    // True while a debounced save has been scheduled this run.
    bool hasSaveWork() const { return saveWork_ != nullptr; }

    // Operations.
    void beginTransition(const Look& look);
    void commitLook(const Look& look);
    void pushHistory(const Look& look);
    void undo();
    void applyToDesktop(const std::optional<Look>& look, bool recordHistory,
                        std::optional<bool> motion, bool continueEditorPhase);
    void newWallpaper();
    void previousWallpaper();
    void cancelDraftStops();
    bool isApplied() const;
    QSet<QString> referencedImagePaths() const;

    static constexpr int historyCap = 40;
    static constexpr double saveDelay = 0.4;
    // A stored list that cannot be read is copied under this key (or the same
    // with "-2", "-3" ... when that already holds another value) before the
    // store starts the list empty, so the next save cannot destroy it.
    static QString unreadableKey(const QString& key, int attempt = 1);

Q_SIGNALS:
    void lookChanged();
    void historyChanged();
    void desktopChanged();
    void desktopHistoryChanged();
    void motionChanged();
    void appliedMotionChanged();
    void draftStopsChanged();
    void draftStopsIndexChanged();
    void stopsBeforeEditChanged();
    void customPalettesChanged();
    void presetsChanged();
    void shuffleMinutesChanged();
    void edgeChanged();
    void handleHiddenChanged();

private:
    void load();
    template <typename List>
    List loadList(const QString& key, std::optional<List> (*decode)(const QByteArray&));
    std::optional<Look> loadLook(const QString& key);
    void keepUnreadable(const QString& key);
    void saveLook(const Look& look);
    void saveData(const QString& key, const std::optional<QByteArray>& data);
    void appendToHistory(const Look& look);

    Defaults& defaults_;
    RandomSource* random_ = nullptr;
    Look look_;
    Look previous_;
    double transitionStart_ = -10;
    std::vector<Look> history_;
    std::optional<Look> desktop_;
    std::vector<Look> desktopHistory_;
    std::optional<Look> desktopPrevious_;
    double desktopTransitionStart_ = -10;
    bool motion_ = true;
    bool appliedMotion_ = false;
    std::optional<std::vector<Rgb>> draftStops_;
    std::optional<int> draftStopsIndex_;
    std::optional<std::vector<Rgb>> stopsBeforeEdit_;
    std::vector<std::vector<Rgb>> customPalettes_;
    std::vector<Preset> presets_;
    int64_t shuffleMinutes_ = 0;
    Edge edge_ = Edge::left;
    bool handleHidden_ = false;
    DelayedTaskHandle saveWork_;
};
