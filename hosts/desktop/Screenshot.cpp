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
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom, a PNG's at the top.
    std::vector<unsigned char> row(rowBytes);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* top = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        unsigned char* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        std::memcpy(row.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.data(), rowBytes);
    }
    if (stbi_write_png(file.c_str(), width, height, 3, pixels.data(), static_cast<int>(rowBytes)) == 0) {
        error = "cannot write the screenshot " + file + " (is the folder there and writable?)";
        return false;
    }
    return true;
}

}  // namespace dash
