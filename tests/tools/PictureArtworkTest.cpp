// The generated pictures: what the loader blits is what was drawn, and the pixels the game
// relies on (fields, name row, stone discs, ranking rows, hot spots) are as it needs them.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "artwork/Artwork.h"
#include "board/BoardGeometry.h"
#include "pictures/PictureLayout.h"
#include "pictures/PictureStrip.h"
#include "platform/Font.h"
#include "platform/Screen.h"

namespace vorn::test {
namespace {

using art::Canvas;

const Canvas& picture(Picture which) {
    static const Canvas title = art::drawPicture(Picture::titlePicture, font437);
    static const Canvas board = art::drawPicture(Picture::boardPicture, font437);
    static const Canvas result = art::drawPicture(Picture::resultPicture, font437);
    switch (which) {
        case Picture::titlePicture:
            return title;
        case Picture::boardPicture:
            return board;
        case Picture::resultPicture:
            return result;
    }
    return title;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A rectangle with exclusive bounds, as the game tests clicks.
struct Field {
    const char* name;
    int minX, maxX, minY, maxY;
    int centreX() const { return (minX + maxX) / 2; }
    int centreY() const { return (minY + maxY) / 2; }
};

// Walking from the field's centre in each direction meets the outline of its mark (black,
// attribute 15) before leaving the field: the mark surrounds the centre and lies inside.
void expectMarkedInside(const Canvas& canvas, const Field& field) {
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : steps) {
        int x = field.centreX();
        int y = field.centreY();
        bool outlined = false;
        while (x > field.minX && x < field.maxX && y > field.minY && y < field.maxY && !outlined) {
            outlined = canvas.at(x, y) == 15;
            x += step[0];
            y += step[1];
        }
        EXPECT_TRUE(outlined) << field.name << " is not outlined inside its bounds, direction "
                              << step[0] << "," << step[1];
    }
}

bool fieldHolds(const Canvas& canvas, const Field& field, int attribute) {
    for (int y = field.minY + 1; y < field.maxY; ++y) {
        for (int x = field.minX + 1; x < field.maxX; ++x) {
            if (canvas.at(x, y) == attribute) {
                return true;
            }
        }
    }
    return false;
}

void expectPlain(const Canvas& canvas, int left, int top, int right, int bottom, int attribute,
                 const char* what) {
    int stray = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            stray += canvas.at(x, y) != attribute ? 1 : 0;
        }
    }
    EXPECT_EQ(stray, 0) << what << " should be plain attribute " << attribute;
}

TEST(PictureArtwork, EveryStripFileBlitsBackToTheDrawnPicture) {
    auto buffer = std::make_unique<PictureBuffer>();
    for (const Picture which :
         {Picture::titlePicture, Picture::boardPicture, Picture::resultPicture}) {
        const Canvas& drawn = picture(which);
        Screen screen;
        for (int strip = 0; strip < stripsPerPicture; ++strip) {
            const std::string name(pictureLayout(which).stripFiles[strip]);
            const auto encoded = art::encodeStripFile(drawn, strip);
            EXPECT_EQ(readFile(std::string(VORN_DATA_DIR) + "/" + name), encoded)
                << name << " in the build differs from what the generator draws";
            std::istringstream in(std::string(encoded.begin(), encoded.end()));
            ASSERT_TRUE(
                screen.blitImage(0, strip * stripHeightRows, loadPictureStrip(in, name, *buffer)));
        }
        EXPECT_TRUE(
            std::equal(drawn.pixels().begin(), drawn.pixels().end(), screen.pixels().begin()))
            << pictureLayout(which).stripFiles[0] << ".. do not blit back to the drawn picture";
    }
}

constexpr Field titleFields[] = {
    {"sound", 235, 405, 370, 479}, {"high-score table", 0, 190, 0, 190}, {"quit", 0, 190, 360, 479},
    {"level", 445, 639, 70, 250},  {"start", 200, 440, 250, 350},
};
constexpr Field nameField = {"name", 230, 400, 200, 230};
// The corner brackets around the name row, wider than the field's clickable inside so that
// the progress bar does not stick out of them.
constexpr Field nameBrackets = {"name brackets", 212, 419, 200, 230};

TEST(TitleArtwork, EachMenuFieldIsMarkedInsideItsRectangle) {
    for (const Field& field : titleFields) {
        expectMarkedInside(picture(Picture::titlePicture), field);
    }
    EXPECT_TRUE(fieldHolds(picture(Picture::titlePicture), nameBrackets, 15))
        << "the name field has no corner marks";
}

TEST(TitleArtwork, NameRowAndProgressBarArePlainPaper) {
    const Canvas& title = picture(Picture::titlePicture);
    // Text row 14, columns 28 to 52: the name, its blanking and the cleared progress bar.
    expectPlain(title, 216, 208, 415, 223, 0, "the name row");
    expectPlain(title, 220, 210, 415, 220, 0, "the progress bar");
    expectPlain(title, nameBrackets.minX + 2, nameBrackets.minY + 2, nameBrackets.maxX - 2,
                nameBrackets.maxY - 2, 0, "the inside of the name brackets");
    expectPlain(title, nameField.minX + 2, nameField.minY + 2, nameField.maxX - 2,
                nameField.maxY - 2, 0, "the inside of the name field");
    // Text row 16, columns 25 to 55: the line the game prints while the title tune plays.
    expectPlain(title, 192, 240, 439, 255, 0, "the row of the title tune's line");
}

