/*
 * Supplies both tunes as lists of texts in the BASIC PLAY notation. The texts must be read in
 * order with one set of settings, because tempo, octave and note length carry over from each text
 * to the next.
 */
#pragma once
// The game's two tunes, as the screens play them, for measuring the music
// code on the real workload.

#include <string>
#include <vector>

namespace drovak::bench {

inline std::vector<std::string> theme_tune() {
  return {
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
}

inline std::vector<std::string> closing_tune() {
  // The only text that sets a tempo, so it has to come first.
  const std::string s = "MB T110";
  // Notes are given by number, so no octave setting is needed. The dot adds half: a dotted eighth
  // and the sixteenth after it fill one quarter.
  const std::string a = "mlL8  n42.L16n39 mnL4 n35    n39    n42 L2 n47 L8 n51.L16n49    ";
  const std::string b = "L4  n47    n39    n41 L2 n42 L8 n42    n42 L4 n51.L8 n49    ";
  const std::string c = "L4  n47 L2 n46 L8 n44    n46 L4 n47    n47    n42    n39    n35";
  // The same notes and lengths as a, but with mn from the first note, where a joins its first two
  // with ml.
  const std::string d = "mnL8  n42.L16n39 L4 n35    n39    n42 L2 n47 L8 n51.L16n49    ";
  const std::string e = "L8  n51    n51 L4 n51    n52    n54 L2 n54 L8 n52    n51    ";
  const std::string f = "L4  n49    n51    n52 L2 n52 L4 n52 L4 n51.L8 n49 L4 n47    ";
  const std::string g = "MB L2  n46 L8 n44    n46 L4 n47    n39    n41 L2 n42 L4 n42    ";
  const std::string h = "MB L4  n47    n47 mlL8 n47  n46 mn L4n44  n44    n44    n49    ";
  const std::string i = "MB ml L8 n52 mn n51  ml L8 n49 mn n47  ml L4 n47 mn n46 L8  n42  n42";
  const std::string j = "MB mlL4n47.L8 n49mn  n51    n52 L2 n54 L8 n47    n49 L4 n51.   ";
  const std::string k = "MB L8  n52 L4 n49 L1 n47    ";
  return {s, a, b, c, a, b, c, d, b, c, e, f, g, h, i, j, k};
}

}  // namespace drovak::bench
