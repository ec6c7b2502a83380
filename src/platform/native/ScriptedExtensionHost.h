#pragma once
#include "platform/native/ExtensionHost.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The host of the tests. It has the extensions it was given (a missing one cannot be opened),
// records every call with its arguments, and answers each function from a script: a sequence of
// answers, one per call, the last one repeating; an unscripted function answers none. An answer may
// carry status replies, each delivered after a number of frames or held until released. Status
// messages can also be sent unsolicited.
class ScriptedExtensionHost : public ExtensionHost {
public:
    struct Reply {
        std::string code;
        std::string level;
        unsigned delayFrames = 0; // 0: at the next completion step
        bool held = false;        // kept until releaseHeld()
    };
    struct Answer {
        ExtensionValue result;
        std::vector<Reply> replies;
    };
    struct Call {
        std::string extensionId;
        std::string function;
        std::vector<ExtensionValue> args;
    };

    explicit ScriptedExtensionHost(CompletionQueue& queue, std::vector<std::string> extensions = {});
    ~ScriptedExtensionHost() override;

    void addExtension(std::string_view extensionId);
    // Makes the extension missing for later openings; contexts already open stay as they are.
    void removeExtension(std::string_view extensionId);
    // How many times a context of the extension was asked for, missing or not.
    int openAttempts(std::string_view extensionId) const;
    // The context types given at every opening of the extension, in order.
    std::vector<std::string> contextTypes(std::string_view extensionId) const;

    void setManufacturer(std::string manufacturer) { mManufacturer = std::move(manufacturer); }
    std::string manufacturer() const override { return mManufacturer; }

    // Replaces the script of one function.
    void script(std::string_view extensionId, std::string_view function, std::vector<Answer> answers);
    // Shorthands: one answer for every call; one answer with one reply for every call.
    void answer(std::string_view extensionId, std::string_view function, ExtensionValue result);
    void reply(std::string_view extensionId, std::string_view function, Reply reply,
               ExtensionValue result = {});

    // Every call so far, in order, and those of one function.
    const std::vector<Call>& calls() const { return mCalls; }
    std::vector<Call> callsTo(std::string_view extensionId, std::string_view function) const;
    std::size_t callCount(std::string_view extensionId, std::string_view function) const;
    void clearCalls() { mCalls.clear(); }

    // An unsolicited status message to every open context of the extension.
    void sendStatus(std::string_view extensionId, std::string code, std::string level,
                    unsigned delayFrames = 0);
    std::size_t heldCount() const { return mHeld.size(); }
    // Sends up to `count` held replies, oldest first; they arrive at the next completion step.
    void releaseHeld(std::size_t count = static_cast<std::size_t>(-1));

protected:
    std::shared_ptr<ExtensionContext> openContext(std::string_view extensionId,
                                                  std::string_view contextType) override;

private:
    struct Script {
        std::vector<Answer> answers;
        std::size_t next = 0;
    };
    struct Held {
        std::weak_ptr<ExtensionContext> context;
        std::string code;
        std::string level;
    };
    ExtensionValue onCall(ExtensionContext& context, std::string_view function,
                          std::span<const ExtensionValue> args);

    std::set<std::string, std::less<>> mExtensions;
    std::map<std::string, std::vector<std::string>, std::less<>> mOpenings; // context types by extension
    std::map<std::pair<std::string, std::string>, Script> mScripts;
    std::vector<Call> mCalls;
    std::vector<Held> mHeld;
    std::string mManufacturer = "Linux";
};

} // namespace platform
