/*
 * Turns each overlay option's value into a resource key and stores the localized text once, at
 * construction, so existing items keep their names if the language changes later.
 */
#include "app/pages/overlay/OverlayOptionItems.h"

#include "core/Resources/LocalizedStrings.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Models {

using Core::Resources::LocalizedStrings;

namespace {
// The display text of an option, by the key its value makes.
QString Named(const QString& key) { return LocalizedStrings::Get(key); }
} // namespace

// A value other than Italic or Oblique takes the normal text, matching the default branch of
// QtStyle.
FontStyleItem::FontStyleItem(Platform::FontStyle key, QObject* parent)
    : QObject(parent), key_(key),
      name_(Named(key == Platform::FontStyle::Italic    ? QStringLiteral("FontStyle_Italic")
                  : key == Platform::FontStyle::Oblique ? QStringLiteral("FontStyle_Oblique")
                                                        : QStringLiteral("FontStyle_Normal"))) {}

int FontStyleItem::QtStyle() const {
    switch (key_) {
    case Platform::FontStyle::Italic: return 1;
    case Platform::FontStyle::Oblique: return 2;
    default: return 0;
    }
}

// Weight 700, for example, looks up FontWeight_700, so a newly offered weight needs a resource
// under its own number.
FontWeightItem::FontWeightItem(Platform::FontWeight key, QObject* parent)
    : QObject(parent), key_(key), name_(Named(QLatin1String("FontWeight_") + QString::number(key.Weight))) {}

TextAlignmentItem::TextAlignmentItem(Data::Enums::TextAlignment key, QObject* parent)
    : QObject(parent), key_(key), name_(Named(QLatin1String("TextAlignment_") + Platform::EnumName(key))) {}

} // namespace Quorvel::BrightmereApp::Models
