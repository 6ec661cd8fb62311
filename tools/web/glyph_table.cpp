// Writes the web build's glyph table: every character of the ranges below as
// the desktop build draws it (SDL_ttf, solid rendering of GNU Unifont's
// Japanese face at 16 pixels), one bit a pixel. The web build draws text
// from this table, so its glyphs are the desktop's by construction.
//
// Usage: glyph_table OUT.inc         write the table
//        glyph_table --check IN.inc  exit 1 if IN.inc is not what it would write
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFontPath = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";
constexpr int kPixels = 16;

// Latin, Latin-1, general punctuation, arrows, CJK symbols and punctuation,
// hiragana, katakana, full-width and half-width forms.
const std::pair<Uint32, Uint32> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2010, 0x203F}, {0x2190, 0x2193}, {0x3000, 0x30FF},
    {0xFF01, 0xFF9F}, {0xFFE0, 0xFFE6},
};
// A code point no font has: renders the font's missing-glyph box.
constexpr Uint32 kMissing = 0xE000;

struct Glyph {
    Uint32 codepoint;
    int width;
    Uint16 rows[kPixels];
};

std::string utf8(Uint32 c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// The solid rendering of `text` as rows of bits, or false.
bool render(TTF_Font* font, const std::string& text, int* width, std::vector<std::vector<bool>>& bits) {
    SDL_Surface* s = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    *width = s->w;
    bits.assign(std::size_t(s->h), std::vector<bool>(std::size_t(s->w)));
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) bits[y][x] = static_cast<Uint8*>(s->pixels)[y * s->pitch + x] != 0;
    bool ok = s->h == kPixels;
    SDL_FreeSurface(s);
    return ok;
}

bool glyphFor(TTF_Font* font, Uint32 c, Glyph& g) {
    std::vector<std::vector<bool>> bits;
    if (!render(font, utf8(c), &g.width, bits) || g.width > 16) return false;
    g.codepoint = c;
    for (int y = 0; y < kPixels; ++y) {
        g.rows[y] = 0;
        for (int x = 0; x < g.width; ++x)
            if (bits[y][x]) g.rows[y] |= Uint16(0x8000u >> x);
    }
    return true;
}

// The table draws a string glyph after glyph at their widths; check that
// this is what the font gives for whole strings.
bool concatenationHolds(TTF_Font* font, const std::vector<Glyph>& glyphs, const std::vector<Uint32>& text) {
    std::string s;
    for (Uint32 c : text) s += utf8(c);
    int width = 0;
    std::vector<std::vector<bool>> whole;
    if (!render(font, s, &width, whole)) return false;
    int x = 0;
    for (Uint32 c : text) {
        const Glyph* g = nullptr;
        for (const Glyph& candidate : glyphs)
            if (candidate.codepoint == c) g = &candidate;
        if (!g) return false;
        for (int y = 0; y < kPixels; ++y)
            for (int dx = 0; dx < g->width; ++dx)
                if (x + dx >= width || whole[y][x + dx] != bool(g->rows[y] & (0x8000u >> dx))) return false;
        x += g->width;
    }
    return x == width;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (!(argc == 2 || check)) {
        std::fprintf(stderr, "usage: glyph_table OUT.inc | --check IN.inc\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) return 2;
    TTF_Font* font = TTF_OpenFont(kFontPath, kPixels);
    if (!font || TTF_FontHeight(font) != kPixels) {
        std::fprintf(stderr, "glyph_table: cannot open %s at %d pixels\n", kFontPath, kPixels);
        return 2;
    }
    std::vector<Glyph> glyphs;
    Glyph missing{};
    if (!glyphFor(font, kMissing, missing)) return 2;
    for (auto [from, to] : kRanges) {
        for (Uint32 c = from; c <= to; ++c) {
            Glyph g{};
            if (TTF_GlyphIsProvided32(font, c) && glyphFor(font, c, g)) glyphs.push_back(g);
        }
    }
    // Half-width, full-width, kana and ideographic space side by side.
    const std::vector<std::vector<Uint32>> samples = {
        {'V', 'e', 'x', 'm', 'o', 'o', 'r', ' ', '1', '2', '0', '0', '0'},
        {0x30DE, 0x30BA, 0x3000, 0x30B8, 0x30AB, 0x30F3, 0x3000, 0x30F2},  // katakana, U+3000
        {0x3057, 0x3085, 0x30FC, 0x308A, 0x3087, 0x30FC, 0xFF01},          // hiragana, ー, ！
        {'A', 0x3001, 'g', 0x3002, 'y', 0xFF08, 'j', 0xFF09, 0xFF65, 'W'},
    };
    for (const auto& text : samples) {
        if (!concatenationHolds(font, glyphs, text)) {
            std::fprintf(stderr, "glyph_table: a whole string renders differently from its glyphs\n");
            return 1;
        }
    }

    std::ostringstream out;
    out << "// Generated by tools/web/glyph_table.sh from " << kFontPath << "\n"
        << "// (GNU Unifont, see unifont-licence.txt) as SDL_ttf " << SDL_TTF_MAJOR_VERSION << '.'
        << SDL_TTF_MINOR_VERSION << '.' << SDL_TTF_PATCHLEVEL
        << " renders it solid at 16 pixels. Do not edit.\n"
        << "// Each glyph: code point, width, 16 rows (bit 15 = leftmost pixel).\n";
    auto emit = [&](const Glyph& g) {
        out << "{0x" << std::hex << g.codepoint << std::dec << ", " << g.width << ", {";
        for (int y = 0; y < kPixels; ++y) out << (y ? "," : "") << g.rows[y];
        out << "}},\n";
    };
    out << "#define VEXMOOR_MISSING_GLYPH ";
    emit(missing);
    out << "#define VEXMOOR_GLYPHS \\\n";
    std::string body;
    for (const Glyph& g : glyphs) {
        std::ostringstream line;
        std::swap(out, line);
        emit(g);
        std::swap(out, line);
        std::string text = line.str();
        text.insert(text.size() - 1, " \\");
        out << text;
    }
    out << "\n";
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();

    if (check) {
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream current;
        current << in.rdbuf();
        if (current.str() != out.str()) {
            std::fprintf(stderr, "glyph_table: %s is not what the font gives; run tools/web/glyph_table.sh\n", argv[2]);
            return 1;
        }
        std::printf("glyph table matches the font (%zu glyphs)\n", glyphs.size());
        return 0;
    }
    std::ofstream(argv[1], std::ios::binary) << out.str();
    std::printf("%zu glyphs\n", glyphs.size());
    return 0;
}
