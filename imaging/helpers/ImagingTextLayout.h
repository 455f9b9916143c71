#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <vector>
#include <vips/vips8>

#include "imaging/PictureTextOverlayOptions.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

// Where a caption goes on a picture and how its lines fall.
struct CaptionPlacement {
    float FirstBoxWidth = 0; // the box width before any narrowing
    float BoxWidth = 0;      // the width the narrowing ended with
    float BoxHeight = 0;
    float X = 0; // top left corner of the box on the picture
    float Y = 0;
    std::vector<float> WidthsTried; // every width the narrowing laid the text out at
    std::vector<int> LineLengths;   // UTF-16 units of each laid-out line at BoxWidth
    QString FontFamily;             // the installed family the text is drawn in
    float FontSize = 0;             // the size drawn: smaller than asked when the text is taller than the picture
};

// Makes the process's font map, whose font configuration loads on a thread of
// its own meanwhile, so the first caption finds it ready sooner.
void PrepareCaptionFonts();

// A caption laid out for a picture of W x H pixels. The text is wrapped by
// whole words into a box whose width depends on the alignment; the box is
// narrowed while the last line stays much shorter than the one before it, so
// that the lines come out evenly long.
class CaptionLayout {
public:
    CaptionLayout(const PictureTextOverlayOptions& options, float width, float height);
    ~CaptionLayout();
    CaptionLayout(const CaptionLayout&) = delete;
    CaptionLayout& operator=(const CaptionLayout&) = delete;

    // None for an alignment that places nothing.
    const std::optional<CaptionPlacement>& Placement() const { return placement_; }

    // Draws the caption (its blurred shadow first, when asked for) onto an
    // 8-bit sRGB picture of the layout's size. Only the text's box and the
    // shadow's margin around it are touched.
    vips::VImage DrawOnto(const vips::VImage& picture) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<CaptionPlacement> placement_;
};

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
