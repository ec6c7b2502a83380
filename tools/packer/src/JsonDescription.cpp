/*
 * Turns a JSON description into calls on an ArchiveBuilder and returns the bytes it produces. Each
 * JSON value travels as a Node together with its path, so that a wrong value, or an Error thrown
 * by the builder, picture or sound code inside at(), is reported as a JsonError naming the spot.
 * Loader walks the levels and fills each one section by section in a fixed order, whatever the
 * order of the keys. Objects with an explicit id are created before those without one. Several
 * files can feed the same builder, one after the other.
 */
#include "packer/JsonDescription.h"

#include "packer/Error.h"
#include "packer/FileIo.h"
#include "packer/JsonError.h"
#include "packer/Mp3Encoder.h"
#include "packer/Pcm.h"
#include "packer/Picture.h"
#include "packer/StarField.h"

#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>

namespace packer {

namespace {
using nlohmann::json;

std::string typeName(const json& j) {
    return j.type_name();
}

// A value of the description with its JSON path.
class Node {
public:
    Node(const json& value, std::string path) : mValue(value), mPath(std::move(path)) {}

    const json& value() const { return mValue; }
    const std::string& path() const { return mPath; }
    // Being [[noreturn]], this lets value-returning functions and lambdas end in a call to it
    // without a return statement.
    [[noreturn]] void fail(const std::string& message) const { throw JsonError(mPath, message); }

    // Yields false for a value that is no object, so operator[] then reports a missing key instead
    // of letting the JSON library throw. A key whose value is null counts as present, and its
    // reader then rejects the type.
    bool has(const char* key) const { return mValue.is_object() && mValue.contains(key); }
    Node operator[](const char* key) const {
        if (!has(key)) fail(std::string("needs \"") + key + "\"");
        return Node(mValue.at(key), mPath + "/" + key);
    }
    std::optional<Node> get(const char* key) const {
        if (!has(key)) return std::nullopt;
        return Node(mValue.at(key), mPath + "/" + key);
    }
    // Gives each element its index as a path step, so the name of the first level has the path
    // /levels/0/name. An empty array gives an empty list; callers that need at least one element
    // check for that themselves.
    std::vector<Node> items() const {
        if (!mValue.is_array()) fail("must be an array, not " + typeName(mValue));
        std::vector<Node> result;
        for (std::size_t i = 0; i < mValue.size(); ++i)
            result.emplace_back(mValue[i], mPath + "/" + std::to_string(i));
        return result;
    }
    // Refuses misspelt or misplaced keys, which would otherwise be ignored silently. The error
    // carries the path of the offending key, not of the object. Missing keys are not noticed here
    // but when operator[] asks for them.
    void object(std::initializer_list<const char*> allowed) const {
        if (!mValue.is_object()) fail("must be an object, not " + typeName(mValue));
        for (auto it = mValue.begin(); it != mValue.end(); ++it) {
            bool known = false;
            for (const char* k : allowed)
                known = known || it.key() == k;
            if (!known) Node(it.value(), mPath + "/" + it.key()).fail("is not a known key here");
        }
    }
    std::string text() const {
        if (!mValue.is_string()) fail("must be a string, not " + typeName(mValue));
        return mValue.get<std::string>();
    }
    std::string name() const {
        std::string s = text();
        if (s.empty()) fail("must not be empty");
        return s;
    }
    double number() const {
        if (!mValue.is_number()) fail("must be a number, not " + typeName(mValue));
        return mValue.get<double>();
    }
    float real() const {
        double v = number();
        // The comparison is written in the negative so that NaN fails as well. Values beyond the
        // float range must be stopped here, because converting them to float would be undefined.
        if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max()))
            fail("must be a finite single-precision number");
        return static_cast<float>(v);
    }
    long long integer(long long low, long long high) const {
        // A number written as 5.0 is stored as floating point and is refused, even though its
        // value is whole.
        if (!mValue.is_number_integer()) fail("must be a whole number, not " + typeName(mValue));
        // The JSON library stores large positive numbers as unsigned. Read as long long,
        // 18446744073709551615 would become -1 and could slip into a range that allows negatives,
        // so it is compared as unsigned first. A negative high is replaced by 0 for that
        // comparison, because its cast would give a huge bound; the signed check afterwards still
        // refuses 0 in such a range.
        bool tooLarge =
            mValue.is_number_unsigned() &&
            mValue.get<unsigned long long>() > static_cast<unsigned long long>(high < 0 ? 0 : high);
        long long v = tooLarge ? high : mValue.get<long long>();
        if (tooLarge || v < low || v > high)
            fail("must be " + std::to_string(low) + " to " + std::to_string(high));
        return v;
    }
    bool boolean() const {
        if (!mValue.is_boolean()) fail("must be true or false, not " + typeName(mValue));
        return mValue.get<bool>();
    }
    Rgba8 colour() const {
        auto c = Rgba8::parse(text());
        if (!c) fail("must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return *c;
    }
    // The count must match exactly, so callers may index the result up to count - 1 without a
    // further check.
    std::vector<float> reals(std::size_t count) const {
        std::vector<Node> list = items();
        if (list.size() != count) fail("must hold " + std::to_string(count) + " numbers");
        std::vector<float> result;
        for (const Node& n : list)
            result.push_back(n.real());
        return result;
    }
    std::vector<long long> integers(std::size_t count, long long low, long long high) const {
        std::vector<Node> list = items();
        if (list.size() != count) fail("must hold " + std::to_string(count) + " whole numbers");
        std::vector<long long> result;
        for (const Node& n : list)
            result.push_back(n.integer(low, high));
        return result;
    }

private:
    // Only a reference: the JSON document must outlive each Node made from it, including the
    // copies kept in vectors. The path, in contrast, is owned.
    const json& mValue;
    std::string mPath;
};

// Runs `body`, giving a library error the path of the node it concerns.
template <class F> auto at(const Node& node, F&& body) -> decltype(body()) {
    // The JsonError handler comes first because such an error already holds the path of a deeper
    // node, which this one would overwrite with a vaguer path. Exceptions of other types pass
    // through unchanged. The decltype return type keeps references, so a body returning Level&
    // yields the builder's own object and not a copy.
    try {
        return body();
    } catch (const JsonError&) {
        throw;
    } catch (const Error& e) {
        node.fail(e.what());
    }
}

Bytes fileOf(const Node& node, const std::filesystem::path& baseDir) {
    // A relative name is taken from baseDir, while an absolute one replaces baseDir altogether, as
    // the path operator / defines it.
    std::filesystem::path path = baseDir / node.text();
    return at(node, [&] { return readFile(path); });
}

// Nothing is returned only when the key is absent; an id of the wrong type or outside 0 to 65535
// is an error, so the cast cannot cut it.
std::optional<std::uint16_t> optionalId(const Node& n) {
    if (auto id = n.get("id")) return static_cast<std::uint16_t>(id->integer(0, 65535));
    return std::nullopt;
}

class Loader {
public:
    Loader(ArchiveBuilder& archive, std::filesystem::path baseDir)
        : mArchive(archive), mBase(std::move(baseDir)) {}

