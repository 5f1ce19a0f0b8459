#include "hosts/desktop/UiText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "hosts/desktop/SdlContentFile.h"

namespace dash {

namespace {

constexpr float kSizes[] = {20.f, 40.f, 80.f};
// The dark edge is this share of the type's size thick.
constexpr float kEdge = 0.075f;

// Shipped with the game: a phone has no shared fonts folder to look in.
constexpr const char* kTypeFile = "fonts/DejaVuSans-Bold.ttf";

int edgeTexels(float pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels * kEdge)));
}

// The edge's colour, and how far below the letters it reaches (a share of the type's size).
constexpr float kEdgeRgb[3] = {12.f / 255.f, 16.f / 255.f, 34.f / 255.f};
constexpr float kEdgeAlpha = 225.f / 255.f;
constexpr float kDrop = 0.04f;

int dropTexels(float pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels * kDrop)));
}

// Turns every glyph of `font` into the letter on its own dark edge, in one picture: the edge grows
// the glyph by `radius` texels all round (and `drop` more below) into the padding around it, the
// letter is white on it, so a tint colours the letter and leaves the edge dark. One draw of text
// is then one layer of pixels, where a letter over a separate edge (or four offset copies) would
// cost two (or five). `alpha` is the atlas's coverage, `rgba` the picture drawn from it.
void bakeEdges(ImFont& font, const unsigned char* alpha, unsigned char* rgba, int width, int height,
               int radius, int drop) {
    const float diagonal = std::sqrt(2.f);
    std::vector<float> distance;
    for (ImFontGlyph& glyph : font.Glyphs) {
        if (!glyph.Visible) continue;
        const int x0 = static_cast<int>(std::lround(glyph.U0 * static_cast<float>(width)));
        const int y0 = static_cast<int>(std::lround(glyph.V0 * static_cast<float>(height)));
        const int x1 = static_cast<int>(std::lround(glyph.U1 * static_cast<float>(width)));
        const int y1 = static_cast<int>(std::lround(glyph.V1 * static_cast<float>(height)));
        const int left = x0 - radius, top = y0 - radius, right = x1 + radius, bottom = y1 + radius + drop;
        if (left < 0 || top < 0 || right > width || bottom > height) continue;
        const int w = right - left, h = bottom - top;
        const auto at = [&](int x, int y) {
            return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        };
        const auto ink = [&](int x, int y) -> float {
            const int ax = left + x, ay = top + y;
            if (ax < x0 || ax >= x1 || ay < y0 || ay >= y1) return 0.f;
            return static_cast<float>(alpha[static_cast<std::size_t>(ay) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(ax)]) /
                   255.f;
        };
        // Distance to the nearest inked texel, `drop` texels higher: two chamfer passes, good enough
        // for an edge of a few texels.
        distance.assign(static_cast<std::size_t>(w * h), 1e6f);
        for (int y = drop; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink(x, y - drop) >= 0.5f) distance[at(x, y)] = 0.f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float& d = distance[at(x, y)];
                if (x > 0) d = std::min(d, distance[at(x - 1, y)] + 1.f);
                if (y > 0) d = std::min(d, distance[at(x, y - 1)] + 1.f);
                if (x > 0 && y > 0) d = std::min(d, distance[at(x - 1, y - 1)] + diagonal);
                if (x + 1 < w && y > 0) d = std::min(d, distance[at(x + 1, y - 1)] + diagonal);
            }
        for (int y = h - 1; y >= 0; --y)
            for (int x = w - 1; x >= 0; --x) {
                float& d = distance[at(x, y)];
                if (x + 1 < w) d = std::min(d, distance[at(x + 1, y)] + 1.f);
                if (y + 1 < h) d = std::min(d, distance[at(x, y + 1)] + 1.f);
                if (x + 1 < w && y + 1 < h) d = std::min(d, distance[at(x + 1, y + 1)] + diagonal);
                if (x > 0 && y + 1 < h) d = std::min(d, distance[at(x - 1, y + 1)] + diagonal);
            }
        // The letter over its edge: both known before either is written, so the picture is made last.
        std::vector<unsigned char> baked(static_cast<std::size_t>(w * h) * 4u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float letter = ink(x, y);
                const float edge =
                    std::clamp(static_cast<float>(radius) + 0.5f - distance[at(x, y)], 0.f, 1.f) *
                    kEdgeAlpha * (1.f - letter);
                const float cover = letter + edge;
                unsigned char* texel = &baked[at(x, y) * 4u];
                // Around the edge the picture is clear but edge-coloured, so that filtering blends the
                // edge into the scene, not into a white fringe.
                for (int c = 0; c < 3; ++c)
                    texel[c] = static_cast<unsigned char>(std::lround(
                        (cover > 0.f ? (letter + edge * kEdgeRgb[c]) / cover : kEdgeRgb[c]) * 255.f));
                texel[3] = static_cast<unsigned char>(std::lround(cover * 255.f));
            }
        for (int y = 0; y < h; ++y)
            std::copy_n(baked.begin() + static_cast<std::ptrdiff_t>(at(0, y) * 4u), w * 4,
                        rgba + (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(left)) *
                                   4u);
        const float r = static_cast<float>(radius);
        glyph.U0 = static_cast<float>(left) / static_cast<float>(width);
        glyph.V0 = static_cast<float>(top) / static_cast<float>(height);
        glyph.U1 = static_cast<float>(right) / static_cast<float>(width);
        glyph.V1 = static_cast<float>(bottom) / static_cast<float>(height);
        // One texel a pixel of the face (no oversampling): the quad grows as the picture did.
        glyph.X0 -= r;
        glyph.Y0 -= r;
        glyph.X1 += r;
        glyph.Y1 += r + static_cast<float>(drop);
    }
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

