// pellwick-icon FILE: writes the game's desktop icon as a PNG (the build
// runs it; the install puts the file with the desktop entry).

#include <cstdio>

#include "app/icon_art.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellwick-icon FILE.png\n");
        return 2;
    }
    if (!app::DrawIcon().SavePng(argv[1])) {
        std::fprintf(stderr, "pellwick-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
