#pragma once
#include "engine/render/RenderFrame.h"

namespace engine {

/// The renderer behind the engine (the frontend's OpenGL one, an offscreen one for
/// screenshots). Called on the main thread at render time of every frame, after lateUpdate and
/// before visibility events; it reads the components it is given and must not change the scene.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void drawFrame(const RenderFrame& frame) = 0;
};

}  // namespace engine
