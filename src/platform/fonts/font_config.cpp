// font_config.cpp - the font engine's fontconfig configuration.
//
// FcInit reads the configuration (FONTCONFIG_FILE, else fonts.conf and
// what it includes), builds the font list from the font folders' caches,
// and also reads every template of fontconfig's conf.avail folder for its
// description only: about a third of its time on a common system, spent
// on text that changes no font and no rule. The engine loads the same
// configuration without that reading, and keeps it as its own, apart from
// the process's current one, which a host may have made or may make. A
// configuration that fails to load is left to fontconfig's own start,
// with the fallback and the warnings that FcInit gives.
#include "font_config.h"
#include "font_engine_state.h"

namespace znvgdi {
namespace {

bool HasCacheFolder(FcConfig *config, bool *shortOfMemory)
{
    FcStrList *folders = FcConfigGetCacheDirs(config);
    if (!folders) {
        *shortOfMemory = true;
        return false;
    }
    const bool some = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return some;
}

// What FcInitLoadConfigAndFonts gives, and when its rescan clock started.
FcConfig *Load(time_t *made)
{
    FcConfig *config = FcConfigCreate();
    if (!config)
        return nullptr;
    *made = time(nullptr);
    bool shortOfMemory = false;
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && HasCacheFolder(config, &shortOfMemory) &&
        FcConfigBuildFonts(config))
        return config;
    FcConfigDestroy(config);
    if (shortOfMemory)
        return nullptr;
    // No configuration file, a damaged one, or none naming a cache
    // folder: fontconfig's own start decides, as in FcInit.
    config = FcInitLoadConfigAndFonts();
    *made = time(nullptr);
    return config;
}

HeldFontConfig Hold(FcConfig *config)
{
    return HeldFontConfig(config ? FcConfigReference(config) : nullptr);
}

FcConfig *Current(FontConfigState &state)
{
    if (!state.config)
        state.config = Load(&state.checked);
    return state.config;
}

void Replace(FontConfigState &state, FcConfig *fresh, time_t made)
{
    if (!fresh)
        return;
    if (state.config)
        FcConfigDestroy(state.config);
    state.config = fresh;
    state.checked = made;
}

}  // namespace

HeldFontConfig FontConfig()
{
    FontConfigState &state = Engine().fontConfig;
    std::lock_guard<std::mutex> lock(state.mutex);
    return Hold(Current(state));
}

HeldFontConfig FontConfigForList()
{
    FontConfigState &state = Engine().fontConfig;
    std::lock_guard<std::mutex> lock(state.mutex);
    FcConfig *config = Current(state);
    if (!config)
        return nullptr;
    // FcInitBringUptoDate's steps, on this configuration.
    const int interval = FcConfigGetRescanInterval(config);
    const time_t now = time(nullptr);
    if (interval != 0 && state.checked + interval - now <= 0) {
        if (FcConfigUptoDate(config)) {
            state.checked = now;
        } else {
            time_t made = 0;
            FcConfig *fresh = Load(&made);
            Replace(state, fresh, made);
        }
    }
    return Hold(state.config);
}

void ReloadFontConfig()
{
    FontConfigState &state = Engine().fontConfig;
    std::lock_guard<std::mutex> lock(state.mutex);
    time_t made = 0;
    FcConfig *fresh = Load(&made);
    Replace(state, fresh, made);
}

}  // namespace znvgdi
