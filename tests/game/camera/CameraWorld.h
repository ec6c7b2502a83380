#pragma once
// The camera, touch, scale and cursor tests: the scene world with a test level that does what the
// levels do with the base: its picture layer anchored at the picture's centre and placed from the
// camera every frame, hot spots on it, and the level's order of touch handling with a drag of a
// "Key" onto a "Lock".
#include "game/scene/SceneWorld.h"

#include "core/FrameClock.h"
#include "platform/animation/Juggler.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Sprite.h"
#include "platform/events/KeyboardEvent.h"

#include <cmath>
#include <string>
#include <vector>

namespace cameratest {

class CamScene : public pellimor::Scene {
public:
    // What a level gets to see of the base.
    using Scene::bWasFirstMove;
    using Scene::bWasMoving;
    using Scene::bZoomingGesture;
    using Scene::draggingObject;
    using Scene::mPoint;
    using Scene::onMouseWheelEvent;
    using Scene::stopCamera;

    void onInit() override {
        Scene::onInit();
        AnimSkretLayer = pellimor::Assets::getTimelineObject("LevelAScene", true);
        AnimSkretLayer->setPivotX(850);
        AnimSkretLayer->setPivotY(600);
        addChild(AnimSkretLayer);
        addQuadSensor(*AnimSkretLayer, "BG", 0, 0, gameWidth, gameHeight);
        addQuadSensor(*AnimSkretLayer, "Key", 200, 300, 200, 200);
        addQuadSensor(*AnimSkretLayer, "Lock", 1100, 300, 300, 300);
        addBoky();
        updateParalax(0);
    }
    void dispose() override {
        if (AnimSkretLayer) {
            AnimSkretLayer->removeFromParent(false);
            AnimSkretLayer.reset();
        }
        Scene::dispose();
    }
    void onEnterFrame(platform::EnterFrameEvent& e) override {
        updateFocus(e.passedTime());
        updateParalax(e.passedTime());
    }
    void updateParalax(double passedTime) override {
        if (AnimSkretLayer) {
            AnimSkretLayer->setScale(1 + scalePercent());
            const double kx = 0.5 * positionX() / stageCenterX();
            const double ky = 0.5 * positionY() / stageCenterY();
            const double ox = scaleX() * 1700 - stageWidth();
            const double oy = scaleX() * 1200 - stageHeight();
            const double s = AnimSkretLayer->scaleX();
            AnimSkretLayer->setX((850 * s - 850 + ox) * kx);
            AnimSkretLayer->setY((600 * s - 600 + oy) * ky);
            if (_layerBoky) {
                _layerBoky->setX(AnimSkretLayer->x());
                _layerBoky->setY(AnimSkretLayer->y());
                _layerBoky->setScale(s);
            }
        }
        Scene::updateParalax(passedTime);
    }

    // The order in which the levels handle the touches of a hot spot.
    void onTouchSensor(platform::TouchEvent& e) override {
        sTouchesBegan.clear();
        sTouchesMoved.clear();
        sTouchesEnded.clear();
        for (platform::Touch* t : e.touches()) {
            if (t->phase() == platform::TouchPhase::Began) sTouchesBegan.push_back(t);
            if (t->phase() == platform::TouchPhase::Moved) sTouchesMoved.push_back(t);
            if (t->phase() == platform::TouchPhase::Ended) sTouchesEnded.push_back(t);
        }
        for (auto it = sTouchesBegan.rbegin(); it != sTouchesBegan.rend(); ++it) {
            auto* sensor = dynamic_cast<pellimor::ISensor*>((*it)->target());
            if (sensor && !draggingObject && sensor->name() == "Key") {
                globalToLocal(platform::Point{(*it)->globalX(), (*it)->globalY()}, mPoint);
                auto item = std::make_shared<platform::Quad>(40, 40, 0xFFCC00);
                item->setName("KeyItem");
                onDragItemObject(item);
            }
        }
        for (auto it = sTouchesEnded.rbegin(); it != sTouchesEnded.rend(); ++it) {
            auto* sensor = dynamic_cast<pellimor::ISensor*>((*it)->target());
            if (!sensor || !sensor->enabled()) continue;
            if (!bWasMoving) taps.push_back(sensor->name());
            if (draggingObject) {
                platform::Point drop{(*it)->globalX(), (*it)->globalY() + draggingObject->childAt(0)->y()};
                std::shared_ptr<pellimor::ISensor> under = mGlobal.hitTestSensor(drop);
                drops.push_back(under ? under->name() : std::string());
                removeDraggingObject();
            }
        }
        for (auto it = sTouchesMoved.rbegin(); it != sTouchesMoved.rend(); ++it) {
            if (!dynamic_cast<pellimor::ISensor*>((*it)->target())) continue;
            globalToLocal(platform::Point{(*it)->globalX(), (*it)->globalY()}, mPoint);
            if (draggingObject) {
                draggingObject->setX(mPoint.x);
                draggingObject->setY(mPoint.y);
            }
        }
    }

    std::vector<std::string> taps;  // tap actions that ran
    std::vector<std::string> drops; // where a dragged object was dropped ("" for nowhere)
};

class World : public scenetest::World {
public:
    World() {
        loadShared();
        // LevelA's packs, for the picture layer.
        pellimor::Assets::addAssetFileToPreload("LevelA");
        pellimor::Assets::instance().preloadFiles();
        runUntil([] {
            return pellimor::Assets::isFileLoaded("LevelA") && pellimor::Assets::instance().isNotPreloading();
        });
    }

    // A camera scene at the bottom of the root, current and started, on a stage of the given size.
    std::shared_ptr<CamScene> enterCamScene(int width = 1280, int height = 720) {
        framework->stage().setStageSize(width, height);
        auto s = std::make_shared<CamScene>();
        root->addChildAt(s, 0);
        pellimor::Global::currentScene = s;
        s->onInit();
        // The scene's fade from black is cut short, so that its hot spots take touches at once.
        if (const auto& quad = global().qZatmivacka) {
            pellimor::frameClock().removeTweens(quad.get());
            quad->removeFromParent(false);
        }
        cam = s;
        return s;
    }

    // Fingers, in stage coordinates; a frame processes what was queued.
    void press(int id, double x, double y) {
        framework->touchProcessor().enqueue(id, platform::TouchPhase::Began, x, y);
    }
    void move(int id, double x, double y) {
        framework->touchProcessor().enqueue(id, platform::TouchPhase::Moved, x, y);
    }
    void lift(int id, double x, double y) {
        framework->touchProcessor().enqueue(id, platform::TouchPhase::Ended, x, y);
    }
    void wheel(int steps) { rt.nativeStage().mouseWheel(steps, 100, 100); }

    platform::Point stageCentreOf(const std::string& sensor) { return centreOf(*global().getSensor(sensor)); }

    std::shared_ptr<CamScene> cam;
};

} // namespace cameratest