    void description(const Node& root) {
        root.object({"levels"});
        for (const Node& n : root["levels"].items())
            level(n);
    }

private:
    void level(const Node& n) {
        n.object(
            {"name", "atlases", "shapes", "timelines", "sounds", "loops", "raw", "soundGroups", "starField"});
        Node nameNode = n["name"];
        std::string name = nameNode.name();
        // Looks in the archive and not just in this description, so the same level name in two
        // files loaded into one builder is refused too.
        if (mArchive.find(name)) nameNode.fail("level " + name + " is described twice");
        Level& level = at(nameNode, [&]() -> Level& { return mArchive.level(name); });

        // Atlases have to be loaded before the star field at the end, which looks its image up by
        // name in the level.
        if (auto list = n.get("atlases")) atlases(level, *list);
        if (auto list = n.get("shapes")) shapes(level, *list);
        if (auto list = n.get("timelines")) timelines(level, *list);
        if (auto list = n.get("sounds")) sounds(level, *list);
        if (auto list = n.get("loops"))
            for (const Node& s : list->items()) {
                s.object({"name", "tone", "noise", "silence", "file", "rate", "channels", "bitrate"});
                // The data is made outside at(), because soundData reports its own errors with
                // closer paths; at() is for what the level itself refuses.
                Bytes data = soundData(s);
                at(s, [&] { level.soundLoop(s["name"].name(), std::move(data)); });
            }
        if (auto list = n.get("raw"))
            for (const Node& r : list->items()) {
                r.object({"name", "file", "hex"});
                Bytes data;
                // The two are equal when both keys are given or neither is, so past this line
                // exactly one is present and the else branch below can count on \"hex\".
                if (r.has("file") == r.has("hex")) r.fail("needs one of \"file\" and \"hex\"");
                if (auto f = r.get("file"))
                    data = fileOf(*f, mBase);
                else
                    data = hexBytes(r["hex"]);
                at(r, [&] { level.rawBlock(r["name"].name(), std::move(data)); });
            }
        if (auto list = n.get("soundGroups"))
            for (const Node& g : list->items())
                at(g, [&] { level.soundGroup(g.name()); });
        if (auto s = n.get("starField")) starField(level, *s);
    }

