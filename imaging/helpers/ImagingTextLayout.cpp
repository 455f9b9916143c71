/*
 * Lays out a caption with Pango in a box whose width, place and font size follow from the
 * picture's size, then draws it, with an optional blurred shadow, as a layer over the picture. The
 * constructor does the measuring once and records the outcome in placement_ and in Impl's offsets
 * and ink extents; DrawOnto reads these back and changes none of them. One process-wide mutex
 * guards the font map and the Pango objects. An alignment outside the nine listed leaves no
 * placement, and drawing then returns the picture as it came.
 */
#include "imaging/helpers/ImagingTextLayout.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <mutex>
#include <pango/pangocairo.h>

#include "imaging/helpers/internal/ImagingOverlay.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Data::Enums::TextAlignment;
using vips::VImage;

namespace {

// One font map for the process, so fonts are looked up and loaded once; Pango
// objects are not thread-safe, so every use of them holds this lock.
std::mutex& PangoLock() {
    static std::mutex lock;
    return lock;
}

// Call with PangoLock held. The map is kept for the life of the process.
PangoFontMap* SharedFontMap() {
    static PangoFontMap* map = pango_cairo_font_map_new();
    return map;
}

} // namespace

void PrepareCaptionFonts() {
    std::lock_guard lock(PangoLock());
    SharedFontMap();
}

struct CaptionLayout::Impl {
    PictureTextOverlayOptions options;
    // The bytes given to Pango; its line offsets are byte positions into this text.
    QByteArray utf8;
    PangoContext* context = nullptr;
    PangoFontDescription* font = nullptr;
    PangoLayout* layout = nullptr;
    float verticalOffset = 0;   // of the text inside its box
    float horizontalOffset = 0; // off a side of the picture the text would cross
    PangoRectangle ink{};       // of the laid-out text, from its origin

    explicit Impl(const PictureTextOverlayOptions& o) : options(o), utf8(o.TextToIncrust.toUtf8()) {}
    // Takes the lock itself, so it must not run while the same thread holds it. If the constructor
    // throws, its lock guard is unwound before impl_ is destroyed, which keeps this from
    // deadlocking.
    ~Impl() {
        std::lock_guard lock(PangoLock());
        if (layout) g_object_unref(layout);
        if (font) pango_font_description_free(font);
        if (context) g_object_unref(context);
    }

    // Converts pixels to Pango units of 1/1024 pixel: 360 becomes 368640.
    void SetWidth(float width) { pango_layout_set_width(layout, int(std::lround(double(width) * PANGO_SCALE))); }

    // One count per laid-out line that holds characters.
    std::vector<int> LineLengths() const {
        // Counts UTF-16 units rather than bytes, so an accented letter counts once. Lines without
        // bytes are skipped, which keeps blank lines out of the ratio the constructor forms.
        std::vector<int> lengths;
        for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
            const auto* line = static_cast<PangoLayoutLine*>(item->data);
            if (line->length <= 0) continue;
            lengths.push_back(int(QString::fromUtf8(utf8.constData() + line->start_index, line->length).size()));
        }
        return lengths;
    }

    // The installed family that fontconfig gives for the description, or
    // empty when none can be loaded at all.
    QString LoadableFamily() const {
        PangoFont* loaded = pango_context_load_font(context, font);
        if (!loaded) return {};
        PangoFontDescription* described = pango_font_describe(loaded);
        // The family name belongs to the description, so it is copied before the description is
        // freed.
        const QString family = QString::fromUtf8(pango_font_description_get_family(described));
        pango_font_description_free(described);
        g_object_unref(loaded);
        return family;
    }
};

