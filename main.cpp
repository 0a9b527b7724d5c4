#include "dialogue/hydrix.hpp"

int main() {
  HYDRIX();
  return 0;
}
