// The Japanese font names the windows ask for ("ＭＳ ゴシック", "MS UI Gothic"),
// made to resolve to a Japanese gothic font on every host, so the choice does
// not depend on LANG or on whatever other fonts are installed.
#pragma once

namespace platform {

// Debian: maps both names to IPAGothic, then VL Gothic. Windows: the names
// are Windows' own fonts; only where they are missing (a system without
// Japanese support) they map to the IPAGothic shipped in the program's
// fonts folder. Call once on the GUI thread after QApplication exists,
// before any window.
void installJapaneseFontSubstitutions();

}  // namespace platform