namespace {

PangoStyle ToPango(Platform::FontStyle style) {
    switch (style) {
    case Platform::FontStyle::Oblique: return PANGO_STYLE_OBLIQUE;
    case Platform::FontStyle::Italic: return PANGO_STYLE_ITALIC;
    default: return PANGO_STYLE_NORMAL;
    }
}

bool IsCentred(TextAlignment a) {
    return a == TextAlignment::TopCenter || a == TextAlignment::BottomCenter || a == TextAlignment::MiddleCenter;
}

// A Gaussian blur of a coverage mask with soft borders: outside the mask
// counts as empty. The mask's margin leaves room for the spread.
std::vector<float> Blur(const std::vector<float>& mask, int width, int height, double sigma) {
    // Also keeps a sigma of 0 away from the kernel, where 0 / 0 would fill the mask with NaN.
    if (sigma < 0.1) return mask;
    // Three sigmas to each side: a sigma of 2 gives a radius of 6 and 13 weights.
    const int radius = int(std::ceil(3.0 * sigma));
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = float(std::exp(-i * i / (2 * sigma * sigma)));
    // Scaled to add up to 1, so the inside of a solid area keeps its coverage.
    for (float& k : kernel) k = float(k / sum);
    // The blur is separable, so rows are blurred first and columns after. With 13 weights that
    // takes 26 products a pixel instead of 169.
    std::vector<float> across(mask.size(), 0.0f), result(mask.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        const float* in = mask.data() + size_t(y) * width;
        float* out = across.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            float v = 0;
            for (int i = std::max(-radius, -x); i <= std::min(radius, width - 1 - x); ++i)
                v += in[x + i] * kernel[size_t(i + radius)];
            out[x] = v;
        }
    }
    for (int y = 0; y < height; ++y) {
        float* out = result.data() + size_t(y) * width;
        // Adds whole weighted rows instead of walking down each column, so memory is read in
        // order. The limits drop rows outside the mask without rescaling the remaining weights.
        for (int i = std::max(-radius, -y); i <= std::min(radius, height - 1 - y); ++i) {
            const float k = kernel[size_t(i + radius)];
            const float* in = across.data() + size_t(y + i) * width;
            for (int x = 0; x < width; ++x) out[x] += in[x] * k;
        }
    }
    return result;
}

