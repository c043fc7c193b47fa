/*
 * Refits the camera on each update with a known screen size, keeping the view's width and sharing
 * out the extra height.
 */
#include "app/TallScreenFit.h"

#include <algorithm>

#include "platform/Scene.h"

void TallScreenFit::Update() {
    platform::Camera& camera = scene().camera;
    if (camera.screenWidth <= 0 || camera.screenHeight <= 0 || designAspect <= 0) {
        return;
    }
    const float screen = camera.screenWidth / camera.screenHeight;
    const float aspect = std::clamp(screen, std::min(tallestAspect, designAspect), designAspect);
    camera.aspect = aspect;
    camera.orthographicSize = designSize * designAspect / aspect;
    const float extra = 2 * (camera.orthographicSize - designSize);
    // At 9:19.5 the half height is 9.75 and `extra` is 3.5; its third, 1.17, is cut to 0.8.
    const float bottom = designPosition.y - designSize - std::min(extra * bottomShare, bottomMost);
    camera.position = {designPosition.x, bottom + camera.orthographicSize};
}
