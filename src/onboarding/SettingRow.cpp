#include "onboarding/SettingRow.h"

#include "onboarding/TextBlock.h"
#include "platform/Fonts.h"
#include "shell/BrandMark.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingRow::SettingRow(const QString& title, const QString& detail, QWidget* accessory, QWidget* parent)
    : QWidget(parent), accessory_(accessory) {
    QFont titleFont = Fonts::interfaceFont(14, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    title_ = new TextBlock(title, titleFont, Color::ink(), this);
    QColor detailColor = Color::ink();
    detailColor.setAlphaF(0.62f);
    // The texts wrap in whatever the control leaves them.
    detail_ = new TextBlock(detail, Fonts::interfaceFont(12), detailColor, this);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(detail_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(12);
    row->addLayout(texts, 1);
    row->addSpacing(8);  // the flexible space is at least 8 points
    accessory->setParent(this);
    row->addWidget(accessory, 0, Qt::AlignVCenter);
    // As high as its wrapped texts need.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}
