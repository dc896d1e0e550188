// Neutral stand-ins for what find and replace calls of features not built yet; any real
// definition replaces them at link time.
#include <string>


#define WEAK __attribute__((weak))

