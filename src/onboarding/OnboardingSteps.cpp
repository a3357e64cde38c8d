/*
 * Builds the four pages of the first run and the small widgets they are made of, and paints the
 * counter, dividers, starter rows and link by hand. The pages keep no settings of their own: their
 * pickers read and write the Store through bindings, and the Store's change signals make the
 * pickers refresh, so a change from elsewhere shows too. Clicks on rows and on the link go out
 * through callbacks given at construction. The welcome page also runs a chain of delayed ticks for
 * its steam, which has to be started and stopped from outside.
 */
#include "onboarding/OnboardingSteps.h"

#include "model/Palette.h"
#include "model/Store.h"
#include "onboarding/HandleDemoTimeline.h"
#include "onboarding/SettingRow.h"
#include "onboarding/StarterBowls.h"
#include "onboarding/Switch.h"
#include "onboarding/TextBlock.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/MotionPreference.h"
#include "platform/Symbol.h"
#include "shell/BrandMark.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QColor inkAt(qreal opacity) {
    QColor color = Color::ink();
    color.setAlphaF(float(opacity));
    return color;
}

// Unpacks 0xRRGGBB: 0x336699 gives red 51, green 102 and blue 153. Bits above the low 24 are
// masked away.
QColor rgbColor(Rgb value) { return QColor(int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)); }

QFont trackedFont(int size, QFont::Weight weight) {
    QFont font = Fonts::interfaceFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    return font;
}

// A vertical stack of the step's pieces, 14 points apart, from the top.
QVBoxLayout* stepLayout(QWidget* step) {
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    return layout;
}

}  // namespace

// --- Text styles ------------------------------------------------------

TextBlock* StepText::title(const QString& text, int size) {
    auto* block = new TextBlock(text, Fonts::titleFont(size), Color::brand());
    block->setLineSpacing(-8);
    block->setAccessibleName(text);
    return block;
}

TextBlock* StepText::body(const QString& text) {
    auto* block = new TextBlock(text, trackedFont(14, QFont::Normal), inkAt(0.62));
    block->setLineSpacing(3);
    return block;
}

// --- Step counter -----------------------------------------------------

namespace {
QFont counterFont() { return Fonts::interfaceFont(12, QFont::Medium); }
// Every digit takes the widest digit's advance.
qreal digitCell(const QFontMetricsF& metrics) {
    // With a common cell the text after a digit stays in place when the step changes, even where
    // the font draws a 1 narrower than a 4.
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar::fromLatin1(digit)));
    return widest;
}
// Has to advance exactly as StepCounter::paintEvent does, since sizeHint relies on it; a
// difference would cut the text off or leave a gap.
qreal counterWidth(const QString& text, const QFontMetricsF& metrics) {
    qreal width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? digitCell(metrics) : metrics.horizontalAdvance(c);
    return width;
}
}  // namespace

StepCounter::StepCounter(QWidget* parent) : QWidget(parent) {
    // Presses on the counter go through to what lies behind it, so it does not block dragging the
    // window.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStep(0);
}

QString StepCounter::text() const { return QStringLiteral("%1 / 4").arg(step_ + 1); }

// Takes the step counted from 0 and shows it counted from 1, so step 2 reads "3 / 4". The range is
// not checked here. A repaint is enough without a new layout pass, because steps 0 to 3 all give
// one digit and so the same width.
void StepCounter::setStep(int step) {
    step_ = step;
    setAccessibleName(QStringLiteral("Step %1 of 4").arg(step + 1));
    update();
}

QSize StepCounter::sizeHint() const {
    const QFontMetricsF metrics(counterFont());
    // Rounded up, because a fraction cut off would clip the last glyph.
    return {int(std::ceil(counterWidth(text(), metrics))), int(std::ceil(metrics.height()))};
}

void StepCounter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = counterFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(inkAt(0.6));
    const qreal cell = digitCell(metrics);
    qreal x = 0;
    for (const QChar c : text()) {
        const qreal advance = metrics.horizontalAdvance(c);
        if (c.isDigit()) {
            // Centres the digit in its cell: with a cell of 8 and an advance of 6 it starts 1
            // further right, and x still moves on by 8.
            painter.drawText(QPointF(x + (cell - advance) / 2, metrics.ascent()), QString(c));
            x += cell;
        } else {
            painter.drawText(QPointF(x, metrics.ascent()), QString(c));
            x += advance;
        }
    }
}

