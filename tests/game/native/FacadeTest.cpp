/*
 * Drives the three extension facades against a scripted host that records calls, plays back
 * prepared answers and sends status messages. Calls go from a facade's singleton through its
 * context to the host; statuses travel the other way, are traced, and become typed events for the
 * facade's listeners. The host has to be in place before a facade is first read, because that read
 * opens the extension. The singletons outlive a test, so each test ends by resetting them.
 */
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/events/AlertDialogEvent.h"
#include "com/brackenfold/events/AppDetailsActivityStartedEvent.h"
#include "com/brackenfold/events/ExpansionProgressEvent.h"
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "com/brackenfold/events/RequestPermissionsResultEvent.h"
#include "com/brackenfold/events/StateChangedEvent.h"
#include "com/brackenfold/events/VolumeEvent.h"
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace pellimor;
using platform::ExtensionBytes;
using platform::ExtensionValue;
using platform::ScriptedExtensionHost;

namespace {

constexpr std::string_view kCommon = AndroidCommon::EXTENSION_ID;
constexpr std::string_view kPermissions = AndroidPermissions::EXTENSION_ID;
constexpr std::string_view kGoogle = GoogleExtension::EXTENSION_ID;

// Reading the singleton is what opens the extension and calls init, so this lookup has side
// effects and can throw. An id that matches neither of the first two falls through to
// GoogleExtension.
platform::EventDispatcher& facadeOf(std::string_view id) {
    if (id == kCommon) return AndroidCommon::instance();
    if (id == kPermissions) return AndroidPermissions::instance();
    return GoogleExtension::instance();
}

// The runtime is declared before the host because the host is built on the runtime's completions,
// and members are destroyed in reverse order. The facades themselves are opened by the test
// bodies, which lets a test change the host first.
class Facades : public ::testing::Test {
protected:
    platform::HeadlessRuntime rt;
    std::unique_ptr<ScriptedExtensionHost> host;
    std::vector<std::string> traces;

    void SetUp() override {
        host = std::make_unique<ScriptedExtensionHost>(
            rt.completions(),
            std::vector<std::string>{std::string(kCommon), std::string(kPermissions), std::string(kGoogle)});
        // Every trace line of the test lands in the fixture's list, including those written while
        // a facade opens.
        setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        // The facades go first, while the host they opened their contexts on is still alive. The
        // sink is emptied as well because it holds a pointer to this fixture, which is about to be
        // destroyed.
        AndroidCommon::resetForTests();
        AndroidPermissions::resetForTests();
        GoogleExtension::resetForTests();
        host.reset();
        setTraceSink({});
    }
};

} // namespace

// The second read must return the same object without another init. The host must have seen a
// single context, created with an empty type.
TEST_F(Facades, InstanceOpensOnceAndCallsInitOnce) {
    for (std::string_view id : {kCommon, kPermissions, kGoogle}) {
        platform::EventDispatcher* first = &facadeOf(id);
        EXPECT_EQ(&facadeOf(id), first) << id;
        EXPECT_EQ(host->callCount(id, "init"), 1u) << id;
        EXPECT_TRUE(host->callsTo(id, "init").at(0).args.empty()) << id;
        EXPECT_EQ(host->contextTypes(id), (std::vector<std::string>{""})) << id;
    }
}

// A failed open is not remembered: each read tries again and throws the same message. Once the
// extension is there, the next read succeeds without any reset.
TEST_F(Facades, MissingExtensionThrowsItsMessageAtEveryRead) {
    const struct {
        std::string_view id;
        const char* message;
    } cases[] = {
        {kCommon, "AndroidCommon extension is not supported on this platform."},
        {kPermissions, "AndroidPermissions extension is not supported on this platform."},
        {kGoogle, "GoogleExtension extension is not supported on this platform."},
    };
    for (const auto& c : cases) {
        host->removeExtension(c.id);
        // Two rounds show that the second read throws as well, instead of handing out a half-built
        // instance.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                facadeOf(c.id);
                ADD_FAILURE() << c.id << " did not throw";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
        // Counted before the extension returns, so these are the two failed attempts alone.
        EXPECT_EQ(host->openAttempts(c.id), 2) << c.id;
        host->addExtension(c.id); // it is tried again at the next read
        facadeOf(c.id);
        // One init in total means that the failed attempts never reached it.
        EXPECT_EQ(host->callCount(c.id, "init"), 1u) << c.id;
    }
}

