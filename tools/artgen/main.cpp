// artgen: draws the pictures built into the program (the loader screen and the mouse cursors) and
// writes them as PNG files below the given folder. The same program always writes the same bytes.
//   artgen OUTPUT_FOLDER
#include "CursorPictures.h"
#include "LoaderPictures.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
void write(const std::filesystem::path& root, const artgen::NamedPicture& picture) {
    std::filesystem::path path = root / picture.file;
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> png = picture.canvas.png();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: artgen OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        std::filesystem::path root = argv[1];
        for (const auto& p : artgen::loaderPictures())
            write(root, p);
        for (auto set : {pellimor::CursorSet::Small, pellimor::CursorSet::Large})
            for (const auto& p : artgen::cursorPictures(set))
                write(root, p);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
