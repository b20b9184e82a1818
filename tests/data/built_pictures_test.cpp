// The two pictures the build makes: each is a whole screen, loads under the
// name the game asks for, and shows exactly what its editable layers say.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/picture/load_screen_image.h"
#include "platform/files/disk_files.h"
#include "tests/support/console_rig.h"
#include "tests/support/temp_dir.h"
#include "programs/pictures/picture_source.h"

namespace drovak {
namespace {

using testing::read_text;

// Takes each built picture in turn, parses its three editable text layers into screen cells and
// compares those with what the built file holds. The raw bytes are checked first, for size and for
// the opening seven, and then the file is loaded through a console whose files come from the build
// directory. The parsed layers are the expected value for the cells the console ends up with.
struct Picture {
  const char* stem;
  const char* file;
};
constexpr Picture kPictures[] = {{"title", "DROVAK!.SCR"}, {"closing", "endvak.scr"}};

TEST(BuiltPictures, EachLoadsAsAWholeScreenMatchingItsLayers) {
  for (const Picture& picture : kPictures) {
    SCOPED_TRACE(picture.file);
    const std::string stem = std::string(DROVAK_PICTURE_SOURCES) + "/" + picture.stem;
    const std::string glyphs = read_text(stem + ".txt");
    const std::string fg = read_text(stem + ".fg");
    const std::string bg = read_text(stem + ".bg");
    const ParsedPicture source = parse_picture({glyphs, fg, bg});
    // Must stop the test here: the cell loop below dereferences source.cells.
    ASSERT_TRUE(source.cells) << source.error;

    const std::string built = read_text(std::string(DROVAK_BUILT_DATA) + "/" + picture.file);
    // Seven opening bytes plus 4000, two for each cell of 25 rows by 80 columns. Being an ASSERT,
    // it also keeps begin() + 7 below inside the string.
    ASSERT_EQ(built.size(), 4007u);
    EXPECT_THAT(std::vector<unsigned char>(built.begin(), built.begin() + 7),
                ::testing::ElementsAre(0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F));

    DiskFiles files(DROVAK_BUILT_DATA);
    testing::ConsoleRig rig({.console = false, .files = &files});
    load_screen_image(rig.console, picture.file);
    EXPECT_THAT(rig.trace.texts_of(testing::Event::Kind::Picture), ::testing::ElementsAre(picture.file));
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
      // Rows and columns are reported from 1: with 80 columns, i = 85 is row 2, column 6.
      ASSERT_EQ(rig.console.cells()[i], (*source.cells)[i])
          << "row " << i / kScreenColumns + 1 << ", column " << i % kScreenColumns + 1;
    }
  }
}

}  // namespace
}  // namespace drovak
