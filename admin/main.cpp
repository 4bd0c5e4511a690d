// boardusers: the board's user file from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "admin/program.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return boardusers::RunBoardusers(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