TEST(TitleArtwork, RecolouredAttributesAppearOnlyAsTheirMarks) {
    const Canvas& title = picture(Picture::titlePicture);
    const Field level = titleFields[3];
    const Field sound = titleFields[0];
    // Level 2 is always lit (yellow, 10); 8 lights at level 3, 7 at level 4; 11 is "on",
    // 12 "off".
    EXPECT_TRUE(fieldHolds(title, level, 10));
    for (const int attribute : {7, 8}) {
        EXPECT_TRUE(fieldHolds(title, level, attribute)) << "level mark " << attribute;
    }
    for (const int attribute : {11, 12}) {
        EXPECT_TRUE(fieldHolds(title, sound, attribute)) << "sound mark " << attribute;
    }
    for (int y = 0; y < Canvas::height; ++y) {
        for (int x = 0; x < Canvas::width; ++x) {
            const int attribute = title.at(x, y);
            const bool inLevel =
                x > level.minX && x < level.maxX && y > level.minY && y < level.maxY;
            const bool inSound =
                x > sound.minX && x < sound.maxX && y > sound.minY && y < sound.maxY;
            if (attribute == 7 || attribute == 8) {
                ASSERT_TRUE(inLevel) << "level mark colour at " << x << "," << y;
            }
            if (attribute == 11 || attribute == 12) {
                ASSERT_TRUE(inSound) << "sound mark colour at " << x << "," << y;
            }
        }
    }
}

TEST(BoardArtwork, NoStoneDiscHoldsAStoneColour) {
    const Canvas& board = picture(Picture::boardPicture);
    for (int cellX = 1; cellX <= 32; ++cellX) {
        for (int cellY = 1; cellY <= 24; ++cellY) {
            const int centreX = cellCentre({cellX, cellY}).x;
            const int centreY = cellCentre({cellX, cellY}).y;
            for (int dy = -8; dy <= 8; ++dy) {
                for (int dx = -8; dx <= 8; ++dx) {
                    const int x = centreX + dx;
                    const int y = centreY + dy;
                    if (dx * dx + dy * dy > 64 || x >= Canvas::width || y >= Canvas::height) {
                        continue;
                    }
                    const int attribute = board.at(x, y);
                    ASSERT_TRUE(attribute != 0 && attribute != 4 && attribute != 11)
                        << "cell " << cellX << "," << cellY << " pixel " << x << "," << y
                        << " has stone colour " << attribute;
                }
            }
        }
    }
}

TEST(BoardArtwork, GroovesRunHalfwayBetweenStoneCentres) {
    const Canvas& board = picture(Picture::boardPicture);
    const int groove = board.at(21, 20);
    for (int y = 20; y < Canvas::height; y += 20) {
        expectPlain(board, 2, y, 639, y, groove, "a horizontal groove");
    }
    for (int x = 21; x < Canvas::width; x += 20) {
        expectPlain(board, x, 1, x, 479, groove, "a vertical groove");
    }
    EXPECT_NE(board.at(11, 10), groove) << "a stone centre sits on a groove";
}

// Stones sit inside the cells, so the nine marked points are cell centres, where a stone
// placed there covers them, and the crossings between stay plain grooves.
TEST(BoardArtwork, StarPointsSitAtCellCentres) {
    const Canvas& board = picture(Picture::boardPicture);
    const int groove = board.at(21, 20);
    for (const int column : {8, 16, 24}) {
        for (const int row : {6, 12, 18}) {
            const auto centre = cellCentre({column, row});
            expectPlain(board, centre.x - 1, centre.y - 1, centre.x + 1, centre.y + 1, groove,
                        "a star point");
            for (const int dx : {-5, 5}) {
                EXPECT_NE(board.at(centre.x + dx, centre.y), groove)
                    << "star point of cell " << column << "," << row << " too wide";
            }
            // Two pixels left of and one above the crossing after the cell: wood, no dot.
            EXPECT_NE(board.at(20 * column + 1 - 2, 20 * row - 1), groove)
                << "a star point still on the crossing after cell " << column << "," << row;
        }
    }
    EXPECT_NE(board.at(cellCentre({9, 6}).x, cellCentre({9, 6}).y), groove) << "an unmarked cell";
}

TEST(ResultArtwork, RankingRowsAndResultLineArePlain) {
    const Canvas& result = picture(Picture::resultPicture);
    // Text rows 10 to 19 from column 15 to 61, and row 22 as far as the longest result line
    // (column 17 to 64) reaches.
    expectPlain(result, 8 * 14, 16 * 9, 8 * 61 - 1, 16 * 19 - 1, 0, "the ranking rows");
    expectPlain(result, 8 * 16, 16 * 21, 8 * 64 - 1, 16 * 22 - 1, 0, "the result line");
}

TEST(ResultArtwork, HeadingsStandOverBothRankings) {
    const Canvas& result = picture(Picture::resultPicture);
    const Field monthly = {"monthly heading", 8 * 14, 8 * 32, 16 * 6, 16 * 9};
    const Field players = {"player heading", 8 * 38, 8 * 61, 16 * 6, 16 * 9};
    for (const Field& heading : {monthly, players}) {
        EXPECT_TRUE(fieldHolds(result, heading, 4)) << heading.name;
    }
}

TEST(ResultArtwork, MenuAndQuitSpotsAreMarkedInsideTheirRectangles) {
    expectMarkedInside(picture(Picture::resultPicture), {"menu", 525, 640, 110, 180});
    expectMarkedInside(picture(Picture::resultPicture), {"quit", 525, 640, 335, 405});
}

}  // namespace
}  // namespace vorn::test