// Text over its shadow as one straight-alpha RGBA layer.
QByteArray Blend(const std::vector<float>& text, const std::vector<float>* shadow, const QColor& textColour,
                 const QColor& shadowColour) {
    // May start uninitialized because both paths of the loop write all four bytes.
    QByteArray rgba(qsizetype(text.size()) * 4, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(rgba.data());
    const float tr = float(textColour.red()), tg = float(textColour.green()), tb = float(textColour.blue());
    const float sr = float(shadowColour.red()), sg = float(shadowColour.green()), sb = float(shadowColour.blue());
    const float ta = float(textColour.alphaF()), sa = float(shadowColour.alphaF());
    for (size_t i = 0; i < text.size(); ++i, out += 4) {
        // The shadow counts only where the text lets it through. Half-covered opaque white text
        // over a full black shadow gives 0.5 + 0.5 = 1 for alpha and 255 * 0.5 / 1, rounded to
        // 128, for each colour.
        const float at = std::clamp(text[i], 0.0f, 1.0f) * ta;
        const float as = shadow ? std::clamp((*shadow)[i], 0.0f, 1.0f) * sa * (1 - at) : 0.0f;
        const float a = at + as;
        // An empty pixel has no colour to recover, and the divisions below would be by zero.
        if (a <= 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        out[0] = static_cast<unsigned char>(std::lround((tr * at + sr * as) / a));
        out[1] = static_cast<unsigned char>(std::lround((tg * at + sg * as) / a));
        out[2] = static_cast<unsigned char>(std::lround((tb * at + sb * as) / a));
        out[3] = static_cast<unsigned char>(std::lround(a * 255));
    }
    return rgba;
}

} // namespace

CaptionLayout::CaptionLayout(const PictureTextOverlayOptions& options, float width, float height)
    : impl_(std::make_unique<Impl>(options)) {
    // Rejects NaN and infinity as well as sizes that are not positive, before any Pango object is
    // made.
    if (!std::isfinite(options.FontSize) || options.FontSize <= 0)
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("FontSize"));
    // An amount of 0 is allowed and gives an unblurred shadow; the amount is not checked while the
    // effect is off.
    if (options.HasShadowEffect && !(options.ShadowAmount >= 0 && std::isfinite(options.ShadowAmount)))
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("ShadowAmount"));

    Impl& d = *impl_;
    std::lock_guard lock(PangoLock());
    d.context = pango_font_map_create_context(SharedFontMap());
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    // Grey antialiasing suits the one-byte coverage mask DrawOnto renders into. With metric
    // hinting off, advances are not rounded to whole pixels, so text width follows the font size
    // closely.
    cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(d.context, fontOptions);
    cairo_font_options_destroy(fontOptions);

    d.font = pango_font_description_new();
    pango_font_description_set_family(d.font, options.FontFamily.toUtf8().constData());
    // An absolute size makes FontSize a number of pixels, with no conversion from points by
    // resolution.
    pango_font_description_set_absolute_size(d.font, double(options.FontSize) * PANGO_SCALE);
    pango_font_description_set_style(d.font, ToPango(options.FontStyle));
    pango_font_description_set_weight(d.font, PangoWeight(options.FontWeight.Weight));

    // fontconfig stands an installed family in for one that is missing; only
    // when nothing can be loaded does the default family get its turn.
    QString family = d.LoadableFamily();
    if (family.isEmpty()) {
        pango_font_description_set_family(d.font, PictureTextOverlayOptions::DefaultFontFamily().toUtf8().constData());
        family = d.LoadableFamily();
        if (family.isEmpty())
            throw Platform::NotSupportedException(QStringLiteral("No font can be loaded for the caption."));
    }

    d.layout = pango_layout_new(d.context);
    // The layout keeps its own copy of the description, so each later change of size has to be set
    // on it again.
    pango_layout_set_font_description(d.layout, d.font);
    pango_layout_set_wrap(d.layout, PANGO_WRAP_WORD);
    pango_layout_set_text(d.layout, d.utf8.constData(), int(d.utf8.size()));

    const TextAlignment alignment = options.TextAlignment;
    CaptionPlacement p;
    p.FontFamily = family;
    // On a picture 1200 wide, a centred caption starts with a box of 600 and one at a side with
    // 500.
    p.FirstBoxWidth = IsCentred(alignment) ? width * 0.5f : width / 12.0f * 5.0f;
    p.BoxHeight = height * 0.5f;
    d.SetWidth(p.FirstBoxWidth);

    // Narrow the box while the last line is at most a third of the one
    // before it; the decrement grows by a step each pass.
    const float step = p.FirstBoxWidth >= 100.0f ? 100.0f : 35.0f;
    float w = p.FirstBoxWidth;
    for (int i = 0;;) {
        // The first pass subtracts nothing. From 600 with a step of 100, the widths are 600, 500
        // and 300; the next would be 0.
        w = w - float(i) * step;
        bool stop = false;
        // When the box would shrink to a step or less, or after nine passes, the narrowing is
        // given up and the first width restored, so the text is not left in a needlessly thin box.
        if (step >= w || i > 8) {
            stop = true;
            w = p.FirstBoxWidth;
            d.SetWidth(w);
        } else if (i > 0) {
            d.SetWidth(w);
        }
        p.WidthsTried.push_back(w);
        p.LineLengths = d.LineLengths();
        ++i;
        const auto n = p.LineLengths.size();
        // The quotient is a whole-number division, so exceeding 2.5 means 3 or more: lines of 21
        // and 7 characters narrow the box again, while 20 and 7 give 2 and end the loop.
        if (stop || n < 2 || !(double(p.LineLengths[n - 2] / p.LineLengths[n - 1]) > 2.5)) break;
    }
    p.BoxWidth = w;

    const double L = options.TextThickness.Left, T = options.TextThickness.Top;
    const double R = options.TextThickness.Right, B = options.TextThickness.Bottom;
    const double W = width, H = height, BH = p.BoxHeight;
    // These are the box's top left corner for each alignment; centre and middle ignore the
    // margins. With W 1200, a right margin of 20 and a box of 500, right is 680.
    const double left = L, centre = (W - w) * 0.5, right = W - R - w;
    const double top = T, bottom = H - BH - B, middle = (H - BH) * 0.5;
    PangoAlignment horizontal = PANGO_ALIGN_LEFT;
    enum { Top, Middle, Bottom } vertical = Top;
    double x = 0, y = 0;
    switch (alignment) {
    case TextAlignment::TopLeft: x = left, y = top; break;
    case TextAlignment::TopCenter: x = centre, y = top, horizontal = PANGO_ALIGN_CENTER; break;
    case TextAlignment::TopRight: x = right, y = top, horizontal = PANGO_ALIGN_RIGHT; break;
    case TextAlignment::BottomLeft: x = left, y = bottom, vertical = Bottom; break;
    case TextAlignment::BottomCenter: x = centre, y = bottom, horizontal = PANGO_ALIGN_CENTER, vertical = Bottom; break;
    case TextAlignment::BottomRight: x = right, y = bottom, horizontal = PANGO_ALIGN_RIGHT, vertical = Bottom; break;
    case TextAlignment::MiddleLeft: x = left, y = middle, vertical = Middle; break;
    case TextAlignment::MiddleCenter: x = centre, y = middle, horizontal = PANGO_ALIGN_CENTER, vertical = Middle; break;
    case TextAlignment::MiddleRight: x = right, y = middle, horizontal = PANGO_ALIGN_RIGHT, vertical = Middle; break;
    default: return; // no place: nothing is drawn
    }
    p.X = float(x);
    p.Y = float(y);
    pango_layout_set_alignment(d.layout, horizontal);

    // The text stays on the picture at any font size: within the margins
    // vertically (the whole height for the middle alignments, which ignore
    // them, or when they leave no room) and within its width, set smaller
    // while it is larger than that, and moved off an edge it would cross.
    double roomTop = 0, roomBottom = H;
    // With H 800 and margins of 20, the room runs from 20 to 780. Margins of 500 and 400 would
    // cross, so the whole height is used. Asking for at least one pixel also keeps the division by
    // room sound.
    if (vertical != Middle && std::clamp(H - B, 0.0, H) - std::clamp(T, 0.0, H) >= 1.0)
        roomTop = std::clamp(T, 0.0, H), roomBottom = std::clamp(H - B, 0.0, H);
    const double room = roomBottom - roomTop;
    PangoRectangle logical;
    pango_layout_get_extents(d.layout, &d.ink, &logical);
    // The larger of height against room and width against picture; above 1 the text does not fit.
    // It captures by reference, so each call sees the latest extents.
    const auto tallness = [&] {
        return std::max(double(logical.height) / PANGO_SCALE / room, double(logical.width) / PANGO_SCALE / W);
    };
    double size = options.FontSize;
    // A smaller font can also wrap differently, so the text is measured again after each change.
    // Twelve passes and a size of 1 bound the loop.
    for (int pass = 0; pass < 12 && tallness() > 1.0 && size > 1.0; ++pass) {
        // Aims 2% below the exact fit and rounds down: size 80 at a ratio of 2 becomes 39.
        size = std::max(1.0, std::floor(size / tallness() * 0.98));
        pango_font_description_set_absolute_size(d.font, size * PANGO_SCALE);
        pango_layout_set_font_description(d.layout, d.font);
        pango_layout_get_extents(d.layout, &d.ink, &logical);
    }
    p.FontSize = float(size);
    // Taken again because shrinking the font may have moved the line breaks.
    p.LineLengths = d.LineLengths();
    const double textHeight = double(logical.height) / PANGO_SCALE;
    // Text 100 high in a box of 400 starts 150 down for middle and 300 down for bottom. The offset
    // is negative when the text is taller than the box.
    const double offset = vertical == Top ? 0.0 : vertical == Middle ? (BH - textHeight) * 0.5 : BH - textHeight;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not permit. Text taller than the room then starts at its top.
    const double textTop = std::clamp(y + offset, roomTop, std::max(roomTop, roomBottom - textHeight));
    d.verticalOffset = float(textTop - y);
    // A word longer than the box runs past it (lines break at whole words
    // only), but not past the picture's sides.
    const double textLeft = x + double(logical.x) / PANGO_SCALE, textWidth = double(logical.width) / PANGO_SCALE;
    // Text 400 wide starting at 900 on a picture of 1200 is moved to 800, an offset of -100. Text
    // wider than the picture starts at its left side.
    d.horizontalOffset = float(std::clamp(textLeft, 0.0, std::max(0.0, W - textWidth)) - textLeft);
    placement_ = std::move(p);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
