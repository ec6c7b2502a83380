/*
 * Answers extension calls from prepared scripts and records every opening and call for later
 * inspection. Each context it opens has a handler leading to onCall, which logs the call, looks up
 * the script by extension and function, and sends or holds the replies of the chosen answer.
 * Because the lookup happens at call time, a script may be set or replaced while contexts are
 * open. Held replies wait in one list, shared by all contexts, until releaseHeld sends them.
 */
#include "platform/native/ScriptedExtensionHost.h"

#include <algorithm>

namespace platform {

ScriptedExtensionHost::ScriptedExtensionHost(CompletionQueue& queue, std::vector<std::string> extensions)
    : ExtensionHost(queue) {
    for (auto& e : extensions)
        mExtensions.insert(std::move(e));
}

ScriptedExtensionHost::~ScriptedExtensionHost() {
    // The handlers capture this host, so the contexts are cut off while the members onCall uses
    // still exist; the base destructor runs only after those are gone.
    disposeContexts();
}

void ScriptedExtensionHost::addExtension(std::string_view extensionId) {
    mExtensions.emplace(extensionId);
}

// Affects later openings only: a context already open keeps answering, as onCall does not look at
// mExtensions.
void ScriptedExtensionHost::removeExtension(std::string_view extensionId) {
    if (auto it = mExtensions.find(extensionId); it != mExtensions.end()) mExtensions.erase(it);
}

int ScriptedExtensionHost::openAttempts(std::string_view extensionId) const {
    auto it = mOpenings.find(extensionId);
    return it == mOpenings.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::string> ScriptedExtensionHost::contextTypes(std::string_view extensionId) const {
    auto it = mOpenings.find(extensionId);
    return it == mOpenings.end() ? std::vector<std::string>{} : it->second;
}

std::shared_ptr<ExtensionContext> ScriptedExtensionHost::openContext(std::string_view extensionId,
                                                                     std::string_view contextType) {
    auto opening = mOpenings.find(extensionId);
    if (opening == mOpenings.end())
        opening = mOpenings.emplace(std::string(extensionId), std::vector<std::string>{}).first;
    // Recorded before the extension is looked up, so refused openings count as attempts too.
    opening->second.emplace_back(contextType);
    if (!mExtensions.contains(extensionId)) return nullptr;
    return makeContext(extensionId, contextType,
                       [this](ExtensionContext& c, std::string_view fn,
                              std::span<const ExtensionValue> args) { return onCall(c, fn, args); });
}

void ScriptedExtensionHost::script(std::string_view extensionId, std::string_view function,
                                   std::vector<Answer> answers) {
    // Replaces any earlier script for the same function and starts again at its first answer.
    mScripts[{std::string(extensionId), std::string(function)}] = Script{std::move(answers), 0};
}

void ScriptedExtensionHost::answer(std::string_view extensionId, std::string_view function,
                                   ExtensionValue result) {
    script(extensionId, function, {Answer{std::move(result), {}}});
}

// The script has a single answer, which repeats, so the reply goes out again on every call.
void ScriptedExtensionHost::reply(std::string_view extensionId, std::string_view function, Reply reply,
                                  ExtensionValue result) {
    script(extensionId, function, {Answer{std::move(result), {std::move(reply)}}});
}

ExtensionValue ScriptedExtensionHost::onCall(ExtensionContext& context, std::string_view function,
                                             std::span<const ExtensionValue> args) {
    // Logged before the script lookup, so calls without a script, which answer none, are recorded
    // as well.
    mCalls.push_back(Call{context.extensionId(), std::string(function), {args.begin(), args.end()}});
    auto it = mScripts.find({context.extensionId(), std::string(function)});
    if (it == mScripts.end() || it->second.answers.empty()) return {};
    Script& s = it->second;
    // The last answer repeats: with answers A and B, successive calls get A, B, B, and next stops
    // at 2. The empty case has returned above, so size() - 1 cannot wrap.
    const Answer& a = s.answers[std::min(s.next, s.answers.size() - 1)];
    if (s.next < s.answers.size()) ++s.next;
    for (const Reply& r : a.replies) {
        if (r.held) {
            // A held reply keeps its code and level but not its delay; once released it goes out
            // with no extra frames.
            mHeld.push_back(Held{std::static_pointer_cast<ExtensionContext>(context.shared_from_this()),
                                 r.code, r.level});
        } else {
            context.sendStatus(r.code, r.level, r.delayFrames);
        }
    }
    return a.result;
}

std::vector<ScriptedExtensionHost::Call> ScriptedExtensionHost::callsTo(std::string_view extensionId,
                                                                        std::string_view function) const {
    std::vector<Call> out;
    for (const Call& c : mCalls)
        if (c.extensionId == extensionId && c.function == function) out.push_back(c);
    return out;
}

std::size_t ScriptedExtensionHost::callCount(std::string_view extensionId, std::string_view function) const {
    return static_cast<std::size_t>(std::count_if(mCalls.begin(), mCalls.end(), [&](const Call& c) {
        return c.extensionId == extensionId && c.function == function;
    }));
}

void ScriptedExtensionHost::sendStatus(std::string_view extensionId, std::string code, std::string level,
                                       unsigned delayFrames) {
    // Reaches every live context of that extension, so code and level are copied for each; with
    // none open the message is lost.
    for (auto& c : liveContexts())
        if (c->extensionId() == extensionId) c->sendStatus(code, level, delayFrames);
}

void ScriptedExtensionHost::releaseHeld(std::size_t count) {
    // A count above what is held releases everything. With three held and a count of 2, the two
    // oldest go out in order and the third stays.
    const std::size_t n = std::min(count, mHeld.size());
    std::vector<Held> released(std::make_move_iterator(mHeld.begin()),
                               std::make_move_iterator(mHeld.begin() + n));
    // Removed from the list before sending; a reply whose context has gone meanwhile is used up
    // without being sent.
    mHeld.erase(mHeld.begin(), mHeld.begin() + static_cast<std::ptrdiff_t>(n));
    for (Held& h : released)
        if (auto c = h.context.lock()) c->sendStatus(std::move(h.code), std::move(h.level));
}

} // namespace platform
