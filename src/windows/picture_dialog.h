// The save dialog of a picture: one filter per format this build writes.
#pragma once

class QFileDialog;

namespace windows {

// The save dialog's filters, one per format, BMP first and selected; the
// suffix added to a bare name follows the chosen filter.
void offerPictureFormats(QFileDialog& dialog);

}  // namespace windows