    // Spaces are dropped before pairing, so they may stand anywhere, even within a pair: \"0a F
    // f\" becomes the digits 0aFf and then the bytes 10 and 255. Other whitespace is refused as no
    // digit. A text without digits gives an empty block.
    static Bytes hexBytes(const Node& n) {
        std::string s = n.text();
        Bytes data;
        auto nibble = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            n.fail("holds a character that is no hexadecimal digit");
        };
        std::string digits;
        for (char c : s)
            if (c != ' ') digits += c;
        if (digits.size() % 2) n.fail("needs two hexadecimal digits a byte");
        for (std::size_t i = 0; i < digits.size(); i += 2)
            data.push_back(static_cast<std::uint8_t>(nibble(digits[i]) * 16 + nibble(digits[i + 1])));
        return data;
    }

    Picture picture(const Node& n) {
        n.object({"file", "solid", "gradient", "pattern", "vertical", "width", "height"});
        // Each has() counts as 0 or 1, so the sum shows both a missing source and competing ones.
        int kinds = n.has("file") + n.has("solid") + n.has("gradient") + n.has("pattern");
        if (kinds != 1) n.fail("needs one of \"file\", \"solid\", \"gradient\" and \"pattern\"");
        if (auto f = n.get("file")) {
            // These keys are refused and not ignored, so that nobody expects a file to be scaled
            // to them.
            if (n.has("width") || n.has("height") || n.has("vertical"))
                n.fail("a picture file has its own size");
            Bytes data = fileOf(*f, mBase);
            return at(*f, [&] { return Picture::decode(data); });
        }
        // From here on the picture is generated, so both sides are required. They are read before
        // the kind is looked at, which means a missing width is reported ahead of a bad colour.
        int width = static_cast<int>(n["width"].integer(1, Picture::maxSide));
        int height = static_cast<int>(n["height"].integer(1, Picture::maxSide));
        if (n.has("vertical") && !n.has("gradient")) n["vertical"].fail("belongs to a gradient");
        if (auto s = n.get("solid")) return Picture::solid(width, height, s->colour());
        if (auto g = n.get("gradient")) {
            std::vector<Node> ends = g->items();
            if (ends.size() != 2) g->fail("needs two colours");
            bool vertical = n.has("vertical") && n["vertical"].boolean();
            return Picture::gradient(width, height, ends[0].colour(), ends[1].colour(), vertical);
        }
        return Picture::testPattern(width, height,
                                    static_cast<int>(n["pattern"].integer(1, Picture::maxSide)));
    }

