#pragma once
#include <QColor>
#include <QString>

#include "data/Enums/DataEnums.h"
#include "platform/TextStyle.h"

namespace Quorvel::BrightmereApp::Imaging {

// The caption drawn onto a fitted picture, with its style. Lengths are pixels
// of the picture.
class PictureTextOverlayOptions {
public:
    explicit PictureTextOverlayOptions(QString textToIncrust) : TextToIncrust(std::move(textToIncrust)) {}

    // Also the family used when the chosen one cannot be laid out.
    static QString DefaultFontFamily() { return QStringLiteral("Segoe UI"); }

    QString FontFamily = DefaultFontFamily();
    float FontSize = 24.0f;
    Platform::FontStyle FontStyle = Platform::FontStyle::Normal;
    Platform::FontWeight FontWeight = Platform::FontWeights::Normal;
    QString TextToIncrust;
    Data::Enums::TextAlignment TextAlignment = Data::Enums::TextAlignment::BottomRight;
    Platform::Thickness TextThickness{90, 60, 90, 160};
    QColor FontColor = QColor(255, 255, 255, 255);
    bool HasShadowEffect = true;
    float ShadowAmount = 2.0f;
    QColor ShadowColor = QColor(0, 0, 0, 255);
};

} // namespace Quorvel::BrightmereApp::Imaging