// Each row makes one facade call and compares the host's record of it with the expected arguments.
// An omitted or empty optional text travels as an empty value, not as empty text, and the position
// of each argument stays the same. Numbers keep the declared kind: the achievement percentage 50
// is given as an integer but arrives as the real number 50.0.
TEST_F(Facades, OperationsPassTheirArgumentsInOrderWithTheDefaults) {
    using V = ExtensionValue;
    using Args = std::vector<ExtensionValue>;
    ExtensionBytes record;
    record.writeInt(4);
    record.writeInt(3);
    // Writing moved the position to the end of the data, so it is put back to the start before the
    // record is passed on.
    record.setPosition(0);
    const struct {
        std::string_view id;
        const char* function;
        // Rows hold callables so that nothing runs while the table is built. The facade opens only
        // when its first row is called.
        std::function<void()> call;
        Args args;
    } cases[] = {
        {kCommon, "keepAwake", [] { AndroidCommon::instance().keepAwake(true); }, {V(true)}},
        {kCommon,
         "getResourceString",
         [] { AndroidCommon::instance().getResourceString("quitQuestion"); },
         {V("quitQuestion")}},
        {kCommon, "showToast", [] { AndroidCommon::instance().showToast("Hi"); }, {V("Hi"), V(0)}},
        {kCommon, "showToast", [] { AndroidCommon::instance().showToast(std::nullopt, 1); }, {V(), V(1)}},
        {kCommon,
         "showAlertDialog",
         [] { AndroidCommon::instance().showAlertDialog("Quit?"); },
         {V("Quit?"), V()}},
        {kCommon, "showAlertDialog", [] { AndroidCommon::instance().showAlertDialog(); }, {V(), V()}},
        {kCommon,
         "showAlertDialog",
         [] { AndroidCommon::instance().showAlertDialog("t", "m"); },
         {V("t"), V("m")}},
        {kPermissions,
         "checkPermission",
         [] { AndroidPermissions::instance().checkPermission("p.R"); },
         {V("p.R")}},
        {kPermissions,
         "shouldShowRequestPermissionRationale",
         [] { AndroidPermissions::instance().shouldShowRequestPermissionRationale("p.R"); },
         {V("p.R")}},
        {kPermissions,
         "requestPermissions",
         [] {
             AndroidPermissions::instance().requestPermissions({"p.R", "p.W"});
         },
         {V(std::vector<std::string>{"p.R", "p.W"})}},
        {kPermissions,
         "startInstalledAppDetails",
         [] { AndroidPermissions::instance().startInstalledAppDetails("why"); },
         {V("why"), V()}},
        {kPermissions,
         "startInstalledAppDetails",
         [] { AndroidPermissions::instance().startInstalledAppDetails("why", "OK"); },
         {V("why"), V("OK")}},
        {kGoogle,
         "getExternalStorageDirectory",
         [] { GoogleExtension::instance().getExternalStorageDirectory(); },
         {}},
        {kGoogle, "getPackageName", [] { GoogleExtension::instance().getPackageName(); }, {}},
        {kGoogle, "isGameHelperAvailable", [] { GoogleExtension::instance().isGameHelperAvailable(); }, {}},
        {kGoogle, "isSignedIn", [] { GoogleExtension::instance().isSignedIn(); }, {}},
        {kGoogle, "silentSignIn", [] { GoogleExtension::instance().silentSignIn(); }, {}},
        {kGoogle, "signIn", [] { GoogleExtension::instance().signIn(); }, {}},
        {kGoogle, "signOut", [] { GoogleExtension::instance().signOut(); }, {}},
        {kGoogle,
         "reportAchievement",
         [] { GoogleExtension::instance().reportAchievement("CgkIach"); },
         {V("CgkIach"), V(0.0)}},
        {kGoogle,
         "reportAchievement",
         [] { GoogleExtension::instance().reportAchievement("x", 50); },
         {V("x"), V(50.0)}},
        {kGoogle,
         "showStandardAchievements",
         [] { GoogleExtension::instance().showStandardAchievements(); },
         {}},
        {kGoogle,
         "openSnapshot",
         [] { GoogleExtension::instance().openSnapshot("q7save.bin"); },
         {V("q7save.bin")}},
        {kGoogle,
         "readSnapshot",
         [] { GoogleExtension::instance().readSnapshot("q7save.bin"); },
         {V("q7save.bin")}},
        {kGoogle,
         "writeSnapshot",
         [&record] { GoogleExtension::instance().writeSnapshot("q7save.bin", record, 4); },
         {V("q7save.bin"), V(record), V(4.0)}},
        {kGoogle,
         "getExpansionStatus",
         [] { GoogleExtension::instance().getExpansionStatus(2033000); },
         {V(2033000), V(1)}},
        {kGoogle,
         "getExpansionStatus",
         [] { GoogleExtension::instance().getExpansionStatus(); },
         {V(1), V(1)}},
        {kGoogle,
         "startExpansionDownload",
         [] { GoogleExtension::instance().startExpansionDownload("KEY"); },
         {V("KEY")}},
    };
    for (const auto& c : cases) {
        c.call();
        // Stops the test here, since taking the last element of an empty list is undefined.
        ASSERT_FALSE(host->calls().empty());
        // The last record is the one to look at: the first use of a facade also records its init
        // call, ahead of the operation.
        const auto& last = host->calls().back();
        EXPECT_EQ(last.extensionId, c.id) << c.function;
        EXPECT_EQ(last.function, c.function);
        EXPECT_EQ(last.args, c.args) << c.function;
    }
}

