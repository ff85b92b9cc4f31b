// The command line of a run from a script: which file or stored command goes
// to which terminals, and how. Started without arguments, Quorlin is the dialog alone.
#pragma once

#include <cstddef>

#include "framework.h"

namespace script {

// The statuses a run ends with.
enum Status : int {
  kEveryoneGotIt = 0,  // every chosen terminal got the whole text
  kSomeMissed = 1,     // some did not
  kWrong = 2,          // the command line, the file, or no terminal chosen
  kStopped = 3,        // stopped by the user
};

// The arguments after the program's name, split as Windows programs split
// them: apart at spaces and tabs; "..." keeps spaces in one argument; 2n
// backslashes before a quote are n and the quote opens or closes, 2n+1 are n
// and a quote that is part of the argument; within quotes "" is one quote;
// other backslashes are themselves. The program's name ends at its first
// space unless quoted, and knows no backslashes.
class Arguments {
public:
  // False when memory for them cannot be had.
  bool Split(const WCHAR* commandLine);
  INT_PTR Count() const { return m_starts.GetSize(); }
  const WCHAR* operator[](INT_PTR i) const { return m_units.GetData() + m_starts[i]; }

private:
  CArray<WCHAR> m_units;  // every argument and its zero, one after the other
  CArray<INT_PTR> m_starts;
};

enum class Problem {
  kNone,
  kUnknownOption,    // culprit: the argument
  kNotAnOption,      // culprit: the argument
  kMissingValue,     // culprit: the option
  kTwice,            // culprit: the option
  kNoPaste,          // neither /paste nor /command, but other options
  kPasteAndCommand,  // both
  kChooseAndGroup,   // both
  kBadPause,         // culprit: the value
};

// What the command line asks for; the texts point into the Arguments.
struct Options {
  bool given = false;  // any argument at all
  bool usage = false;  // "/?"
  const WCHAR* file = nullptr;
  const WCHAR* command = nullptr;  // a stored command's name, in place of the file
  const WCHAR* pattern = nullptr;  // /choose
  const WCHAR* group = nullptr;    // /group
  bool pauseGiven = false;
  DWORD pause = 0;  // ms
  bool variables = false;
  bool all = false;
  const WCHAR* type = nullptr;  // a label or an index
  Problem problem = Problem::kNone;
  const WCHAR* culprit = nullptr;
};

inline constexpr DWORD kMostPauseMs = 10000;

// Options start with "/" or "-" and are told apart without regard to ASCII
// case. An option that takes a value takes the argument after it, unless
// that is one of the options (then the value is missing). The first problem
// met is the one told; "/?" anywhere asks for the usage alone.
Options Parse(const Arguments& arguments);

}  // namespace script
