// A layer laid over a picture as its pixels stream through. libvips' own
// composite and insert would do it too, but they make the whole pipeline
// (the decoder, the scaling, the encoder) work in small tiles instead of
// strips, which costs a fit more than the caption itself.
#include "imaging/helpers/internal/ImagingOverlay.h"

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

using vips::VImage;

namespace {

struct Layer {
    VImage picture; // held as long as the result is
    QByteArray rgba;
    VipsRect area;
};

void FreeLayer(VipsImage*, void* layer) { delete static_cast<Layer*>(layer); }

// Blends as libvips' composite does OVER an opaque picture: each channel
// (layer * alpha + picture * (255 - alpha)) / 255, the fraction dropped.
void Blend(unsigned char* pixels, const unsigned char* layer, int count) {
    for (int i = 0; i < count; ++i, pixels += 3, layer += 4) {
        const unsigned alpha = layer[3];
        if (alpha == 0) continue;
        for (int band = 0; band < 3; ++band)
            pixels[band] = static_cast<unsigned char>((layer[band] * alpha + pixels[band] * (255 - alpha)) / 255);
    }
}

int GenerateLaidOver(VipsRegion* out, void* sequence, void*, void* data, gboolean*) {
    auto* in = static_cast<VipsRegion*>(sequence);
    const auto* layer = static_cast<const Layer*>(data);
    VipsRect wanted = out->valid;
    VipsRect overlap;
    vips_rect_intersectrect(&wanted, &layer->area, &overlap);
    if (vips_rect_isempty(&overlap)) {
        // Untouched rows are the picture's own, not copied.
        if (vips_region_prepare(in, &wanted)) return -1;
        return vips_region_region(out, in, &wanted, wanted.left, wanted.top);
    }
    if (vips_region_prepare_to(in, out, &wanted, wanted.left, wanted.top)) return -1;
    const auto* rows = reinterpret_cast<const unsigned char*>(layer->rgba.constData());
    for (int y = overlap.top; y < VIPS_RECT_BOTTOM(&overlap); ++y) {
        const size_t from =
            (size_t(y - layer->area.top) * size_t(layer->area.width) + size_t(overlap.left - layer->area.left)) * 4;
        Blend(reinterpret_cast<unsigned char*>(VIPS_REGION_ADDR(out, overlap.left, y)), rows + from, overlap.width);
    }
    return 0;
}

} // namespace

VImage LayOver(const VImage& picture, QByteArray layer, int x, int y, int width, int height) {
    if (picture.bands() != 3 || picture.format() != VIPS_FORMAT_UCHAR)
        throw Platform::ArgumentException(QStringLiteral("The picture is not three 8-bit bands."));
    if (width <= 0 || height <= 0 || layer.size() != qsizetype(width) * height * 4)
        throw Platform::ArgumentException(
            QStringLiteral("The layer is not %1 x %2 RGBA pixels.").arg(width).arg(height));
    auto* held = new Layer{picture, std::move(layer), VipsRect{x, y, width, height}};
    VipsImage* out = vips_image_new();
    g_signal_connect(out, "postclose", G_CALLBACK(FreeLayer), held);
    // Any demand style: the picture's own goes on.
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_ANY, held->picture.get_image(), nullptr) ||
        vips_image_generate(out, vips_start_one, GenerateLaidOver, vips_stop_one, held->picture.get_image(), held)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
