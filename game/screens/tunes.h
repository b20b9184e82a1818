#pragma once
// The two tunes, as the music player's notation texts, in the order they play.

#include <array>
#include <string_view>

namespace drovak {

// Played in the foreground under the title picture, about 40 s. Leaves tempo
// 108, length 4, octave 3, normal articulation and the foreground mode.
inline constexpr std::array<std::string_view, 12> kThemeTune{
    "MNO3T108L8GL16B-L3G",
    "P4L8FE-GFL4E-P2",
    "L16FL8FL5F",
    "P8L8FGL4FE-",
    "P2P4L8GL16B-L5O4CO3L8GFE-",
    "L6GFFL4E-L8CE-L4FL8FE-L4FL8FL16E-MLL16GL2GMN",
    "P8MLL8FL16FMNL8G.P8A-A-L16GMLA-L8A-MNGFE-E-FGF",
    "P8MLFL16FMNL8G.A-P8A-A-A-GL16FL8E-.MLL8GMNFL4F",
    "P8MLL8FL16FL8G.A-",
    "P8A-L16GMLA-L8A-MNGFE-E-FGF",
    "P8L8MLFMNL16FL8G.L6A-GA-B-A-O4CL2CO3P4L16GMLFL8MNE-FE-L4E-",
    "P2P1",
};

// The closing tune's phrases. Each sets its own length before its first note
// and names its notes by number, so the settings the theme tune left behind
// make no difference. The blanks are part of the texts and change nothing.
struct ClosingTune {
  static constexpr std::string_view kStart = "MB T110";  // background mode, tempo 110
  static constexpr std::string_view kA = "mlL8  n42.L16n39 mnL4 n35    n39    n42 L2 n47 L8 n51.L16n49    ";
  static constexpr std::string_view kB = "L4  n47    n39    n41 L2 n42 L8 n42    n42 L4 n51.L8 n49    ";
  static constexpr std::string_view kC = "L4  n47 L2 n46 L8 n44    n46 L4 n47    n47    n42    n39    n35";
  static constexpr std::string_view kD = "mnL8  n42.L16n39 L4 n35    n39    n42 L2 n47 L8 n51.L16n49    ";
  static constexpr std::string_view kE = "L8  n51    n51 L4 n51    n52    n54 L2 n54 L8 n52    n51    ";
  static constexpr std::string_view kF = "L4  n49    n51    n52 L2 n52 L4 n52 L4 n51.L8 n49 L4 n47    ";
  static constexpr std::string_view kG = "MB L2  n46 L8 n44    n46 L4 n47    n39    n41 L2 n42 L4 n42    ";
  static constexpr std::string_view kH = "MB L4  n47    n47 mlL8 n47  n46 mn L4n44  n44    n44    n49    ";
  static constexpr std::string_view kI = "MB ml L8 n52 mn n51  ml L8 n49 mn n47  ml L4 n47 mn n46 L8  n42  n42";
  static constexpr std::string_view kJ = "MB mlL4n47.L8 n49mn  n51    n52 L2 n54 L8 n47    n49 L4 n51.   ";
  static constexpr std::string_view kK = "MB L8  n52 L4 n49 L1 n47    ";

  // The whole tune in the order it is played: the start, the opening phrase
  // A B C twice, then the rest.
  static constexpr std::array<std::string_view, 17> kInOrder{kStart, kA, kB, kC, kA, kB, kC, kD, kB,
                                                             kC,     kE, kF, kG, kH, kI, kJ, kK};
};

}  // namespace drovak
