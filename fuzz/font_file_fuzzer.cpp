// Fuzzes the platform library on damaged font files. An input is a recipe:
// which DejaVu or Liberation file, where to cut it short, and byte changes
// to make; or, after a first byte 0xFF, a whole font file (the seeds of
// hostile fonts). The damaged file is installed through a fontconfig file
// of the fuzzer's own, then enumerated, created, measured and drawn.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "znv.h"
#include "znvgdi_testing.h"

namespace {

const char *const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf",
};
const size_t kFontCount = sizeof kFonts / sizeof kFonts[0];

std::vector<uint8_t> ReadFile(const char *path)
{
    std::vector<uint8_t> bytes;
    if (FILE *f = fopen(path, "rb")) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        fclose(f);
    }
    return bytes;
}

struct Workspace {
    std::string root;
    std::string fontPath;
    std::vector<std::vector<uint8_t>> originals;

    Workspace()
    {
        char pattern[] = "/tmp/znv-font-fuzz-XXXXXX";
        root = mkdtemp(pattern);
        std::string fonts = root + "/fonts";
        mkdir(fonts.c_str(), 0700);
        fontPath = fonts + "/damaged.ttf";
        std::string conf = root + "/fonts.conf";
        FILE *f = fopen(conf.c_str(), "w");
        fprintf(f,
                "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                "<fontconfig><dir>%s</dir><cachedir>%s/cache</cachedir></fontconfig>\n",
                fonts.c_str(), root.c_str());
        fclose(f);
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        for (const char *path : kFonts)
            originals.push_back(ReadFile(path));
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

Workspace &Shared()
{
    static Workspace workspace;
    return workspace;
}

uint32_t Read32(const uint8_t *&data, size_t &size)
{
    uint32_t v = 0;
    for (int i = 0; i < 4 && size; ++i, ++data, --size)
        v |= uint32_t(*data) << (8 * i);
    return v;
}

void DrawWithEveryFont(ZNV_Context *context, const char *face)
{
    static uint32_t pixels[97 * 64];
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = ZNV_FORMAT_32BPP;
    target.width = 96;
    target.height = 64;
    target.stride = 97;
    target.pixels = pixels;
    target.rotationStep = 0.3;
    ZNV_SetDevice(context, nullptr, 0, &target, 0);

    ZNV_FontDesc font;
    memset(&font, 0, sizeof font);
    strncpy(font.faceName, face, sizeof font.faceName - 1);
    const char text[] = "Ag\xE9\r\nW@1\xA7";
    ZNV_TextRequest request;
    memset(&request, 0, sizeof request);
    request.text = text;
    request.length = int32_t(sizeof text - 1);
    // A small size in every direction, then a 32-pixel em, where a font's
    // tall glyphs run past what the rasteriser can do.
    font.height = -32;
    ZNV_CreateFont(context, &font);
    ZNV_ExtTextOut(context, 10, 40, &request, &font);
    font.height = -17;
    ZNV_CreateFont(context, &font);
    for (int32_t direction = 0; direction < 4; ++direction) {
        request.direction = direction;
        ZNV_ExtTextOut(context, 10, 40, &request, &font);
    }
    SIZE extent;
    ZNV_GetTextExtent(context, text, &extent);
    TEXTMETRICA metrics;
    ZNV_GetTextMetrics(context, &metrics);
    for (uint32_t code = 0; code < 256; code += 7) {
        int32_t width;
        ZNV_GetCharWidth(context, code, &width);
    }
}

// Counts the fonts and keeps the first vertical one ("@"), whose glyphs
// go through the font's GSUB table.
struct Listed {
    int count = 0;
    char vertical[64] = "";
};

int CALLBACK ListFont(ZNV_FontDesc *font, LPARAM listed)
{
    Listed &l = *reinterpret_cast<Listed *>(listed);
    ++l.count;
    if (font && font->faceName[0] == '@' && !l.vertical[0])
        strncpy(l.vertical, font->faceName, sizeof l.vertical - 1);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Workspace &w = Shared();
    if (size < 8)
        return 0;
    std::vector<uint8_t> damaged;
    if (data[0] == 0xFF) {
        damaged.assign(data + 1, data + size);
    } else {
        const std::vector<uint8_t> &original = w.originals[data[0] % kFontCount];
        if (original.empty())
            return 0;
        ++data;
        --size;
        uint32_t cut = Read32(data, size);
        damaged.assign(original.begin(), original.begin() + (cut % (original.size() + 1)));
        // The rest: (offset, value) pairs to store into the file.
        while (size >= 5 && !damaged.empty()) {
            uint32_t offset = Read32(data, size) % damaged.size();
            damaged[offset] = *data++;
            --size;
        }
    }

    // A new file renamed over the old one, as font packages are updated:
    // fonts created before may still map the old file, and cutting that
    // one short under them would fault on their next read.
    std::string written = w.fontPath + ".new";
    FILE *f = fopen(written.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(damaged.data(), 1, damaged.size(), f);
    fclose(f);
    if (rename(written.c_str(), w.fontPath.c_str()) != 0)
        return 0;
    znvgdi_ReloadFonts();

    ZNV_Context *context = ZNV_Initialize();
    if (!context)
        return 0;
    // Drawing binds the target, before which the enumeration reports nothing.
    DrawWithEveryFont(context, "");
    Listed listed;
    ZNV_EnumFonts(context, nullptr, ListFont, reinterpret_cast<LPARAM>(&listed));
    if (listed.vertical[0])
        DrawWithEveryFont(context, listed.vertical);
    ZNV_Release(context);
    // As in the API fuzzer: nothing kept, for the leak check of each input.
    znvgdi_DropFontCaches();
    return 0;
}
