// The process entry: everything happens in run, which ends the process itself.
#include "desktop/shell/run.h"

int main() {
  pennywhistle::desktop::run();
}
