#pragma once

#include <cstdint>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/PixelRect.h"
#include "platform/sdl/RedrawRegions.h"
#include "platform/sdl/SdlTexts.h"
#include "platform/sdl/SdlTextures.h"

struct SDL_Texture;

namespace platform {

// How one drawer goes on this frame, worked out before anything is drawn so the frame knows
// where every drawer lands.
struct ItemPlan {
    PixelRect bounds;  // empty: nothing of it shows
    bool whole = true;
    // Its pixels are told apart piece by piece (an emitter's particles): the frame's looks hold
    // one for each piece, and none for the drawer itself.
    bool pieces = false;
    std::size_t firstParticle = 0;  // where its particles' bounds start
    // An upright sprite copied from a picture made at its size on screen, at (x, y).
    bool copy = false;
    SdlTextures::SizedPicture picture;
    int x = 0, y = 0;
    SDL_Texture* texture = nullptr;            // any other sprite, the mesh's or particles'
    const SdlTexts::Rendered* text = nullptr;  // a label's rendered text
    // It follows from the drawer's look and the screen alone, not from what covers it.
    bool settled = false;
    std::uint64_t look = 0;  // the drawer's look it was planned for
};

// The frame being drawn and the one on screen.
struct FramePlan {
    std::vector<DrawItem> items;
    std::vector<ItemPlan> plans;
    // One for each item, in the items' order, then one for each piece of those drawn in pieces.
    std::vector<DrawnLook> looks;
    std::vector<DrawnLook> onScreen;
    std::vector<PixelRect> regions;
    std::vector<PixelRect> particleBounds;  // every planned particle's, emitter by emitter
    // The turned picture each of them is copied from, where it is (none where the renderer
    // turns it), found once a frame and not again for each region it is drawn in.
    std::vector<SdlTextures::SizedPicture> particlePictures;
    std::vector<PixelRect> occluders;  // wholly opaque pictures nearer than what is planned now
    std::uint64_t screenLook = 0;      // the window's size and view, which every look depends on
    // The drawers of the frame on screen and how they went, for a frame that finds a drawer
    // with the look it had there: its plan is taken over instead of worked out again.
    std::vector<DrawItem> onScreenItems;
    std::vector<ItemPlan> onScreenPlans;
    bool onScreenDirect = false;  // that frame was laid on the window's pixels by this code
    // Which of those each drawer of this frame is, or none, while the frame is planned.
    std::vector<std::size_t> before;
};

}  // namespace platform
