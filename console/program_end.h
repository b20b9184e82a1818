#pragma once
// How the program ends from wherever it is reading or reporting: thrown once,
// caught by the program runner, which silences the music and hands the exit
// status back. console/README.md says why this one end is an exception.

namespace drovak {

struct ProgramEnd {
  enum class Reason {
    Normal,      // the end of the closing sequence
    Fatal,       // after a fatal report
    EndOfInput,  // the keyboard has no more keys, for good
  };
  Reason reason = Reason::Normal;
  int status = 0;
};

}  // namespace drovak