    // Takes the numbers in the order of Rect's members. Only the range of each number is checked
    // here, not whether the rectangle fits a sheet.
    static Rect rect(const Node& n) {
        std::vector<long long> v = n.integers(4, 0, 65535);
        return Rect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                    static_cast<int>(v[3])};
    }

    // Works in three passes over the whole list. The first makes each atlas with its size and
    // sheet, the second adds the images of all atlases, and the third adds flip-books and lays
    // each atlas out. The sheet must be set before the second pass, because sheetMode() then
    // decides whether images are given as regions or as pictures.
    void atlases(Level& level, const Node& list) {
        struct Pending {
            // Used long after later atlases have been added, so the level must keep its atlases at
            // fixed addresses.
            Atlas* atlas;
            Node node;
        };
        std::vector<Pending> pending;
        for (const Node& a : list.items()) {
            a.object({"texture", "format", "width", "height", "sheet", "images", "flipBooks"});
            TextureFormat format = TextureFormat::Dxt5;
            if (auto f = a.get("format")) {
                auto parsed = textureFormatFromName(f->text());
                if (!parsed) f->fail("must be \"dxt5\", \"dxt1\" or \"png\"");
                format = *parsed;
            }
            Node texture = a["texture"];
            Atlas& atlas = at(texture, [&]() -> Atlas& { return level.atlas(texture.name(), format); });
            if (a.has("width") != a.has("height")) a.fail("needs both \"width\" and \"height\" or neither");
            if (a.has("width"))
                at(a, [&] {
                    atlas.size(static_cast<int>(a["width"].integer(1, 4096)),
                               static_cast<int>(a["height"].integer(1, 4096)));
                });
            if (auto s = a.get("sheet")) {
                Picture sheet = picture(*s);
                at(*s, [&] { atlas.sheet(std::move(sheet)); });
            }
            pending.push_back({&atlas, a});
        }
        // Images with ids first, so that automatic ids never take an id given further on.
        for (bool withId : {true, false})
            for (Pending& p : pending)
                if (auto images = p.node.get("images"))
                    for (const Node& i : images->items()) {
                        i.object({"name", "id", "picture", "rect"});
                        // Lets each image through in exactly one pass. Given a without an id and b
                        // with id 7, the first pass adds b and the second adds a. The passes
                        // enclose the loop over the atlases, so an explicit id in the last atlas
                        // still goes ahead of an automatic one in the first.
                        if (i.has("id") != withId) continue;
                        std::string path = i["name"].name();
                        std::optional<std::uint16_t> id = optionalId(i);
                        if (p.atlas->sheetMode()) {
                            // The wrong key is looked for before the right one, so a picture in a
                            // sheet atlas gets this message and not one about a missing \"rect\".
                            if (i.has("picture")) i["picture"].fail("an atlas with a sheet takes \"rect\"");
                            Rect r = rect(i["rect"]);
                            at(i, [&] { p.atlas->region(path, r, id); });
                        } else {
                            if (i.has("rect")) i["rect"].fail("an atlas without a sheet takes \"picture\"");
                            Picture pic = picture(i["picture"]);
                            at(i, [&] { p.atlas->image(path, std::move(pic), id); });
                        }
                    }
        for (Pending& p : pending) {
            if (auto books = p.node.get("flipBooks"))
                for (const Node& b : books->items())
                    flipBook(*p.atlas, b);
            at(p.node, [&] { p.atlas->layout(); }); // a layout that cannot be made is the atlas's fault
        }
    }

    // Runs after the images of all atlases are in and before the layout of this atlas, so the
    // layout sees the frames as well. The frame count also bounds the labels further down.
    void flipBook(Atlas& atlas, const Node& n) {
        n.object({"name", "frames", "labels"});
        FlipBook& book = atlas.flipBook(n["name"].name());
        std::vector<Node> frames = n["frames"].items();
        if (frames.empty()) n["frames"].fail("a flip-book needs at least one frame");
        for (const Node& f : frames) {
            f.object({"picture", "rect", "frame"});
            std::optional<FrameRect> frameRect;
            if (auto fr = f.get("frame")) {
                std::vector<Node> v = fr->items();
                if (v.size() != 4) fr->fail("must hold x, y, width and height");
                // The position is signed and may be negative, while width and height are unsigned
                // 16-bit values. Each number is checked against its own range before the cast, so
                // none wraps.
                frameRect = FrameRect{static_cast<std::int32_t>(v[0].integer(INT32_MIN, INT32_MAX)),
                                      static_cast<std::int32_t>(v[1].integer(INT32_MIN, INT32_MAX)),
                                      static_cast<std::uint16_t>(v[2].integer(0, 65535)),
                                      static_cast<std::uint16_t>(v[3].integer(0, 65535))};
            }
            if (f.has("picture") == f.has("rect")) f.fail("needs one of \"picture\" and \"rect\"");
            // The line above has made sure that exactly one key is present, so testing \"rect\"
            // alone settles whether the frame suits the atlas.
            if (atlas.sheetMode() != f.has("rect"))
                f.fail(atlas.sheetMode() ? "an atlas with a sheet takes \"rect\""
                                         : "an atlas without a sheet takes \"picture\"");
            if (auto r = f.get("rect"))
                book.frame(rect(*r), frameRect);
            else
                book.frame(picture(f["picture"]), frameRect);
        }
        if (auto labels = n.get("labels"))
            for (const Node& l : labels->items()) {
                l.object({"frame", "label"});
                // Frames are numbered from 1 here: in a book of 3 frames, labels may name 1 to 3,
                // and 0 is refused.
                auto frame =
                    static_cast<std::uint16_t>(l["frame"].integer(1, static_cast<long long>(frames.size())));
                book.label(frame, l["label"].text());
            }
    }

    void shapes(Level& level, const Node& list) {
        // Shapes are all created first, those with explicit ids leading, and get their polygons in
        // a second step. The stored pointers require the level to leave a shape where it is while
        // more are added.
        std::vector<std::pair<Shape*, Node>> made;
        for (bool withId : {true, false})
            for (const Node& s : list.items()) {
                s.object({"name", "id", "polygons"});
                if (s.has("id") != withId) continue;
                Shape& shape =
                    at(s, [&]() -> Shape& { return level.shape(s["name"].name(), optionalId(s)); });
                made.emplace_back(&shape, s);
            }
        for (auto& [shape, s] : made) {
            std::vector<Node> polygons = s["polygons"].items();
            if (polygons.empty()) s["polygons"].fail("a shape needs at least one polygon");
            for (const Node& p : polygons) {
                p.object({"points", "color"});
                std::vector<Point> points;
                for (const Node& pt : p["points"].items()) {
                    // A point is exactly two numbers, x then y; the count check makes both
                    // subscripts below valid.
                    std::vector<float> xy = pt.reals(2);
                    points.push_back(Point{xy[0], xy[1]});
                }
                shape->polygon(std::move(points), ShapeColor::from(p["color"].colour())).origin(p.path());
            }
        }
    }

    void timelines(Level& level, const Node& list) {
        // As with shapes, each timeline exists and has its id before the first frame is filled in,
        // so the ids do not depend on what the frames contain.
        std::vector<std::pair<Timeline*, Node>> made;
        for (bool withId : {true, false})
            for (const Node& t : list.items()) {
                t.object({"name", "id", "unnamed", "frames"});
                if (t.has("id") != withId) continue;
                Timeline& timeline =
                    at(t, [&]() -> Timeline& { return level.timeline(t["name"].name(), optionalId(t)); });
                timeline.setOrigin(t.path());
                // The key has the opposite sense of the setter: \"unnamed\": true calls
                // setNamed(false). Without the key the timeline keeps its default.
                if (auto u = t.get("unnamed")) timeline.setNamed(!u->boolean());
                made.emplace_back(&timeline, t);
            }
        for (auto& [timeline, t] : made) {
            std::vector<Node> frames = t["frames"].items();
            if (frames.empty()) t["frames"].fail("a timeline needs at least one frame");
            for (const Node& f : frames) {
                TimelineFrame& frame = timeline->frame();
                // A frame is an array of opcodes. It may be empty, which still adds a frame, since
                // frame() was called before the loop.
                for (const Node& o : f.items()) {
                    timelineOp(frame, o);
                    // The path is handed over directly after its opcode; keep the two calls
                    // together and in this order when changing the loop.
                    frame.origin(o.path());
                }
            }
        }
    }

    // Reads an object with a single key that names the kind, and a value that is an id or a name:
    // {\"image\": 12} gives id 12, {\"shape\": \"box\"} gives no id and the name box. The type of
    // the value decides, so \"12\" in quotes is a name.
    static ObjectRef target(const Node& n) {
        n.object({"image", "timeline", "shape"});
        int kinds = n.has("image") + n.has("timeline") + n.has("shape");
        if (kinds != 1) n.fail("needs one of \"image\", \"timeline\" and \"shape\"");
        const char* key = n.has("image") ? "image" : n.has("timeline") ? "timeline" : "shape";
        std::uint8_t kind = n.has("image")      ? placement::kindImage
                            : n.has("timeline") ? placement::kindTimeline
                                                : placement::kindShape;
        Node v = n[key];
        // Tests for any number, not just whole ones, so that 2.5 reaches integer() and is refused
        // there as not whole instead of being called a bad name.
        if (v.value().is_number())
            return ObjectRef{kind, static_cast<std::uint16_t>(v.integer(0, 65535)), {}};
        return ObjectRef{kind, std::nullopt, v.name()};
    }

    // Calls a setter only if one of its keys is given, so a Placement keeps its defaults for the
    // rest. Half a pair is completed with the neutral value: \"scaleX\": 2 alone gives scaled(2,
    // 1), and \"x\": 5 alone gives at(5, 0). If both \"color\" and \"alpha\" are given, alpha is
    // applied second.
    static Placement parts(const Node& n) {
        Placement p;
        if (n.has("x") || n.has("y"))
            p.at(n.has("x") ? n["x"].real() : 0.0f, n.has("y") ? n["y"].real() : 0.0f);
        if (n.has("scaleX") || n.has("scaleY"))
            p.scaled(n.has("scaleX") ? n["scaleX"].real() : 1.0f,
                     n.has("scaleY") ? n["scaleY"].real() : 1.0f);
        if (n.has("b") || n.has("c"))
            p.skewed(n.has("b") ? n["b"].real() : 0.0f, n.has("c") ? n["c"].real() : 0.0f);
        if (auto c = n.get("color")) {
            // Exactly eight numbers are enforced here, which is what keeps the copy below within
            // the array.
            std::vector<float> v = c->reals(8);
            std::array<float, 8> values{};
            std::copy(v.begin(), v.end(), values.begin());
            p.coloured(values);
        }
        if (auto a = n.get("alpha")) p.withAlpha(static_cast<std::uint8_t>(a->integer(0, 255)));
        return p;
    }

    // The range is checked before the cast, so 256 is an error here and does not wrap to 0.
    static std::uint8_t byte(const Node& n) { return static_cast<std::uint8_t>(n.integer(0, 255)); }
    static std::uint16_t word(const Node& n) { return static_cast<std::uint16_t>(n.integer(0, 65535)); }

    // A plain string is an opcode without operands; an object is recognised by the key that names
    // its opcode. The first matching branch wins and its key list then refuses the rest, so an
    // object with both \"place\" and \"move\" is read as a place and fails on \"move\".
    static void timelineOp(TimelineFrame& frame, const Node& o) {
        if (o.value().is_string()) {
            std::string s = o.text();
            if (s == "labelCallback")
                frame.labelCallback();
            else if (s == "stop")
                frame.stop();
            else if (s == "release")
                frame.release();
            else if (s == "touchable")
                frame.touchable();
            else if (s == "hide")
                frame.hide();
            else if (s == "show")
                frame.show();
            else
                o.fail("is no opcode (\"labelCallback\", \"stop\", \"release\", \"touchable\", \"hide\", "
                       "\"show\")");
            return;
        }
        if (!o.value().is_object()) o.fail("must be an opcode name or an object, not " + typeName(o.value()));
        static const char* const transform[] = {"x", "y", "scaleX", "scaleY", "b", "c", "color", "alpha"};
        // Does the work of Node::object, which takes a fixed list, for a list put together at run
        // time: the opcode's own keys, plus the transform keys when it takes a placement. A new
        // key read by parts() must be added to transform as well, or it is refused here.
        auto allow = [&](std::initializer_list<const char*> own, bool withTransform) {
            std::vector<const char*> keys(own);
            if (withTransform) keys.insert(keys.end(), std::begin(transform), std::end(transform));
            for (auto it = o.value().begin(); it != o.value().end(); ++it) {
                bool known = false;
                for (const char* k : keys)
                    known = known || it.key() == k;
                if (!known) Node(it.value(), o.path() + "/" + it.key()).fail("is not a known key here");
            }
        };
        if (o.has("place")) {
            allow({"place", "depth", "name"}, true);
            ObjectRef ref = target(o["place"]);
            // The name only selects the call; target, depth and transform are read the same way in
            // both cases, and the depth is required.
            if (auto name = o.get("name"))
                frame.placeNamed(name->name(), ref, word(o["depth"]), parts(o));
            else
                frame.place(ref, word(o["depth"]), parts(o));
        } else if (o.has("replace")) {
            allow({"replace", "depth"}, true);
            frame.replace(target(o["replace"]), word(o["depth"]), parts(o));
        } else if (o.has("move")) {
            allow({"move"}, true);
            frame.move(word(o["move"]), parts(o));
        } else if (o.has("remove")) {
            allow({"remove"}, false);
            frame.remove(word(o["remove"]));
        } else if (o.has("label")) {
            allow({"label"}, false);
            frame.label(o["label"].text());
        } else if (o.has("startSound")) {
            allow({"startSound", "loops", "group", "groupId", "left", "right"}, false);
            Node s = o["startSound"];
            // A number refers to the sound by id and a string by name, the same rule as in
            // target().
            SoundRef ref = s.value().is_number() ? SoundRef::byId(word(s)) : SoundRef::byName(s.name());
            std::uint16_t loops = o.has("loops") ? word(o["loops"]) : 0;
            std::uint16_t left = o.has("left") ? word(o["left"]) : 32768;
            std::uint16_t right = o.has("right") ? word(o["right"]) : 32768;
            // A group can be given by name or by number, and each form has its own call below.
            // Both at once would leave one of them silently unused.
            if (o.has("group") && o.has("groupId")) o.fail("takes \"group\" or \"groupId\", not both");
            if (auto g = o.get("groupId"))
                frame.startSoundInGroup(ref, byte(*g), loops, left, right);
            else
                frame.startSound(ref, loops, o.has("group") ? o["group"].name() : std::string(), left, right);
        } else if (o.has("sound")) {
            allow({"sound", "group"}, false);
            frame.sound(o["sound"].name(), o.has("group") ? o["group"].name() : std::string());
        } else if (o.has("soundVariation")) {
            allow({"soundVariation", "variants", "group"}, false);
            frame.soundVariation(o["soundVariation"].name(), byte(o["variants"]),
                                 o.has("group") ? o["group"].name() : std::string());
        } else if (o.has("fps")) {
            allow({"fps"}, false);
            frame.fps(byte(o["fps"]));
        } else if (o.has("fpsRange")) {
            allow({"fpsRange"}, false);
            std::vector<long long> v = o["fpsRange"].integers(2, 0, 255);
            frame.fpsRange(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]));
        } else if (o.has("slowFps")) {
            allow({"slowFps"}, false);
            frame.slowFps(byte(o["slowFps"]));
        } else {
            o.fail("names no opcode (place, replace, move, remove, label, startSound, sound, soundVariation, "
                   "fps, "
                   "fpsRange, slowFps)");
        }
    }

    // Returns the bytes of a sound file just as they are read, or generates samples and encodes
    // them as MP3. Both sounds and loops come through here, after their callers have checked the
    // keys.
    Bytes soundData(const Node& s) {
        int kinds = s.has("tone") + s.has("noise") + s.has("silence") + s.has("file");
        if (kinds != 1) s.fail("needs one of \"tone\", \"noise\", \"silence\" and \"file\"");
        if (auto f = s.get("file")) {
            if (s.has("rate") || s.has("channels") || s.has("bitrate"))
                s.fail("a sound file has its own format");
            return fileOf(*f, mBase);
        }
        int rate = s.has("rate") ? static_cast<int>(s["rate"].integer(8000, 48000)) : 44100;
        int channels = s.has("channels") ? static_cast<int>(s["channels"].integer(1, 2)) : 1;
        int bitrate = s.has("bitrate") ? static_cast<int>(s["bitrate"].integer(8, 320)) : 128;
        auto seconds = [](const Node& g) {
            double v = g["seconds"].number();
            // The negated test also catches NaN. The upper limit bounds the memory that the
            // samples take: 600 seconds at 48000 Hz with 2 channels are 57,600,000 samples.
            if (!(v > 0 && v <= 600)) g["seconds"].fail("must be above 0 and at most 600");
            return v;
        };
        auto amplitude = [](const Node& g) {
            if (!g.has("amplitude")) return 0.5;
            double v = g["amplitude"].number();
            if (!(v >= 0 && v <= 1)) g["amplitude"].fail("must be 0 to 1");
            return v;
        };
        Pcm pcm;
        if (auto g = s.get("tone")) {
            g->object({"frequency", "seconds", "amplitude"});
            double frequency = (*g)["frequency"].number();
            // A tone at or above half the sampling rate cannot be represented and would come out
            // as another pitch. At 44100 the frequency must stay below 22050. Dividing by 2.0
            // keeps the half for odd rates, so 8001 gives 4000.5.
            if (!(frequency > 0 && frequency < rate / 2.0))
                (*g)["frequency"].fail("must lie between 0 and half the rate");
            pcm = tone(frequency, seconds(*g), amplitude(*g), rate, channels);
        } else if (auto g = s.get("noise")) {
            g->object({"seconds", "seed", "amplitude"});
            // Without a seed the value is 1 and not a random one, so building the same description
            // again passes the same seed. The upper limit is the largest 32-bit value, so the cast
            // loses nothing.
            auto seed =
                static_cast<std::uint32_t>(g->has("seed") ? (*g)["seed"].integer(0, 0xFFFFFFFFll) : 1);
            pcm = noise(seconds(*g), seed, amplitude(*g), rate, channels);
        } else {
            Node quiet = s["silence"];
            quiet.object({"seconds"});
            pcm = silence(seconds(quiet), rate, channels);
        }
        // Rate, channels and bitrate have been checked only one by one; a combination that the
        // encoder rejects with an Error is reported at the whole sound.
        return at(s, [&] { return encodeMp3(pcm, bitrate); });
    }

    void sounds(Level& level, const Node& list) {
        for (bool withId : {true, false})
            for (const Node& s : list.items()) {
                s.object({"name", "id", "tone", "noise", "silence", "file", "rate", "channels", "bitrate"});
                // Skips before soundData runs, so that no sound is read or encoded twice over the
                // two passes. The key check above does run twice, which lets a bad key anywhere in
                // the list fail before the first sound is encoded.
                if (s.has("id") != withId) continue;
                std::string name = s["name"].name();
                std::optional<std::uint16_t> id = optionalId(s);
                Bytes data = soundData(s);
                at(s, [&] { level.sound(name, std::move(data), id); });
            }
    }

    static void starField(Level& level, const Node& n) {
        n.object({"image", "stars", "generate"});
        Node image = n["image"];
        // The image must already be in this level, so it is checked before the stars are read and
        // the error can point at the image's name.
        if (!level.imageId(image.name()))
            image.fail("level " + level.name() + " has no image " + image.text());
        std::vector<Star> stars;
        if (n.has("stars") == n.has("generate")) n.fail("needs one of \"stars\" and \"generate\"");
        if (auto list = n.get("stars"))
            for (const Node& s : list->items()) {
                s.object({"x", "yStart", "yEnd", "phase", "rate", "size"});
                // Keys left out below keep the values that a new Star starts with; only x, yStart
                // and yEnd are required.
                Star star;
                star.x = s["x"].real();
                star.yStart = s["yStart"].real();
                star.yEnd = s["yEnd"].real();
                if (s.has("phase")) star.phase = s["phase"].real();
                if (s.has("rate")) star.rate = s["rate"].real();
                if (s.has("size")) star.size = s["size"].real();
                stars.push_back(star);
            }
        if (auto g = n.get("generate")) {
            g->object({"count", "seed", "side", "size"});
            // The count is limited before anything is generated, and 0 is allowed, which asks for
            // no stars.
            auto count = static_cast<unsigned>((*g)["count"].integer(0, 16384));
            auto seed =
                static_cast<std::uint32_t>(g->has("seed") ? (*g)["seed"].integer(0, 0xFFFFFFFFll) : 1);
            float side = g->has("side") ? (*g)["side"].real() : 3000.0f;
            float size = g->has("size") ? (*g)["size"].real() : 8.0f;
            stars = generateStars(count, seed, side, size);
        }
        // Matters for the written-out list, whose length has not been limited so far; exactly
        // 16384 stars still pass.
        if (stars.size() > 16384) n.fail("holds more than 16384 stars");
        at(n, [&] { level.starField(image.text(), std::move(stars)); });
    }

    // Borrowed from the caller of load(), and the Loader lives only for that one call.
    ArchiveBuilder& mArchive;
    std::filesystem::path mBase;
};
} // namespace

