// The one place stb_image_write is compiled; static, so nothing else sees it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "frontend/bitmap.h"

namespace frontend {

bool WritePng(const std::string& path, const Bitmap& image) {
    // stb_image_write reads width × height × 4 bytes without knowing the buffer's length, so any
    // other size is refused: a 10×10 image must hold exactly 400.
    if (image.empty() ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        engine::Log::Error("FRONTEND", "screenshot '{}': the image is empty", path);
        return false;
    }
    // The last argument is the row stride; rows are packed without padding.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        engine::Log::Error("FRONTEND", "cannot write PNG '{}'", path);
        return false;
    }
    return true;
}

}  // namespace frontend
