/*
 * Translates the two component enumerations into the data layer's own enumerator by enumerator, so
 * the numbers behind the two sides need not agree.
 */
#include "tasks/Extensions.h"

#include <QString>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Tasks::Extensions {

using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureType;

PictureType ToNative(TaskPictureType value) {
    switch (value) {
    case TaskPictureType::Bing: return PictureType::Bing;
    case TaskPictureType::WindowsSpotlight: return PictureType::WindowsSpotlight;
    case TaskPictureType::Local: return PictureType::Local;
    }
    // Reached when no case matched, which takes a number cast to the enumeration. With no default
    // label above, compilers that check enum switches can point out an enumerator added later.
    throw Platform::NotSupportedException(QString::number(std::int32_t(value)));
}

PersonalizationTarget ToNative(TaskPersonalizationTarget value) {
    switch (value) {
    case TaskPersonalizationTarget::Background: return PersonalizationTarget::Background;
    case TaskPersonalizationTarget::Lockscreen: return PersonalizationTarget::Lockscreen;
    case TaskPersonalizationTarget::None: return PersonalizationTarget::None;
    }
    throw Platform::NotSupportedException(QString::number(std::int32_t(value)));
}

} // namespace Quorvel::BrightmereApp::Tasks::Extensions
