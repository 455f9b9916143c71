#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/Device/DeviceEnums.h"

// The rules behind Device's answers, apart from the sources they read.
namespace Quorvel::BrightmereApp::Core::DeviceRules {

struct OsVersion {
    std::uint64_t Major = 0;
    std::uint64_t Minor = 0;
    std::uint64_t Build = 0;
    std::uint64_t Revision = 0;
    QString Text() const; // "major.minor.build.revision"
};

// A device-family version: a decimal 64-bit number whose four 16-bit fields,
// from the highest, are major, minor, build and revision. Throws
// FormatException for a text that is not such a number.
OsVersion ParseDeviceFamilyVersion(const QString& text);

// The form factor a device-family text ("Linux.Desktop") stands for.
Enums::DeviceFormFactorType FormFactorFromFamily(const QString& family);

// The first preferred language whose region is the home region ("fr-FR" for
// FR), else the region itself.
QString ContentCulture(const QString& region, const QStringList& preferredLanguages);

bool IsInChina(const QString& countryCode, const QString& contentCulture, const QString& cultureName);

// A navigation bar takes part of the screen when the view's visible height in
// raw pixels, cut to a whole number, falls short of the display's height.
bool HasSoftwareNavigationBar(double visibleHeight, double rawPixelsPerViewPixel, double displayHeight);

} // namespace Quorvel::BrightmereApp::Core::DeviceRules
