#include "hosts/desktop/UiText.h"

#include <algorithm>
#include <filesystem>

namespace dash {

namespace {

constexpr float kSizes[] = {20.f, 40.f, 80.f};

const char* const kFaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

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

void UiFonts::load() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    std::error_code ignored;
    for (const char* face : kFaces) {
        if (!std::filesystem::is_regular_file(face, ignored)) continue;
        for (float pixels : kSizes) {
            ImFontConfig config;
            // Large glyphs need no sub-pixel copies; they only fill the atlas.
            config.OversampleH = pixels < 30.f ? 2 : 1;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            if (ImFont* font = atlas.AddFontFromFileTTF(face, pixels, &config)) fonts_.push_back({pixels, font});
        }
        if (!fonts_.empty()) {
            trueType_ = true;
            return;
        }
    }
    ImFontConfig config;
    config.SizePixels = 13.f;
    fonts_.push_back({13.f, atlas.AddFontDefault(&config)});
}

ImFont* UiFonts::pick(float pixels) const {
    if (fonts_.empty()) return ImGui::GetFont();
    for (const Sized& sized : fonts_)
        if (sized.pixels >= pixels * 0.8f) return sized.font;
    return fonts_.back().font;
}

ImVec2 measureText(const UiFonts& fonts, std::string_view text, const TextStyle& style) {
    ImFont* font = fonts.pick(style.pixels);
    ImVec2 size{0.f, 0.f};
    for (std::string_view line : linesOf(text)) {
        const ImVec2 lineSize = font->CalcTextSizeA(style.pixels, 1e9f, 0.f, line.data(), line.data() + line.size());
        size.x = std::max(size.x, lineSize.x);
        size.y += style.pixels;
    }
    return size;
}

void drawText(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 centre, const TextStyle& style) {
    ImFont* font = fonts.pick(style.pixels);
    const std::vector<std::string_view> lines = linesOf(text);
    float y = centre.y - style.pixels * static_cast<float>(lines.size()) * 0.5f;
    const float alpha = static_cast<float>((style.colour >> IM_COL32_A_SHIFT) & 0xFF) / 255.f;
    const ImU32 edge = IM_COL32(10, 14, 30, static_cast<int>(215.f * alpha));
    const float t = std::max(1.f, style.pixels * 0.055f);
    for (std::string_view line : lines) {
        const char* begin = line.data();
        const char* end = begin + line.size();
        const ImVec2 size = font->CalcTextSizeA(style.pixels, 1e9f, 0.f, begin, end);
        const ImVec2 at{centre.x - size.x * 0.5f, y};
        if (style.outlined) {
            // Four copies make the edge; the lower two reach further and double as a drop shadow.
            // Each copy is a full pass of the text's pixels, so there are no more of them.
            for (const ImVec2 d : {ImVec2{-t, -t}, ImVec2{t, -t}, ImVec2{-t, t * 1.8f}, ImVec2{t, t * 1.8f}})
                list.AddText(font, style.pixels, {at.x + d.x, at.y + d.y}, edge, begin, end);
        }
        list.AddText(font, style.pixels, at, style.colour, begin, end);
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
