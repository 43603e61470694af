// font_config.h - fontconfig's configuration of the installed fonts, the
// font engine's own: loaded on first use as FcInit loads the process's,
// brought up to date when FcFontList would bring that one up to date.
#ifndef ZNVGDI_FONT_CONFIG_H
#define ZNVGDI_FONT_CONFIG_H

#include <fontconfig/fontconfig.h>

#include <ctime>
#include <memory>
#include <mutex>

namespace znvgdi {

struct FontConfigRelease {
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
// A reference to the configuration, let go with the holder.
using HeldFontConfig = std::unique_ptr<FcConfig, FontConfigRelease>;

// The configuration as it stands, loaded when there is none; null while
// it cannot be loaded (memory ran short).
HeldFontConfig FontConfig();
// The same, first brought up to date (once a rescan interval at most,
// and made afresh when its files or font folders changed): what the font
// list is read from.
HeldFontConfig FontConfigForList();
// Loads the configuration afresh (FONTCONFIG_FILE as it is now); the old
// one stays while the new one cannot be made.
void ReloadFontConfig();

// The configuration, in the font engine's state (font_engine_state.h).
struct FontConfigState {
    std::mutex mutex;
    FcConfig *config = nullptr;  // one reference of ours
    time_t checked = 0;          // when it was made or last found up to date
};

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_CONFIG_H