// Adds to what the archive already holds and may be called repeatedly for one archive. The text in
// where is put in front of each path in error messages. If it throws, the levels and parts added
// up to then stay in the archive.
void JsonDescription::load(ArchiveBuilder& archive, const nlohmann::json& description,
                           const std::filesystem::path& baseDir, const std::string& where) {
    Loader(archive, baseDir).description(Node(description, where));
}

namespace {
// Only syntax errors are translated. There is no node to point at yet, so where alone serves as
// the path, and the library's message tells the position in the text.
json parse(const std::string& text, const std::string& where) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw JsonError(where, std::string("the description is no valid JSON: ") + e.what());
    }
}
} // namespace

Bytes JsonDescription::build(const std::string& text, const std::filesystem::path& baseDir) {
    ArchiveBuilder archive;
    // The parsed document is a temporary that lives until the end of this statement, long enough
    // for the Nodes in load() that refer to it.
    load(archive, parse(text, ""), baseDir);
    return archive.bytes();
}

Bytes JsonDescription::buildFile(const std::filesystem::path& file) {
    return buildFiles({file});
}

// Feeds all files into one builder in the order given and takes the bytes only at the end, so a
// failure in any file yields no result at all.
Bytes JsonDescription::buildFiles(const std::vector<std::filesystem::path>& files) {
    ArchiveBuilder archive;
    for (const std::filesystem::path& file : files) {
        Bytes data = readFile(file);
        // With several files a path alone would not say which one is at fault.
        std::string where = files.size() > 1 ? file.string() + ":" : std::string();
        // Each file's relative names start from its own directory, so descriptions in different
        // folders can be built together. Given two files, an error in a.json reads
        // a.json:/levels/0/name; given one, just /levels/0/name.
        load(archive, parse(std::string(data.begin(), data.end()), where), file.parent_path(), where);
    }
    return archive.bytes();
}

} // namespace packer