// --- Divider ----------------------------------------------------------

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Color::hairline());
}

// --- Starter-look row -------------------------------------------------

BowlRow::BowlRow(const Bowl& bowl, std::function<void()> pick, QWidget* parent)
    : Clickable(parent), id_(bowl.id), stripes_(Palette::row(bowl.look.palette).hex), pick_(std::move(pick)) {
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(bowl.id);
}

void BowlRow::setChosen(bool chosen) {
    // BowlStep::setChosen calls this on every row, so rows whose state stays the same return here
    // without a repaint.
    if (chosen_ == chosen)
        return;
    chosen_ = chosen;
    update();
}

void BowlRow::click() {
    // Calling an empty std::function would throw, so a row without a callback ignores the click.
    if (pick_)
        pick_();
}

void BowlRow::addAccessibleState(QAccessible::State& state) const {
    // The role is a plain button, so the choice has to be reported through the state; on screen it
    // shows only as weight and checkmark.
    state.selectable = true;
    state.selected = chosen_;
}

void BowlRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    // The swatch: one equal stripe per colour of the palette row.
    const QRectF swatch(0, middle - 9, 30, 18);
    // The clip rounds the swatch's corners. It has to be lifted by the restore below before the
    // name and checkmark are drawn, since both lie outside the swatch.
    painter.save();
    painter.setClipPath(Shapes::roundedRect(swatch, 4));
    // The lower bound of 1 avoids a division by zero for an empty palette row; the loop then
    // paints nothing.
    const qreal stripe = swatch.width() / qreal(std::max<size_t>(1, stripes_.size()));
    for (size_t i = 0; i < stripes_.size(); ++i) {
        // Each stripe reaches to the next one's start, so no seam shows.
        const qreal left = swatch.left() + stripe * qreal(i);
        // With four colours a stripe is 7.5 wide: the first is painted from 0 to 8 and the second
        // then covers it from 7.5 on. The last ends at the swatch's own edge, 30, not at a rounded
        // value.
        const qreal right = i + 1 == stripes_.size() ? swatch.right() : std::ceil(left + stripe);
        painter.fillRect(QRectF(left, swatch.top(), right - left, swatch.height()), rgbColor(stripes_[i]));
    }
    painter.restore();

    const QFont font = trackedFont(14, chosen_ ? QFont::DemiBold : QFont::Normal);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Color::ink());
    // Puts the baseline where the text's full height is centred on the row: an ascent of 12 and a
    // descent of 4 place it 4 below the middle, so the text reaches 8 up and 8 down.
    painter.drawText(QPointF(swatch.right() + 12, middle + (metrics.ascent() - metrics.descent()) / 2), id_);
    if (chosen_) {
        const qreal side = Symbol::boxSide(11);
        Symbol::paint(painter, QStringLiteral("checkmark"), QPointF(width() - side / 2, middle), 11,
                      SymbolWeight::bold, Color::brand());
    }
}

// --- Link -------------------------------------------------------------

namespace {
// Used for both measuring and painting, so the hinted size always fits the drawn text.
QFont linkFont() {
    QFont font = Fonts::interfaceFont(12, QFont::Medium);
    font.setUnderline(true);
    return font;
}
}  // namespace

LinkButton::LinkButton(const QString& text, std::function<void()> open, QWidget* parent)
    : Clickable(parent), text_(text), open_(std::move(open)) {
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    // The fixed policy keeps the layout from stretching the link, so the area that takes clicks
    // stays as large as the text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkButton::click() {
    if (open_)
        open_();
}

QSize LinkButton::sizeHint() const {
    const QFontMetricsF metrics(linkFont());
    return {int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height()))};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = linkFont();
    painter.setFont(font);
    painter.setPen(inkAt(0.6));
    painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), text_);
}

// --- Step 0 -----------------------------------------------------------