void UiFonts::load(const std::filesystem::path& contentDir, std::string& note) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (readSdlContentFile(contentDir / kTypeFile, ttf_, note)) {
        for (float pixels : kSizes) {
            ImFontConfig config;
            // One texel per pixel of the face: the edge grows glyphs texel by texel.
            config.OversampleH = 1;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            // The bytes stay ours (every face reads the same ones).
            config.FontDataOwnedByAtlas = false;
            const auto add = [&] {
                return atlas.AddFontFromMemoryTTF(ttf_.data(), static_cast<int>(ttf_.size()), pixels,
                                                  &config);
            };
            Face face{pixels, add(), nullptr};
            face.edge = add();
            if (face.font && face.edge) faces_.push_back(face);
        }
    }
    if (faces_.empty()) {
        if (note.empty()) note = (contentDir / kTypeFile).string() + ": not a type ImGui can read";
        note += "; using ImGui's own type";
        ImFontConfig config;
        config.SizePixels = 13.f;
        faces_.push_back({13.f, atlas.AddFontDefault(&config), nullptr});
        return;
    }
    trueType_ = true;
    // Room around every glyph for the grown copy of its neighbour and its own.
    const float largest = kSizes[std::size(kSizes) - 1];
    atlas.TexGlyphPadding = 2 * edgeTexels(largest) + dropTexels(largest) + 2;
    atlas.Build();
    unsigned char* alpha = nullptr;
    unsigned char* rgba = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    // The picture the renderer uploads, made from the coverage now: the edged faces are then baked in it.
    atlas.GetTexDataAsRGBA32(&rgba, &width, &height);
    for (const Face& face : faces_)
        bakeEdges(*face.edge, alpha, rgba, width, height, edgeTexels(face.pixels), dropTexels(face.pixels));
}

UiFonts::Face UiFonts::pick(float pixels) const {
    if (faces_.empty()) return {13.f, ImGui::GetFont(), nullptr};
    for (const Face& face : faces_)
        if (face.pixels >= pixels * 0.8f) return face;
    return faces_.back();
}

ImVec2 measureText(const UiFonts& fonts, std::string_view text, const TextStyle& style) {
    ImFont* font = fonts.pick(style.pixels).font;
    ImVec2 size{0.f, 0.f};
    for (std::string_view line : linesOf(text)) {
        const ImVec2 lineSize =
            font->CalcTextSizeA(style.pixels, 1e9f, 0.f, line.data(), line.data() + line.size());
        size.x = std::max(size.x, lineSize.x);
        size.y += style.pixels;
    }
    return size;
}

void drawText(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 centre,
              const TextStyle& style) {
    const UiFonts::Face face = fonts.pick(style.pixels);
    const std::vector<std::string_view> lines = linesOf(text);
    float y = centre.y - style.pixels * static_cast<float>(lines.size()) * 0.5f;
    const float alpha = static_cast<float>((style.colour >> IM_COL32_A_SHIFT) & 0xFF) / 255.f;
    const ImU32 edge = IM_COL32(12, 16, 34, static_cast<int>(225.f * alpha));
    const float t = std::max(1.f, style.pixels * 0.05f);
    for (std::string_view line : lines) {
        const char* begin = line.data();
        const char* end = begin + line.size();
        const ImVec2 size = face.font->CalcTextSizeA(style.pixels, 1e9f, 0.f, begin, end);
        const ImVec2 at{centre.x - size.x * 0.5f, y};
        if (style.outlined && face.edge) {
            // The edged face carries letter and edge in one picture, tinted by the text's colour.
            list.AddText(face.edge, style.pixels, at, style.colour, begin, end);
        } else {
            if (style.outlined)
                for (const ImVec2 d :
                     {ImVec2{-t, -t}, ImVec2{t, -t}, ImVec2{-t, t * 1.8f}, ImVec2{t, t * 1.8f}})
                    list.AddText(face.font, style.pixels, {at.x + d.x, at.y + d.y}, edge, begin, end);
            list.AddText(face.font, style.pixels, at, style.colour, begin, end);
        }
        y += style.pixels;
    }
}

ImU32 shade(ImU32 colour, float factor) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x = std::clamp(c.x * factor, 0.f, 1.f);
    c.y = std::clamp(c.y * factor, 0.f, 1.f);
    c.z = std::clamp(c.z * factor, 0.f, 1.f);
    return ImGui::ColorConvertFloat4ToU32(c);
}

}  // namespace dash
