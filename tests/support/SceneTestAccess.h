#pragma once
// The camera state of a scene, open to the tests: they set a spring up, stand a view somewhere and
// read what a step, a gesture or a scripted move did to each value.
#include "scenes/Scene.h"

namespace pellimor {

struct SceneTestAccess {
    static Scene::Camera& camera(Scene& scene) { return scene.cam; }
    static const Scene::Camera& camera(const Scene& scene) { return scene.cam; }
};

// The scene's camera state: cameraOf(*scene)._focusY.
inline auto& cameraOf(Scene& scene) {
    return SceneTestAccess::camera(scene);
}
inline const auto& cameraOf(const Scene& scene) {
    return SceneTestAccess::camera(scene);
}

} // namespace pellimor
