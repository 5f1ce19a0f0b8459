#include "hosts/desktop/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <vector>

#include "hosts/desktop/Gl.h"

namespace dash {

bool writeScreenshot(const std::string& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "cannot take a screenshot of an empty window (" + std::to_string(width) + "x" +
                std::to_string(height) + ")";
        return false;
    }
    // RGBA is the one read every OpenGL takes (ES refuses RGB); the picture keeps the colour alone.
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> read(pixelCount * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    // OpenGL's rows start at the bottom, a PNG's at the top.
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(pixelCount * 3);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from =
            read.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
        unsigned char* to = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x, from += 4, to += 3)
            std::memcpy(to, from, 3);
    }
    if (stbi_write_png(file.c_str(), width, height, 3, pixels.data(), static_cast<int>(rowBytes)) == 0) {
        error = "cannot write the screenshot " + file + " (is the folder there and writable?)";
        return false;
    }
    return true;
}

}  // namespace dash