namespace {
constexpr int64_t steamIntervalMs = 200;

// The brand mark as decoration: assistive technology skips it.
class DecorativeMark final : public TobrenvaltMarkView, public AccessibleControl {
public:
    using TobrenvaltMarkView::TobrenvaltMarkView;
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    bool isAccessibilityHidden() const override { return true; }
};
}  // namespace

WelcomeStep::WelcomeStep(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = stepLayout(this);
    mark_ = new DecorativeMark(TobrenvaltMarkView::Ink::brand, 0, this);
    mark_->setFixedSize(56, 56);
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addSpacing(40);
    layout->addWidget(mark_, 0, Qt::AlignLeft);
    layout->addSpacing(4);
    layout->addWidget(StepText::title(QStringLiteral("Tobrenvalt"), 58));
    layout->addWidget(StepText::body(
        QStringLiteral("Wallpapers simmered one pixel at a time. Made on your computer, still or gently moving.")));
    layout->addStretch(1);
}

// Cancels a pending tick while the members are still alive; without one the call returns at once.
WelcomeStep::~WelcomeStep() { setSteaming(false); }

// The tick handle doubles as the running flag: isSteaming only asks whether it is set. Stopping
// therefore has to reset the handle as well as cancel it, or the next start would be taken for a
// repeat and ignored.
void WelcomeStep::setSteaming(bool steaming) {
    if (steaming == isSteaming())
        return;
    if (!steaming) {
        tick_->cancel();
        tick_.reset();
        return;
    }
    tick();
}

// Draws the steam for the current time and books the next call, so one call keeps the chain going
// until setSteaming(false). Each round reads the wall clock afresh, so late calls do not add up:
// 1250 ms past the reference gives count 6 and a wait of 150 ms, which is 0.15 s.
void WelcomeStep::tick() {
    const HandleDemoTimeline::Ticks ticks = HandleDemoTimeline::ticksAt(Clock::shared().wallNow(), steamIntervalMs);
    // Under Reduce Motion the ticks go on with the steam at 0, so a change of the preference is
    // picked up at the next tick.
    mark_->setSteam(MotionPreference::reduceMotion() ? 0 : ticks.count);
    // The next tick falls on the next whole step of the timeline.
    QPointer<WelcomeStep> self = this;
    // The guard ends the chain if the page is gone or the steam was stopped. While the callback
    // runs the old handle is still set, and tick() replaces it, so isSteaming stays true between
    // rounds.
    tick_ = Scheduler::shared().after(double(ticks.msToNext) / 1000.0, [self] {
        if (self && self->tick_)
            self->tick();
    });
}

// --- Step 1 -----------------------------------------------------------

LadleStep::LadleStep(Store& store, QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = stepLayout(this);
    layout->addSpacing(40);
    layout->addWidget(StepText::title(QStringLiteral("Meet the ladle")));
    layout->addWidget(StepText::body(QStringLiteral(
        "A small circle waits on the edge of your screen. Click it for quick actions, click again to open the kitchen.")));

    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 18, 0, 0);
    side->setSpacing(8);
    auto* caption = new TextBlock(QStringLiteral("Keep it on the"), Fonts::interfaceFont(12, QFont::Medium), inkAt(0.6));
    caption->setWrapping(false);
    side->addWidget(caption, 0, Qt::AlignLeft);
    // The bindings hold a guarded pointer, not the reference: once the Store is destroyed, reading
    // falls back to the left edge and writing does nothing.
    QPointer<Store> target(&store);
    edgePicker_ = new Segmented<Edge>({{QStringLiteral("Left"), Edge::left}, {QStringLiteral("Right"), Edge::right}},
                                      Binding<Edge>([target] { return target ? target->edge() : Edge::left; },
                                                    [target](const Edge& edge) {
                                                        if (target)
                                                            target->setEdge(edge);
                                                    }));
    side->addWidget(edgePicker_);
    layout->addLayout(side);
    layout->addStretch(1);
    // Follows edge changes made anywhere, not just by this picker. The picker is the connection's
    // context, so the connection ends with it and the lambda cannot reach a deleted picker.
    connect(&store, &Store::edgeChanged, edgePicker_, [this] { edgePicker_->refresh(); });
}

// --- Step 2 -----------------------------------------------------------