CaptionLayout::~CaptionLayout() = default;

VImage CaptionLayout::DrawOnto(const VImage& picture) const {
    if (!placement_) return picture;
    const Impl& d = *impl_;
    const PictureTextOverlayOptions& o = d.options;
    const double originX = double(placement_->X) + d.horizontalOffset;
    const double originY = double(placement_->Y) + d.verticalOffset;

    const PangoRectangle& ink = d.ink;
    const double sigma = o.HasShadowEffect ? double(o.ShadowAmount) : 0.0;
    // Three sigmas match the blur's radius, and two more pixels are spare: a sigma of 2 gives 8.
    const int margin = int(std::ceil(3.0 * sigma)) + 2;
    // Edges are rounded outwards, so partly covered pixels stay inside the layer.
    const int x0 = int(std::floor(originX + double(ink.x) / PANGO_SCALE)) - margin;
    const int y0 = int(std::floor(originY + double(ink.y) / PANGO_SCALE)) - margin;
    const int x1 = int(std::ceil(originX + double(ink.x + ink.width) / PANGO_SCALE)) + margin;
    const int y1 = int(std::ceil(originY + double(ink.y + ink.height) / PANGO_SCALE)) + margin;
    // The part of the text's box that lies on the picture.
    const int cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
    const int cx1 = std::min(x1, picture.width()), cy1 = std::min(y1, picture.height());
    // Leaves early when the layer misses the picture or the text has no ink, as with spaces. The
    // clipped corners serve this test alone; the layer keeps its full size, and x0 or y0 may be
    // negative.
    if (cx1 <= cx0 || cy1 <= cy0 || ink.width <= 0 || ink.height <= 0) return picture;

    const int layerWidth = x1 - x0, layerHeight = y1 - y0;
    std::vector<float> coverage(size_t(layerWidth) * size_t(layerHeight));
    {
        // Held until the mask is copied out; blurring and blending work on local vectors and run
        // without the lock.
        std::lock_guard lock(PangoLock());
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, layerWidth, layerHeight);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            throw Platform::InvalidOperationException(QStringLiteral("The caption layer cannot be created."));
        }
        cairo_t* cr = cairo_create(surface);
        // Moves the layer's corner to 0,0 and keeps the fraction: an origin of 100.4 with x0 at 92
        // draws at 8.4.
        cairo_translate(cr, originX - x0, originY - y0);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        pango_cairo_show_layout(cr, d.layout);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        // Rows can be padded beyond layerWidth, so they are stepped by the stride while coverage
        // is packed tightly.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int row = 0; row < layerHeight; ++row)
            for (int col = 0; col < layerWidth; ++col)
                coverage[size_t(row) * layerWidth + col] = data[qsizetype(row) * stride + col] / 255.0f;
        cairo_surface_destroy(surface);
    }
    std::vector<float> shadow;
    // The shadow is the text's own mask blurred in place, with no shift.
    if (o.HasShadowEffect) shadow = Blur(coverage, layerWidth, layerHeight, sigma);
    return Internal::LayOver(picture,
                             Blend(coverage, o.HasShadowEffect ? &shadow : nullptr, o.FontColor, o.ShadowColor), x0, y0,
                             layerWidth, layerHeight);
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
