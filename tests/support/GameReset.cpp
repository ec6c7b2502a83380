/*
 * Clears the static state of the game and framework classes by calling each class's own reset in
 * turn. Such state lives as long as the process, so without this one test's values would show up
 * in the next. A class that gains static state needs its reset called here too.
 */
#include "GameReset.h"

#include "Main.h"
#include "Pellimor2.h"
#include "States.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/Debug.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "display/TimelineShape2.h"
#include "display/TimelineSprite.h"
#include "gui/Menu.h"
#include "platform/display/Image.h"
#include "platform/gpu/SubTexture.h"
#include "scenes/LevelFactory.h"
#include "scenes/Scene.h"

namespace gametest {

void resetGameState() {
    // Global is reset by two separate calls, and the one for its scenes runs ahead of every other
    // reset.
    pellimor::Global::resetScenesForTests();
    pellimor::Global::resetForTests();
    pellimor::Scene::resetForTests();
    pellimor::LevelFactory::resetForTests();
    pellimor::States::resetForTests();
    pellimor::Pellimor2::resetForTests();
    pellimor::Menu::resetForTests();
    pellimor::Assets::resetForTests();
    pellimor::TimelineMovie::resetForTests();
    pellimor::TimelineSprite::resetForTests();
    pellimor::TimelineShape2::resetForTests();
    pellimor::Hvezdy::resetForTests();
    // These pools belong to framework classes, so the game's resets above are not relied on to
    // empty them.
    platform::Image::clearPool();
    platform::SubTexture::clearPool();
    pellimor::Main::resetForTests();
    pellimor::Debug::reset();
    pellimor::AndroidCommon::resetForTests();
    pellimor::AndroidPermissions::resetForTests();
    pellimor::GoogleExtension::resetForTests();
}

} // namespace gametest