BowlStep::BowlStep(Store& store, std::function<void(const Bowl&)> pick, QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = stepLayout(this);
    layout->addSpacing(22);
    layout->addWidget(StepText::title(QStringLiteral("Pick a bowl")));

    auto* list = new QVBoxLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    const std::vector<Bowl>& bowls = starterBowls();
    for (const Bowl& bowl : bowls) {
        // The callback holds a reference into the starter list and not a copy of the bowl, so that
        // list must outlive the rows and must not be reallocated. Each row gets its own copy of
        // pick.
        auto* row = new BowlRow(bowl, [pick, &bowl] { pick(bowl); }, this);
        rows_.push_back(row);
        list->addWidget(row);
        // Lines go between rows only, so six looks get five dividers. The last row is found by its
        // id, which relies on the ids being distinct.
        if (bowl.id != bowls.back().id) {
            list->addWidget(new Divider(this));
            ++dividers_;
        }
    }
    layout->addLayout(list);

    QPointer<Store> target(&store);
    // Without a Store the picker reads as animated.
    motionPicker_ = new Segmented<bool>({{QStringLiteral("Still"), false}, {QStringLiteral("Animated"), true}},
                                        Binding<bool>([target] { return target ? target->motion() : true; },
                                                      [target](const bool& motion) {
                                                          if (target)
                                                              target->setMotion(motion);
                                                      }),
                                        {QStringLiteral("livephoto.slash"), QStringLiteral("livephoto")});
    auto* motion = new QVBoxLayout;
    motion->setContentsMargins(0, 4, 0, 12);
    motion->addWidget(motionPicker_);
    layout->addLayout(motion);
    layout->addStretch(1);
    connect(&store, &Store::motionChanged, motionPicker_, [this] { motionPicker_->refresh(); });
}

// Sets the mark on the matching row and clears it on the others, so it also removes the earlier
// choice. An id that no row has leaves none chosen. It does not call the pick callback.
void BowlStep::setChosen(const QString& id) {
    for (BowlRow* row : rows_)
        row->setChosen(row->bowlId() == id);
}

// --- Step 3 -----------------------------------------------------------

WarmStep::WarmStep(Store& store, Binding<bool> atLogin, std::function<void()> openMakerPage, QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* layout = stepLayout(this);
    layout->addSpacing(40);
    layout->addWidget(StepText::title(QStringLiteral("Keep it warm")));
    layout->addWidget(StepText::body(QStringLiteral("Two small things. Both can be changed later from the tray.")));

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 10, 0, 0);
    rows->setSpacing(0);
    // This switch works on the binding passed in, not on the Store, and no signal is connected to
    // it here: whoever owns the value has to call refresh() on the switch after changing it.
    loginSwitch_ = new Switch(std::move(atLogin), QStringLiteral("Open at login"));
    rows->addWidget(new SettingRow(QStringLiteral("Open at login"),
                                   QStringLiteral("The ladle is there when your computer starts."), loginSwitch_, this));
    rows->addWidget(new Divider(this));
    QPointer<Store> target(&store);
    // The values are minutes: 1440 is 24 times 60, and 0 stands for never, which is also what the
    // picker reads when the Store is gone.
    freshPicker_ = new Segmented<int64_t>(
        {{QStringLiteral("Hourly"), 60}, {QStringLiteral("Daily"), 1440}, {QStringLiteral("Never"), 0}},
        Binding<int64_t>([target] { return target ? target->shuffleMinutes() : int64_t(0); },
                         [target](const int64_t& minutes) {
                             if (target)
                                 target->setShuffleMinutes(minutes);
                         }),
        {}, true);
    rows->addWidget(new SettingRow(QStringLiteral("Fresh bowl"), QStringLiteral("Serve a new wallpaper on its own."),
                                   freshPicker_, this));
    layout->addLayout(rows);

    makerLink_ = new LinkButton(QStringLiteral("Made by Venhollis"), std::move(openMakerPage), this);
    layout->addSpacing(4);
    layout->addWidget(makerLink_, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // Keeps the picker right when the interval is changed outside this page.
    connect(&store, &Store::shuffleMinutesChanged, freshPicker_, [this] { freshPicker_->refresh(); });
}
