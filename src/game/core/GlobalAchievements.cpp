// The chapter mark of Global: a level has been reached.
#include "core/Global.h"

#include "States.h"
#include "com/brackenfold/GoogleExtension.h"
#include "gui/Menu.h"
#include "log.h"
#include "trace.h"

#include <exception>
#include <string>

namespace pellimor {

void Global::addAchievement(std::string_view name) {
    if (observer) observer->onAchievement(name);
    const auto slot = sSlotIDs.find(name);
    if (slot == sSlotIDs.end()) {
        // "Logo" and "Strojovna" have no slot: the resume slot must not fall back to slot 0.
        log("addAchievement: no slot for " + std::string(name));
        return;
    }
    if (GoogleExtension::isSupported()) {
        const auto id = sGooglePlayIDs.find(name);
        if (id != sGooglePlayIDs.end() && !id->second.empty()) {
            try {
                GoogleExtension::instance().reportAchievement(id->second);
            } catch (const std::exception& e) {
                trace(std::string("reportAchievement: ") + e.what());
            }
        }
    }
    States::resumeLevel = slot->second;
    if (hasInstance() && instance().guiMenu) instance().guiMenu->enableSlot(slot->second);
}

} // namespace pellimor
