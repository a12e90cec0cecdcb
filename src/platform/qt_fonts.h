// The Japanese font names the windows ask for, mapped to fonts that a Debian
// desktop has, so the choice does not depend on LANG or on other fonts.
#pragma once

namespace platform {

// Maps "ＭＳ ゴシック" and "MS UI Gothic" to IPAGothic, then VL Gothic.
// Call once on the GUI thread after QApplication exists, before any window.
void installJapaneseFontSubstitutions();

}  // namespace platform
