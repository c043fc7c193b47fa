/*
 * Computes the box pixel by pixel from the distance between the pixel's centre and the rounded
 * edge. That one distance gives both the alpha and, for an outlined box, the grey rim.
 */
#include "platform/RoundedBox.h"

#include <cmath>

namespace platform {

std::vector<std::uint8_t> RoundedBoxPixels(int size, float cornerRadius, bool outlined) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) *
                                     static_cast<std::size_t>(size) * 4);
    const float half = static_cast<float>(size) / 2;
    std::size_t i = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Signed distance to the rounded square's edge, negative inside.
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - cornerRadius);
            const float dy = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - cornerRadius);
            // With size 32 and radius 8, the corner pixel has dx = dy = 7.5 and lies about 2.6
            // outside, so it is clear.
            const float outside = std::hypot(std::fmax(dx, 0.0f), std::fmax(dy, 0.0f)) +
                                  std::fmin(std::fmax(dx, dy), 0.0f) - cornerRadius;
            // The edge fades over one pixel: full at -0.5, half at 0, none at 0.5.
            const float coverage = std::fmin(std::fmax(0.5f - outside, 0.0f), 1.0f);
            const std::uint8_t shade = outlined && outside > -4 ? 150 : 255;
            pixels[i++] = shade;
            pixels[i++] = shade;
            pixels[i++] = shade;
            pixels[i++] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    }
    return pixels;
}

}  // namespace platform
