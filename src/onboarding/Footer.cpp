/*
 * Paints the Back and primary buttons and places both from one animated number, backShown_, which
 * goes from 0 (no Back) to 1 (Back in full). setStep picks the title and that number's target.
 * Value changes and resizes go through layOut, which derives Back's fade and the primary button's
 * left edge from the same value, so the two stay in step.
 */
#include "onboarding/Footer.h"

#include "platform/Fonts.h"
#include "platform/Symbol.h"
#include "shell/BrandMark.h"
#include "ui/CubicBezier.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

FooterButton::FooterButton(Kind kind, QWidget* parent) : Press(parent), kind_(kind) {
    setCursor(Qt::PointingHandCursor);
    // The footer sits on the window's cream: a dark ring shows keyboard focus.
    setFocusRingColour(Color::ink());
}

void FooterButton::setTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    setAccessibleName(title);
    update();
}

void FooterButton::setFade(qreal fade) {
    if (fade_ == fade)
        return;
    fade_ = fade;
    update();
}

void FooterButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignoring the event lets it travel on to the parent widget.
        event->ignore();
        return;
    }
    Press::keyPressEvent(event);
}

void FooterButton::paintContent(QPainter& painter, const QRectF& rect) {
    if (fade_ <= 0)
        return;
    // Multiplied, so an opacity already set on the painter still counts.
    painter.setOpacity(painter.opacity() * fade_);
    if (kind_ == Kind::back) {
        Shapes::strokeInside(painter, rect, 8, 1, Color::hairline());
        painter.setFont(Fonts::interfaceFont(14, QFont::Medium));
        painter.setPen(Color::ink());
        painter.drawText(rect, Qt::AlignCenter, title_);
        return;
    }
    Shapes::fillRoundedRect(painter, rect, 8, Color::brand());
    const QFont font = Fonts::interfaceFont(14, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Color::cream());
    const qreal middle = rect.center().y();
    // drawText takes the baseline, so it is moved down to centre the text. With ascent 13 and
    // descent 3 it lies 5 below the middle, leaving 8 above and 8 below.
    painter.drawText(QPointF(rect.left() + 16, middle + (metrics.ascent() - metrics.descent()) / 2), title_);
    const qreal side = Symbol::boxSide(12);
    // The symbol is placed by its centre; taking off half its box keeps the right edge 16 from the
    // button's.
    Symbol::paint(painter, QStringLiteral("arrow.right"), QPointF(rect.right() - 16 - side / 2, middle), 12,
                  SymbolWeight::semibold, Color::cream());
}

Footer::Footer(QWidget* parent) : QWidget(parent) {
    setFixedHeight(footerHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    back_ = new FooterButton(FooterButton::Kind::back, this);
    back_->setTitle(QStringLiteral("Back"));
    primary_ = new FooterButton(FooterButton::Kind::primary, this);
    backShown_.setOnChange([this] { layOut(); });
    setStep(0, false);
}

QString Footer::primaryTitle(int step) {
    switch (step) {
    case 0:
        return QStringLiteral("Start cooking");
    case 1:
        return QStringLiteral("Next");
    case 2:
        return QStringLiteral("Serve it");
    default:
        return QStringLiteral("Let's eat");
    }
}

void Footer::setStep(int step, bool animated) {
    primary_->setTitle(primaryTitle(step));
    const double shown = step >= 1 ? 1 : 0;
    if (animated)
        backShown_.animateTo(shown, 0.28, CubicBezier::easeInOut());
    else
        backShown_.jumpTo(shown);
    // From step 1 to 2 the value stays at 1, so the layout does not wait for a change callback.
    layOut();
}

void Footer::layOut() {
    const qreal shown = backShown_.value();
    back_->setGeometry(0, 0, backWidth, footerHeight);
    back_->setFade(shown);
    // Back is gone (and takes no clicks) once it has faded out.
    back_->setVisible(shown > 0);
    // Uses the target, not the current value: Back stops responding as soon as its fade-out
    // begins, while still partly visible.
    back_->setEnabled(backShown_.target() > 0);
    // Halfway through, (84 + 10) * 0.5 puts the edge at 47; at 0 the primary button fills the
    // whole width.
    const int left = int(std::round((backWidth + gap) * shown));
    primary_->setGeometry(left, 0, width() - left, footerHeight);
}

void Footer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}
