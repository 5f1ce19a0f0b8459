// libFuzzer target: no text may crash the scene-list reader; it gives a scene order or one line saying why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/ContentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto order = dash::parseSceneList(text, error);
    if (!order && (error.empty() || error.find('\n') != std::string::npos)) __builtin_trap();
    if (order && (order->names.empty() || order->opening < 0 ||
                  order->opening >= static_cast<int>(order->names.size())))
        __builtin_trap();
    return 0;
}
