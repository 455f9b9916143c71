#include "app/pages/overlay/OverlayOptionItems.h"

#include "core/Resources/LocalizedStrings.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Models {

using Core::Resources::LocalizedStrings;

FontStyleItem::FontStyleItem(Platform::FontStyle key, QObject* parent)
    : QObject(parent), key_(key),
      name_(LocalizedStrings::Get(QStringLiteral("FontStyle_") +
                                  (key == Platform::FontStyle::Italic    ? QStringLiteral("Italic")
                                   : key == Platform::FontStyle::Oblique ? QStringLiteral("Oblique")
                                                                         : QStringLiteral("Normal")))) {}

int FontStyleItem::QtStyle() const {
    switch (key_) {
    case Platform::FontStyle::Italic: return 1;
    case Platform::FontStyle::Oblique: return 2;
    default: return 0;
    }
}

FontWeightItem::FontWeightItem(Platform::FontWeight key, QObject* parent)
    : QObject(parent), key_(key), name_(LocalizedStrings::Get(QStringLiteral("FontWeight_%1").arg(key.Weight))) {}

TextAlignmentItem::TextAlignmentItem(Data::Enums::TextAlignment key, QObject* parent)
    : QObject(parent), key_(key), name_(LocalizedStrings::Get(QStringLiteral("TextAlignment_") + Platform::EnumName(key))) {}

} // namespace Quorvel::BrightmereApp::Models
