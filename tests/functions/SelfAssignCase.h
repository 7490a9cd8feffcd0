// X ≔ f(X, …) forms that take X's stored value over, checked against the same program with X read through
// identity(), which takes the general path: one case shape and its run for the tables of each form.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "KernelSession.h"

// LEFT stands where X goes in Program; Results are read after it.
struct TSelfAssignCase {
  const char* Setup;
  const char* Program;
  std::vector<const char*> Results;
};

inline void PrintTo(const TSelfAssignCase& C, std::ostream* os) { *os << C.Setup << "; " << C.Program; }

// The texts the setup, the program with ALeft for LEFT and the results give in a new session.
inline std::vector<std::string> RunWithLeft(const TSelfAssignCase& C, const std::string& ALeft) {
  std::string program = C.Program;
  for (size_t at; (at = program.find("LEFT")) != std::string::npos;) program.replace(at, 4, ALeft);
  TKernelSession session;
  std::vector<std::string> texts{session.Eval(C.Setup), session.Eval(program)};
  for (const char* r : C.Results) texts.push_back(session.Eval(r));
  return texts;
}
