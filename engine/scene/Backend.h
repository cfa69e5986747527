#pragma once
// What the Director needs from the platform for one frame. The window backend (SDL) and the
// headless backend (scripted input, offscreen rendering, captures and dumps) implement it.

namespace eng {

class Director;
class Scene;

class Backend {
public:
    virtual ~Backend() = default;

    // Step 1: turn OS events (or this frame's script lines) into touches and keys and give them to
    // director.getEventDispatcher() (handleTouchBegan/..., handleKeyPressed/...).
    virtual void pollInput(Director& director) = 0;
    // Whether step 6 runs this frame (headless: only frames that are captured).
    virtual bool shouldRender(Director& director) = 0;
    // Step 6: visit the running scene (null before the first scene) and present.
    virtual void render(Director& director, Scene* scene) = 0;
    // After step 6, before the frame's released nodes are freed: captures, dumps, the fixed
    // clock's advance. getTotalFrames() is still this frame's index.
    virtual void frameEnded(Director& director) { (void)director; }
};

}  // namespace eng