// A scripted list is used up one answer per call, so the order of the calls below must match the
// order of the answers. An answer of the wrong kind is not converted: it reads as false, as no
// value or as an empty path, depending on the declared result.
TEST_F(Facades, ResultsConvertToTheDeclaredTypeAndAWrongKindGivesNothing) {
    ExtensionBytes snapshot({7, 0, 0, 0, 5, 0, 0, 0});
    // One answer for each of the four checks below: a true boolean, the integer 1, the text "true"
    // and no value. Only the first may count as granted, however true the others look.
    host->script(
        kPermissions, "checkPermission",
        {{ExtensionValue(true), {}}, {ExtensionValue(1), {}}, {ExtensionValue("true"), {}}, {{}, {}}});
    host->script(kCommon, "getResourceString", {{ExtensionValue("Quit?"), {}}, {ExtensionValue(true), {}}});
    host->script(kGoogle, "readSnapshot", {{ExtensionValue(snapshot), {}}, {ExtensionValue("bytes"), {}}});
    host->script(kGoogle, "getExternalStorageDirectory",
                 {{ExtensionValue("/sdcard"), {}}, {ExtensionValue(3), {}}});
    // A boolean where text is expected, so the package name must come back as no value.
    host->answer(kGoogle, "getPackageName", ExtensionValue(false));

    AndroidPermissions& p = AndroidPermissions::instance();
    EXPECT_TRUE(p.checkPermission("x"));
    EXPECT_FALSE(p.checkPermission("x")); // an integer
    EXPECT_FALSE(p.checkPermission("x")); // a text
    EXPECT_FALSE(p.checkPermission("x")); // none

    AndroidCommon& a = AndroidCommon::instance();
    EXPECT_EQ(a.getResourceString("quitQuestion"), std::optional<std::string>("Quit?"));
    EXPECT_EQ(a.getResourceString("quitQuestion"), std::nullopt);
    // A function without a prepared answer yields no value, which a boolean result reads as false.
    EXPECT_FALSE(a.showToast("unscripted"));

    GoogleExtension& g = GoogleExtension::instance();
    const auto bytes = g.readSnapshot("q7save.bin");
    // The optional must hold a value before the next lines look into it.
    ASSERT_TRUE(bytes);
    // The bytes arrive with the position at the start, so a caller can read all eight without
    // rewinding.
    EXPECT_EQ(bytes->position(), 0u);
    EXPECT_EQ(bytes->length(), 8u);
    EXPECT_EQ(g.readSnapshot("q7save.bin"), std::nullopt);
    EXPECT_EQ(g.getExternalStorageDirectory(), std::filesystem::path("/sdcard"));
    // The second answer is the integer 3, which gives an empty path instead of an error.
    EXPECT_EQ(g.getExternalStorageDirectory(), std::filesystem::path());
    EXPECT_EQ(g.getPackageName(), std::nullopt);
}

