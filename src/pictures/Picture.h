// The three full-screen pictures, shown on the platform's screen.
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vorn {

class Platform;

enum class Picture { titlePicture, boardPicture, resultPicture };

// Blacks the palette out, draws the picture's four strips, sets its palette and draws the
// frame lines. Fatal when a strip file is missing or damaged.
void showPicture(Platform& platform, Picture picture);

// Loads every strip of the three pictures once, with the same checks as `showPicture`, so
// that a missing or damaged file stops the game at start-up rather than in a match.
void checkPictureStrips(Platform& platform);

}  // namespace vorn