// Each row sends one status and checks the event that comes out: its class, its parsed payload,
// its type equal to the code, no bubbling, and the facade as its target. Several codes share a
// class, such as the sign-in and snapshot codes that all become PlayGamesEvent, so there the type
// is what tells them apart.
TEST_F(Facades, StatusCodesBecomeTheirEventsWithParsedPayloads) {
    const struct {
        std::string_view id;
        const char* code;
        const char* level;
        std::function<bool(platform::Event&)> check;
    } cases[] = {
        {kCommon, "onAlertDialog", "yes",
         [](platform::Event& e) {
             // The cast yields null for any other event class, which makes the check false instead
             // of crashing.
             auto* x = dynamic_cast<AlertDialogEvent*>(&e);
             return x && x->value() == "yes";
         }},
        {kCommon, "onStateChanged", "STOPPED",
         [](platform::Event& e) {
             auto* x = dynamic_cast<StateChangedEvent*>(&e);
             return x && x->value() == "STOPPED";
         }},
        {kPermissions, "onRequestPermissionsResult", "p.R 1",
         [](platform::Event& e) {
             auto* x = dynamic_cast<RequestPermissionsResultEvent*>(&e);
             // A missing name makes at() throw, so a payload parsed wrongly cannot pass as a
             // denied permission.
             return x && x->results().at("p.R");
         }},
        {kPermissions, "onAppDetailsActivityStarted", "",
         [](platform::Event& e) { return dynamic_cast<AppDetailsActivityStartedEvent*>(&e) != nullptr; }},
        {kGoogle, "volumeChanged", "0.75",
         [](platform::Event& e) {
             auto* x = dynamic_cast<VolumeEvent*>(&e);
             // Exact comparison is fine here because 0.75 has an exact binary form.
             return x && x->volume == 0.75;
         }},
        {kGoogle, "volumeChanged", "loud",
         [](platform::Event& e) {
             auto* x = dynamic_cast<VolumeEvent*>(&e);
             // A payload that is no number still produces an event; listeners have to expect NaN
             // as the volume.
             return x && std::isnan(x->volume);
         }},
        {kGoogle, "ON_SIGN_IN_SUCCESS", "",
         [](platform::Event& e) { return dynamic_cast<PlayGamesEvent*>(&e) != nullptr; }},
        {kGoogle, "ON_SIGN_IN_FAIL", "CANCEL",
         [](platform::Event& e) {
             auto* x = dynamic_cast<PlayGamesEvent*>(&e);
             return x && x->value == "CANCEL";
         }},
        {kGoogle, "ON_SIGN_OUT_SUCCESS", "",
         [](platform::Event& e) { return dynamic_cast<PlayGamesEvent*>(&e) != nullptr; }},
        {kGoogle, "openSnapshotReady", "q7save.bin",
         [](platform::Event& e) {
             auto* x = dynamic_cast<PlayGamesEvent*>(&e);
             return x && x->value == "q7save.bin";
         }},
        {kGoogle, "openSnapshotFailed", "q7save.bin",
         [](platform::Event& e) { return dynamic_cast<PlayGamesEvent*>(&e) != nullptr; }},
        {kGoogle, "EXPANSION_STATUS", "found,false,false",
         [](platform::Event& e) {
             auto* x = dynamic_cast<ExpansionStatusEvent*>(&e);
             return x && !x->main && !x->patch;
         }},
        {kGoogle, "EXPANSION_STATE", "4",
         [](platform::Event& e) {
             auto* x = dynamic_cast<ExpansionStateEvent*>(&e);
             return x && x->state == 4;
         }},
        {kGoogle, "EXPANSION_PROGRESS", "50;100;Downloading",
         [](platform::Event& e) {
             auto* x = dynamic_cast<ExpansionProgressEvent*>(&e);
             // The progress text is handed on whole; the event does not split it at the
             // semicolons.
             return x && x->status == "50;100;Downloading";
         }},
    };
    for (const auto& c : cases) {
        int hits = 0;
        bool good = false;
        platform::EventDispatcher& f = facadeOf(c.id);
        // The address of the row's own counter serves as the listener's identity, so the same
        // address removes it at the end of the row.
        f.addEventListener(c.code, platform::ListenerId{&hits}, [&](platform::Event& e) {
            ++hits;
            good = c.check(e) && e.type() == c.code && !e.bubbles() && e.target() == &f;
        });
        // Drops the lines written by opening the facade and by earlier rows, so that the first
        // line left belongs to this status.
        traces.clear();
        host->sendStatus(c.id, c.code, c.level);
        rt.step();
        // Exactly one hit: zero means that the code was not forwarded, two that it was dispatched
        // twice.
        EXPECT_EQ(hits, 1) << c.code;
        EXPECT_TRUE(good) << c.code << " " << c.level;
        ASSERT_FALSE(traces.empty()) << c.code;
        // Only the first line is compared, because building an event may trace too:
        // ExpansionStatusEvent writes its level to the same sink.
        EXPECT_EQ(traces.front(), std::string("onStatusHandler: [StatusEvent code=\"") + c.code +
                                      "\" level=\"" + c.level + "\"]");
        // The listener refers to this row's locals and the facade outlives the row, so it must not
        // stay registered.
        f.removeEventListener(c.code, platform::ListenerId{&hits});
    }
}

// Listeners are registered under the very codes that are sent, so a status forwarded by mistake
// would be counted. EXPANSION_STATE is a valid code, but only for GoogleExtension, which shows
// that each facade has its own table.
TEST_F(Facades, CodesOutsideAFacadesTableAreDroppedAfterTheirTrace) {
    int hits = 0;
    auto count = [&](platform::Event&) { ++hits; };
    AndroidCommon& a = AndroidCommon::instance();
    GoogleExtension& g = GoogleExtension::instance();
    a.addEventListener("EXPANSION_STATE", platform::ListenerId{&hits}, count);
    a.addEventListener("unknownCode", platform::ListenerId{&hits}, count);
    g.addEventListener("onAlertDialog", platform::ListenerId{&hits}, count);
    g.addEventListener("expansion_state", platform::ListenerId{&hits}, count);
    host->sendStatus(kCommon, "EXPANSION_STATE", "5");
    host->sendStatus(kCommon, "unknownCode", "x");
    host->sendStatus(kGoogle, "onAlertDialog", "yes");
    host->sendStatus(kGoogle, "expansion_state", "5"); // case counts
    rt.step();
    EXPECT_EQ(hits, 0);
    // One trace line for each of the four statuses: tracing comes before the lookup of the code,
    // so dropped ones can still be seen in the log.
    EXPECT_EQ(traces.size(), 4u);
}

// Events are not stored for later listeners. Whoever opens a dialog has to listen before the
// answer can arrive.
TEST_F(Facades, AnAnswerBeforeAnyListenerIsLost) {
    AndroidCommon& a = AndroidCommon::instance();
    host->sendStatus(kCommon, "onAlertDialog", "yes");
    rt.step();
    std::vector<std::string> answers;
    a.addEventListener(
        AlertDialogEvent::ON_ALERT_DIALOG, platform::ListenerId{&answers},
        [&](platform::Event& e) { answers.push_back(static_cast<AlertDialogEvent&>(e).value()); });
    // Several more steps rule out a late delivery, not just one missing from the next step.
    rt.step(3);
    EXPECT_TRUE(answers.empty());
    // The second answer proves that the listener works, so the empty list above was not caused by
    // a bad registration.
    host->sendStatus(kCommon, "onAlertDialog", "no");
    rt.step();
    EXPECT_EQ(answers, (std::vector<std::string>{"no"}));
}

namespace {
// Counts calls through a member function, the second way to register a listener besides an
// explicit id.
struct DialogListener {
    int answers = 0;
    void onAlertDialog(AlertDialogEvent&) { ++answers; }
};
} // namespace

// Object and method together identify a listener, so adding the same pair again changes nothing
// and a single removal is enough.
TEST_F(Facades, AListenerAddedTwiceIsCalledOnce) {
    AndroidCommon& a = AndroidCommon::instance();
    DialogListener l;
    a.addEventListener(AlertDialogEvent::ON_ALERT_DIALOG, &l, &DialogListener::onAlertDialog);
    a.addEventListener(AlertDialogEvent::ON_ALERT_DIALOG, &l, &DialogListener::onAlertDialog);
    EXPECT_TRUE(a.hasEventListener(AlertDialogEvent::ON_ALERT_DIALOG));
    // The question is answered per event type: a listener for one type does not make another look
    // occupied.
    EXPECT_FALSE(a.hasEventListener(StateChangedEvent::ON_STATE_CHANGED));
    host->sendStatus(kCommon, "onAlertDialog", "yes");
    rt.step();
    EXPECT_EQ(l.answers, 1);
    a.removeEventListener(AlertDialogEvent::ON_ALERT_DIALOG, &l, &DialogListener::onAlertDialog);
    EXPECT_FALSE(a.hasEventListener(AlertDialogEvent::ON_ALERT_DIALOG));
}

// Support depends on the manufacturer text containing "Android" in exactly that case, at any
// place: "Samsung Android 13" counts, "ANDROID" does not.
TEST_F(Facades, IsSupportedReadsTheManufacturerWithoutOpeningAnything) {
    const struct {
        const char* manufacturer;
        bool supported;
    } cases[] = {
        {"Linux", false},        {"android", false},           {"ANDROID", false}, {"Android", true},
        {"Android Linux", true}, {"Samsung Android 13", true}, {"", false},
    };
    for (const auto& c : cases) {
        host->setManufacturer(c.manufacturer);
        EXPECT_EQ(GoogleExtension::isSupported(), c.supported) << c.manufacturer;
    }
    // The query must leave the extension closed, so it can be asked on platforms where opening
    // would throw.
    EXPECT_EQ(host->openAttempts(kGoogle), 0);
}
